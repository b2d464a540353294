/*
 * Builds six actions for the phrase list and runs each through Guarded, which turns an Error into
 * a message. AddTo hangs them on a widget, and from the first widget on an application-wide event
 * filter keeps text boxes inside from claiming the keys. The commands commit the grid's open cell
 * before they change or leave a phrase. Two row numberings meet here: the filter and grid count
 * the rows shown, the dataset its own, and UnfinishedRow searches the first but returns the
 * second.
 */
#include "TranslatorKeys.h"

#include "DBGrid.h"
#include "Error.h"
#include "PhraseFilter.h"
#include "WindowState.h"
#include "commands/PhraseStates.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QWidget>

namespace lexifold {

namespace {

QAction *NewAction(const QString &text, const QList<QKeySequence> &keys, QObject *parent)
{
    auto *action = new QAction(text, parent);
    action->setShortcuts(keys);
    // The keys of the grid and the phrase editor, not of the whole window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

} // namespace

TTranslatorKeys::TTranslatorKeys(TWindowState &state, TDBGrid *grid, TPhraseFilter *filter,
                                 std::function<void(const QString &)> showError, QObject *parent)
    : QObject(parent), m_state(state), m_grid(grid), m_filter(filter), m_showError(std::move(showError))
{
    // Qt tells the main Enter key (Key_Return) from the one on the keypad (Key_Enter), so both are
    // listed.
    AcceptAndNext = NewAction(tr("Accept and next unfinished"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}, this);
    CopySource = NewAction(tr("Copy source to translation"), {QKeySequence(Qt::CTRL | Qt::Key_B)}, this);
    PreviousUnfinished = NewAction(tr("Previous unfinished"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)}, this);
    NextUnfinished = NewAction(tr("Next unfinished"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)}, this);
    NeedsReview = NewAction(tr("Needs review"), {QKeySequence(Qt::CTRL | Qt::Key_U)}, this);
    MarkReviewed = NewAction(tr("Mark reviewed"), {QKeySequence(Qt::CTRL | Qt::Key_R)}, this);
    // The work is wrapped because an exception must not escape from a slot into Qt's event loop.
    connect(AcceptAndNext, &QAction::triggered, this, [this] { Guarded([this] { AcceptAndNextClick(); }); });
    connect(CopySource, &QAction::triggered, this, [this] { Guarded([this] { CopySourceClick(); }); });
    connect(PreviousUnfinished, &QAction::triggered, this, [this] { Guarded([this] { StepUnfinished(-1); }); });
    connect(NextUnfinished, &QAction::triggered, this, [this] { Guarded([this] { StepUnfinished(1); }); });
    connect(NeedsReview, &QAction::triggered, this, [this] { Guarded([this] { NeedsReviewClick(); }); });
    connect(MarkReviewed, &QAction::triggered, this, [this] { Guarded([this] { MarkReviewedClick(); }); });
}

void TTranslatorKeys::AddTo(QWidget *widget, bool withAccept)
{
    // A widget with its own action on Ctrl+Enter passes false: two enabled shortcuts on the same
    // keys in reach of the focus are ambiguous, and Qt would trigger neither.
    if (withAccept)
        widget->addAction(AcceptAndNext);
    widget->addActions({CopySource, PreviousUnfinished, NextUnfinished, NeedsReview, MarkReviewed});
    // One filter on the application serves all widgets added later, as it looks them up in
    // m_widgets.
    if (m_widgets.isEmpty())
        qApp->installEventFilter(this);
    m_widgets.append(widget);
}

bool TTranslatorKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride before it tries the shortcuts; a text box that accepts it gets the
    // key as ordinary input. The widget test also makes the cast further down valid.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
    bool ours = false;
    // AcceptAndNext counts even inside a widget added without it, so that the widget's own
    // Ctrl+Enter action is protected in the same way.
    for (const QAction *action :
         {AcceptAndNext, CopySource, PreviousUnfinished, NextUnfinished, NeedsReview, MarkReviewed})
        ours = ours || action->shortcuts().contains(key);
    if (!ours)
        return false;
    // The focus is usually in a child, such as a cell's editor or a memo, so the parents are
    // searched for an added widget.
    for (QWidget *w = static_cast<QWidget *>(watched); w; w = w->parentWidget())
        if (m_widgets.contains(w))
            return true; // not accepted: the shortcut fires
    return false;
}

void TTranslatorKeys::Guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Error &e) {
        m_showError(e.message());
    }
}

int TTranslatorKeys::UnfinishedRow(int direction) const
{
    const Dataset &words = m_state.DM.WordsList;
    const int rows = m_filter->rowCount();
    if (!words.IsOpen() || rows == 0)
        return -1;
    const int current = m_grid->GridRowOf(words.CurrentRow());
    // Without a current row shown (filtered out), the walk starts before the first row or
    // after the last.
    const int start = current >= 0 ? current : (direction > 0 ? -1 : rows);
    for (int step = 1; step <= rows; ++step) {
        // The remainder can be negative in C++, hence the second addition: with 5 rows, from row 0
        // backwards, (0 - 1) % 5 is -1, plus 5 is 4, the last row.
        const int row = ((start + direction * step) % rows + rows) % rows;
        // After a full round the walk is back at the current row, which does not count as its own
        // neighbour.
        if (row != current && m_filter->RowState(row) != TPhraseState::Translated)
            return m_grid->DatasetRowOf(row);
    }
    return -1;
}

void TTranslatorKeys::AcceptAndNextClick()
{
    // Chosen before the typed text is stored and posted: the accepted row may leave the grid
    // or move in its order.
    const int next = UnfinishedRow(1);
    // Ends the cell's editor, so that the text typed there is part of what is accepted.
    m_grid->CommitEdit();
    Dataset &words = m_state.DM.WordsList;
    if (!words.IsOpen() || words.RecordCount() == 0)
        return;
    words.Edit();
    SetPhraseState(words, TPhraseState::Translated);
    words.Post();
    // A dataset row, so a new order in the grid does not change which phrase it means. An
    // exception from the post skips the move.
    if (next >= 0)
        words.MoveTo(next);
}

void TTranslatorKeys::CopySourceClick()
{
    m_grid->CommitEdit();
    Dataset &words = m_state.DM.WordsList;
    if (!words.IsOpen() || words.RecordCount() == 0)
        return;
    // The copy replaces any translation there and is left in the edit, unposted, for the
    // translator to change; the state is not touched.
    words.Edit();
    words.SetFieldAsString(QStringLiteral("DstWord"), words.FieldAsString(QStringLiteral("SrcWord")));
}

void TTranslatorKeys::StepUnfinished(int direction)
{
    m_grid->CommitEdit();
    const int row = UnfinishedRow(direction);
    if (row >= 0)
        m_state.DM.WordsList.MoveTo(row); // a changed phrase is posted on the way
}

void TTranslatorKeys::NeedsReviewClick()
{
    m_grid->CommitEdit();
    Dataset &words = m_state.DM.WordsList;
    if (!words.IsOpen() || words.RecordCount() == 0)
        return;
    words.Edit();
    SetPhraseState(words, TPhraseState::NeedsReview);
    words.Post();
}

void TTranslatorKeys::MarkReviewedClick()
{
    m_grid->CommitEdit();
    QList<int> rows;
    // Selected rows are grid rows and have to be translated to dataset rows before they are passed
    // on.
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows << m_grid->DatasetRowOf(index.row());
    // A selection comes in no promised order; rows 7, 2, 5 are passed on as 2, 5, 7.
    std::sort(rows.begin(), rows.end());
    // With no whole row selected, the current phrase stands in.
    if (rows.isEmpty() && m_state.DM.WordsList.IsOpen())
        rows << m_state.DM.WordsList.CurrentRow();
    SetPhraseStates(m_state, rows, TPhraseState::Translated);
}

} // namespace lexifold
