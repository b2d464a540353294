#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace lexifold {

/// "Escaping:" chooses a stored expression's escaping rule: a kind, and for "Backslash before" the
/// characters that take one. Its text is the rule as stored ("none", "backslash:'\", "json",
/// ...); a rule still being typed (a backslash rule without characters) is not given out,
/// so an unusable rule is never stored.
class TEscapingEditor : public QWidget {
    Q_OBJECT
public:
    explicit TEscapingEditor(QWidget *parent = nullptr);

    /// The last complete rule chosen, or the text last shown.
    QString RuleText() const { return m_rule; }
    /// Shows a stored rule; one that cannot be read shows no kind, its error as the tooltip.
    void SetRuleText(const QString &text);

signals:
    /// The user chose a complete rule.
    void RuleChanged();

private:
    void Chosen();

    QComboBox *m_kind;
    QLineEdit *m_characters;
    QString m_rule;
};

} // namespace lexifold
