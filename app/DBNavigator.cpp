/*
 * Builds a row of tool buttons from a table and turns each click into a dataset action. The
 * action's name ties the parts together: it is the button's object name, the text Run compares and
 * the key UpdateButtons looks up. Run refreshes the buttons after each action, and the dataset's
 * signals do so for changes made elsewhere.
 */
#include "DBNavigator.h"

#include "DBGrid.h"
#include "Error.h"
#include "MessageBox.h"
#include "data/Dataset.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace lexifold {

namespace {

// Name is the action's (and the button's object name) and, translated, its tool tip.
struct TNavButton {
    const char *Name;
    const char *Text;
};

// The order here is the order on screen. A renamed entry must be renamed in Run and UpdateButtons
// too.
const TNavButton buttons[] = {
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "First"), "|\u25C0"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Prior"), "\u25C0"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Next"), "\u25B6"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Last"), "\u25B6|"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Insert"), "+"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Delete"), "\u2212"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Edit"), "\u25B2"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Post"), "\u2714"},
    {QT_TRANSLATE_NOOP("lexifold::TDBNavigator", "Cancel"), "\u2716"},
};

} // namespace

TDBNavigator::TDBNavigator(Dataset &dataset, bool confirmDelete, QWidget *parent)
    : QWidget(parent), m_dataset(dataset), m_confirmDelete(confirmDelete)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const TNavButton &b : buttons) {
        auto *button = new QToolButton(this);
        const QString name = QString::fromLatin1(b.Name);
        button->setObjectName(name);
        button->setText(QString::fromUtf8(b.Text));
        // Only the tooltip is translated; the object name stays as in the table, so lookups work
        // in any language.
        button->setToolTip(tr(b.Name));
        button->setAutoRaise(true);
        button->setMinimumWidth(24);
        // The name is captured by value because it is gone when the loop's turn ends.
        connect(button, &QToolButton::clicked, this, [this, name] { Run(name); });
        layout->addWidget(button);
    }
    layout->addStretch();
    connect(&m_dataset, &Dataset::Reset, this, &TDBNavigator::UpdateButtons);
    connect(&m_dataset, &Dataset::CurrentChanged, this, &TDBNavigator::UpdateButtons);
    connect(&m_dataset, &Dataset::RowChanged, this, &TDBNavigator::UpdateButtons);
    UpdateButtons();
}

QToolButton *TDBNavigator::Button(const QString &name) const
{
    // Gives null for a name not in the table; UpdateButtons uses the result directly, so its names
    // must all be there.
    return findChild<QToolButton *>(name);
}

void TDBNavigator::Run(const QString &action)
{
    try {
        if (action == u"First")
            m_grid ? m_grid->Move(TDBGrid::TMove::First) : m_dataset.First();
        else if (action == u"Prior")
            m_grid ? m_grid->Move(TDBGrid::TMove::Prior) : m_dataset.Prior();
        else if (action == u"Next")
            m_grid ? m_grid->Move(TDBGrid::TMove::Next) : m_dataset.Next();
        else if (action == u"Last")
            m_grid ? m_grid->Move(TDBGrid::TMove::Last) : m_dataset.Last();
        else if (action == u"Insert")
            m_dataset.Insert();
        else if (action == u"Delete") {
            // With confirmation off the question is skipped; with it on, a refusal leaves the
            // record alone.
            if (!m_confirmDelete || TMessageBox::Confirm(this, tr("Delete record?")))
                m_dataset.Delete();
        } else if (action == u"Edit")
            m_dataset.Edit();
        else if (action == u"Post")
            m_dataset.Post();
        else if (action == u"Cancel")
            m_dataset.Cancel();
    } catch (const Error &e) {
        // An Error goes no further than this box, and the buttons are still brought up to date
        // below.
        TMessageBox::Error(this, e.message());
    }
    UpdateButtons();
}

void TDBNavigator::UpdateButtons()
{
    const bool open = m_dataset.IsOpen();
    const bool editing = m_dataset.IsEditing();
    // An open, empty dataset that is not editing enables Insert alone. With rows, the moves,
    // Delete and Edit join it; during editing, Edit gives way to Post and Cancel.
    const bool hasRows = open && m_dataset.RecordCount() > 0;
    for (const char *name : {"First", "Prior", "Next", "Last"})
        Button(QString::fromLatin1(name))->setEnabled(hasRows);
    Button(QStringLiteral("Insert"))->setEnabled(open);
    Button(QStringLiteral("Delete"))->setEnabled(hasRows);
    Button(QStringLiteral("Edit"))->setEnabled(hasRows && !editing);
    Button(QStringLiteral("Post"))->setEnabled(editing);
    Button(QStringLiteral("Cancel"))->setEnabled(editing);
}

} // namespace lexifold
