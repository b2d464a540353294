/*
 * Edits an escaping rule through a combo box for the kind and a line edit for the characters of a
 * backslash rule. SetRuleText parses stored text into the two controls, and Chosen goes the other
 * way, building a rule from them after a user's choice or keystroke. Both meet in m_rule, which
 * RuleText hands out and which lags behind the controls while a backslash rule has no characters.
 */
#include "EscapingEditor.h"

#include "Error.h"
#include "translate/Escaping.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace lexifold {

namespace {

using TKind = TEscaping::TKind;

QString KindHint()
{
    return TEscapingEditor::tr("How the files write text inside their strings: \"does not fit\" and \"Escape for the "
                               "file\" follow this rule");
}

} // namespace

TEscapingEditor::TEscapingEditor(QWidget *parent)
    : QWidget(parent), m_kind(new QComboBox(this)), m_characters(new QLineEdit(this))
{
    m_kind->setObjectName(QStringLiteral("EscapingKind"));
    m_characters->setObjectName(QStringLiteral("EscapingCharacters"));
    m_kind->addItem(tr("None"), int(TKind::None));
    m_kind->addItem(tr("Backslash before"), int(TKind::Backslash));
    m_kind->addItem(tr("JSON strings"), int(TKind::Json));
    m_kind->addItem(tr(".properties values"), int(TKind::Properties));
    m_kind->addItem(tr("XML/HTML entities"), int(TKind::Xml));
    m_kind->setToolTip(KindHint());
    m_characters->setPlaceholderText(tr("characters"));
    m_characters->setToolTip(tr("The characters that take a backslash, such as ' and \\ for PHP single quotes"));
    m_characters->setMaximumWidth(m_characters->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 8);
    m_characters->setEnabled(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(tr("Escaping:"), this);
    label->setBuddy(m_kind);
    layout->addWidget(label);
    layout->addWidget(m_kind);
    layout->addWidget(m_characters);

    // activated and textEdited report user actions and not programmatic changes, so SetRuleText
    // does not come back through Chosen.
    connect(m_kind, &QComboBox::activated, this, &TEscapingEditor::Chosen);
    connect(m_characters, &QLineEdit::textEdited, this, &TEscapingEditor::Chosen);
}

void TEscapingEditor::SetRuleText(const QString &text)
{
    // Kept before parsing, so RuleText returns even an unreadable rule unchanged, and showing it
    // does not replace the stored text.
    m_rule = text;
    const QSignalBlocker kindBlocker(m_kind);
    const QSignalBlocker charactersBlocker(m_characters);
    try {
        const TEscaping rule = TEscaping::FromText(text);
        m_kind->setCurrentIndex(m_kind->findData(int(rule.Kind)));
        m_characters->setText(rule.Characters);
        m_kind->setToolTip(KindHint());
    } catch (const Error &e) {
        m_kind->setCurrentIndex(-1);
        m_characters->clear();
        m_kind->setToolTip(e.message());
    }
    m_characters->setEnabled(m_kind->currentData().toInt() == int(TKind::Backslash));
}

void TEscapingEditor::Chosen()
{
    TEscaping rule;
    rule.Kind = TKind(m_kind->currentData().toInt());
    const bool backslash = rule.Kind == TKind::Backslash;
    m_characters->setEnabled(backslash);
    if (!backslash)
        m_characters->clear(); // it shows the characters of the rule, as a stored rule does
    if (backslash) {
        rule.Characters = m_characters->text();
        // Example: with m_rule at json, picking the backslash kind stops here and RuleText still
        // gives json; typing ' then makes the rule backslash:' and emits RuleChanged.
        if (rule.Characters.isEmpty()) {
            m_characters->setFocus();
            return; // not a rule until it has characters
        }
    }
    m_kind->setToolTip(KindHint());
    // Picking the kind already in force gives the same text, so no signal goes out and TFieldLink
    // starts no edit.
    if (rule.Text() == m_rule)
        return;
    m_rule = rule.Text();
    emit RuleChanged();
}

} // namespace lexifold
