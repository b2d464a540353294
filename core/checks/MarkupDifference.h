#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace lexifold {

/// What one kind of markup (placeholders, tags) a check compares: the items a pattern finds
/// in the source and the translation, as multisets, and a detail naming the missing and the
/// added ones. A text without any of the trigger characters holds no item, so most phrases
/// are passed without a search.
class TMarkupDifference {
public:
    TMarkupDifference(const QString &pattern, QString triggers);
    /// The items, in text order; `normalize` maps a match to the item it stands for.
    QStringList Items(const QString &text, QString (*normalize)(const QRegularExpressionMatch &)) const;
    /// "missing %s; added {0}", or a null string when both lists hold the same items.
    static QString Detail(QStringList source, QStringList translation);

private:
    QRegularExpression m_pattern;
    QString m_triggers;
};

} // namespace lexifold
