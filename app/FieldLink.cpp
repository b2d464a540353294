/*
 * Keeps an editor and one dataset field equal in both directions. Dataset signals lead to Refresh,
 * which writes the field's value into the editor; the editor's own change signal leads to
 * EditorChanged, which puts the record into edit and sets the field. The public constructors
 * differ just in the get, set and read-only functions they hand to the private one and in the
 * signal they connect. m_updating marks either direction as running, so the change it causes does
 * not start the other.
 */
#include "FieldLink.h"

#include "Error.h"
#include "EscapingEditor.h"
#include "MessageBox.h"
#include "ScriptView.h"
#include "data/Dataset.h"

#include <QComboBox>
#include <QLineEdit>

namespace lexifold {

// The editor is the parent, so the link is deleted with it; the dataset is held by reference and
// has to outlive the link.
TFieldLink::TFieldLink(Dataset &dataset, QString field, QWidget *editor, std::function<QString()> get,
                       std::function<void(const QString &)> set, std::function<void(bool)> setReadOnly)
    : QObject(editor), m_dataset(dataset), m_field(std::move(field)), m_editor(editor), m_get(std::move(get)),
      m_set(std::move(set)), m_setReadOnly(std::move(setReadOnly))
{
    connect(&m_dataset, &Dataset::Reset, this, &TFieldLink::Refresh);
    connect(&m_dataset, &Dataset::CurrentChanged, this, &TFieldLink::Refresh);
    connect(&m_dataset, &Dataset::RowChanged, this, [this](int row) {
        if (row == m_dataset.CurrentRow())
            Refresh();
    });
    Refresh();
}

TFieldLink::TFieldLink(Dataset &dataset, QString field, QLineEdit *editor)
    : TFieldLink(
        dataset, std::move(field), editor, [editor] { return editor->text(); },
        [editor](const QString &text) { editor->setText(text); },
        [editor](bool readOnly) { editor->setReadOnly(readOnly); })
{
    connect(editor, &QLineEdit::textChanged, this, &TFieldLink::EditorChanged);
}

TFieldLink::TFieldLink(Dataset &dataset, QString field, TScriptView *editor)
    : TFieldLink(
        dataset, std::move(field), editor, [editor] { return editor->ExactText(); },
        [editor](const QString &text) { editor->SetExactText(text); },
        [editor](bool readOnly) { editor->setReadOnly(readOnly); })
{
    connect(editor, &QPlainTextEdit::textChanged, this, &TFieldLink::EditorChanged);
}

TFieldLink::TFieldLink(Dataset &dataset, QString field, QComboBox *editor)
    : TFieldLink(
        dataset, std::move(field), editor, [editor] { return editor->currentText(); },
        [editor](const QString &text) { editor->setEditText(text); },
        [editor](bool readOnly) { editor->setEnabled(!readOnly); })
{
    connect(editor, &QComboBox::editTextChanged, this, &TFieldLink::EditorChanged);
}

TFieldLink::TFieldLink(Dataset &dataset, QString field, TEscapingEditor *editor)
    : TFieldLink(
        dataset, std::move(field), editor, [editor] { return editor->RuleText(); },
        [editor](const QString &text) { editor->SetRuleText(text); },
        [editor](bool readOnly) { editor->setEnabled(!readOnly); })
{
    connect(editor, &TEscapingEditor::RuleChanged, this, &TFieldLink::EditorChanged);
}

void TFieldLink::Refresh()
{
    if (m_updating)
        return; // the editor itself is setting the field
    const bool open = m_dataset.IsOpen();
    const QString value = open && m_dataset.CurrentRow() >= 0 && m_dataset.HasField(m_field)
                              ? m_dataset.FieldAsString(m_field)
                              : QString();
    m_setReadOnly(!open); // nothing to edit before the list is open
    // Writing an equal text again would move a line edit's caret to its end. For the escaping
    // editor the test also spares a half-typed backslash rule, whose RuleText is still the stored
    // one.
    if (m_get() == value)
        return;
    m_updating = true;
    m_set(value);
    m_updating = false;
}

void TFieldLink::EditorChanged()
{
    if (m_updating)
        return;
    const QString text = m_get();
    m_updating = true;
    try {
        // FieldAsString is reached only with an open list and a current row; without them the test
        // is already true and Edit is called. An equal text starts no edit.
        if (!m_dataset.IsOpen() || m_dataset.CurrentRow() < 0 || m_dataset.FieldAsString(m_field) != text) {
            m_dataset.Edit();
            m_dataset.SetFieldAsString(m_field, text);
        }
    } catch (const Error &e) {
        // Cleared before Refresh, which would otherwise return at once and leave the refused text
        // in the editor.
        m_updating = false;
        TMessageBox::Error(m_editor, e.message());
        Refresh();
        return;
    }
    m_updating = false;
}

} // namespace lexifold
