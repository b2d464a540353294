/*
 * Keeps a sorted, filtered table view and a dataset on the same current record, and stores cell
 * edits in it. Grid rows count in the proxy's order and dataset rows in the source model's;
 * GridRowOf and DatasetRowOf convert between them. A row chosen in the view reaches the dataset
 * through GridRowChosen, and a dataset move comes back through FollowDataset, with m_following
 * breaking the loop. An edit passes through edit, commitData and closeEditor, which share the
 * edited cell and its starting row. Shared column widths are kept as fractions, and m_fitting
 * tells the grid's own resizing from the user's.
 */
#include "DBGrid.h"

#include "Error.h"
#include "MessageBox.h"
#include "data/Dataset.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>

namespace lexifold {

TDBGrid::TDBGrid(Dataset &dataset, QList<TGridColumn> columns, bool headerRow, QWidget *parent,
                 QSortFilterProxyModel *proxy)
    : QTableView(parent), m_model(new TDatasetModel(dataset, columns, this)),
      m_proxy(proxy ? proxy : new QSortFilterProxyModel(this)), m_columns(std::move(columns))
{
    // A proxy handed in by the caller becomes the grid's child here, so Qt deletes it with the
    // grid.
    m_proxy->setParent(this);
    m_model->OnError = [this](const QString &message) { TMessageBox::Error(this, message); };
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setDynamicSortFilter(true);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false); // Tab goes on to the next control; the arrow keys move in the grid
    setContextMenuPolicy(Qt::CustomContextMenu);
    setWordWrap(false);
    setMinimumHeight(48);
    horizontalHeader()->setVisible(headerRow);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WW")));

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { GridRowChosen(current); });
    // Connected after the model, so the rows are already there when the grid follows.
    connect(&dataset, &Dataset::Reset, this, &TDBGrid::FollowDataset);
    connect(&dataset, &Dataset::CurrentChanged, this, &TDBGrid::FollowDataset);
    connect(&dataset, &Dataset::RowInserted, this, &TDBGrid::FollowDataset);
    // The dataset may already be open, and no signal will announce the record it stands on.
    FollowDataset();
}

int TDBGrid::GridRowOf(int datasetRow) const
{
    if (datasetRow < 0 || datasetRow >= m_model->rowCount())
        return -1;
    // A row the filter hides maps to an invalid index, whose row is -1, so hidden rows give -1 as
    // well.
    return m_proxy->mapFromSource(m_model->index(datasetRow, 0)).row();
}

int TDBGrid::DatasetRowOf(int gridRow) const
{
    if (gridRow < 0 || gridRow >= m_proxy->rowCount())
        return -1;
    return m_proxy->mapToSource(m_proxy->index(gridRow, 0)).row();
}

void TDBGrid::CommitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint makes the closeEditor override return before it posts, so the record stays in
        // editing.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TDBGrid::Move(TMove move)
{
    Dataset &dataset = GetDataset();
    const int count = m_proxy->rowCount();
    if (!dataset.IsOpen() || count == 0)
        return;
    // This is -1 when the filter hides the current record; Prior and Next then both go to grid row
    // 0. At the ends they stay put: with 5 rows, Next from row 4 gives min(5, 4) = 4.
    const int row = GridRowOf(dataset.CurrentRow());
    int target = 0;
    switch (move) {
    case TMove::First:
        target = 0;
        break;
    case TMove::Prior:
        target = std::max(row - 1, 0);
        break;
    case TMove::Next:
        target = row < 0 ? 0 : std::min(row + 1, count - 1);
        break;
    case TMove::Last:
        target = count - 1;
        break;
    }
    dataset.MoveTo(DatasetRowOf(target));
}

void TDBGrid::SubmitEditor()
{
    // Looks the editor up by the cell it was opened on, since the current cell may have changed
    // since.
    QWidget *editor = m_editIndex.isValid() ? indexWidget(m_editIndex) : nullptr;
    if (!editor)
        return;
    commitData(editor);
    // The base version is named because the override would post and then jump to the next
    // unfinished row.
    QTableView::closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    PostCurrent(); // the command decides where the current row goes
}

bool TDBGrid::PostCurrent()
{
    Dataset &dataset = GetDataset();
    try {
        if (dataset.IsEditing())
            dataset.Post();
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
        return false;
    }
    return true;
}

void TDBGrid::ChooseRow(int gridRow)
{
    if (gridRow < 0 || gridRow >= m_proxy->rowCount())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // Changing the current index fires currentRowChanged, and GridRowChosen then moves the
    // dataset. Keeping the column leaves the user in the same field.
    setCurrentIndex(m_proxy->index(gridRow, column));
    scrollTo(currentIndex());
}

int TDBGrid::FindRow(const QString &text, const QList<int> &columns, int from, bool forward) const
{
    const int count = m_proxy->rowCount();
    if (text.isEmpty() || count == 0)
        return -1;
    // With 5 rows, from = 5 starts at 0 and from = -1 at 4; adding count keeps the remainder of a
    // negative number in range.
    const int start = (from % count + count) % count; // wraps around either way
    for (int i = 0; i < count; ++i) {
        // Backwards from row 1 of 5 the order is 1, 0, 4, 3, 2. The starting row is tested too, so
        // a caller looking for the next match passes the row after the last one found.
        const int row = forward ? (start + i) % count : (start - i + count) % count;
        for (const int column : columns)
            if (m_proxy->index(row, column).data().toString().contains(text, Qt::CaseInsensitive))
                return row;
    }
    return -1;
}

bool TDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const QWidget *open = index.isValid() ? indexWidget(index) : nullptr; // an editor already there
    if (!QTableView::edit(index, trigger, event))
        return false;
    // The editor's cell, kept through sorting: by the time an editor commits, the current
    // cell may already be another one.
    m_editIndex = index;
    // The base edit also succeeds when the cell's editor was open already. Comparing with the
    // widget seen beforehand announces just the new ones.
    if (QWidget *editor = indexWidget(index); editor && editor != open)
        emit EditorOpened(editor, m_proxy->mapToSource(index).row(), m_columns.value(index.column()).Field);
    return true;
}

void TDBGrid::commitData(QWidget *editor)
{
    // A persistent index follows its cell when the commit makes the sort move the row, so the text
    // afterwards is read from the same record.
    const QPersistentModelIndex index = m_editIndex;
    const Dataset &dataset = GetDataset();
    const int idColumn = int(dataset.FieldNames().indexOf(QStringLiteral("id")));
    const int row = index.isValid() ? m_proxy->mapToSource(index).row() : -1;
    // Taken before the commit, while the row number still holds. The id is null without an "id"
    // field or a value in it, and CellEdited is then not emitted.
    const QVariant id = row >= 0 && idColumn >= 0 ? dataset.Value(row, idColumn) : QVariant();
    const QString before = index.data(Qt::EditRole).toString();
    // Must be noted before the commit: if the edit sorts the record from row 3 to row 9,
    // closeEditor still searches on from row 3.
    m_editedGridRow = index.row();
    QTableView::commitData(editor);
    if (!index.isValid() || id.isNull())
        return;
    const QString after = index.data(Qt::EditRole).toString();
    if (after != before)
        emit CellEdited(id.toLongLong(), m_columns.value(index.column()).Field, before, after);
}

void TDBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Escape, Tab and lost focus close the editor with other hints, so nothing is posted here for
    // them.
    if (hint != QAbstractItemDelegate::SubmitModelCache)
        return;
    // Enter: the record is stored at once. The next keys go to a row the user sees: the next
    // unfinished one from where the edited row stood, else the edited row, which the sort may
    // have moved, brought into view.
    if (!PostCurrent())
        return;
    const int next = NextUnfinished(m_editedGridRow);
    if (next >= 0)
        ChooseRow(next);
    else if (currentIndex().isValid())
        scrollTo(currentIndex());
}

int TDBGrid::NextUnfinished(int from) const
{
    const int count = m_proxy->rowCount();
    // The record just edited is skipped even if it is still unfinished; otherwise Enter could keep
    // returning to it.
    const int edited = GetDataset().CurrentRow();
    if (!IsUnfinished || from < 0 || count == 0)
        return -1;
    // Begins at the starting row itself, since another record may have moved into that place. The
    // remainder also covers a start beyond the end after the filter dropped rows.
    for (int i = 0; i < count; ++i) {
        const int row = DatasetRowOf((from + i) % count);
        if (row != edited && IsUnfinished(row))
            return GridRowOf(row);
    }
    return -1;
}

void TDBGrid::ShareWidth(QList<int> columns)
{
    m_shared = std::move(columns);
    horizontalHeader()->setStretchLastSection(false);
    // The unique connection keeps a repeated call from handling each drag twice.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TDBGrid::SharedColumnDragged, Qt::UniqueConnection);
    FitSharedColumns();
}

void TDBGrid::RestoreColumns(const QByteArray &state)
{
    {
        // Section by section the restore would look like the user dragging each column.
        const QScopedValueRollback fitting(m_fitting, true);
        horizontalHeader()->restoreState(state);
        RememberShares();
    }
    // Has to follow the inner block, because it returns at once while m_fitting is set.
    FitSharedColumns();
}

void TDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    FitSharedColumns();
}

void TDBGrid::RememberShares()
{
    QHeaderView *header = horizontalHeader();
    double total = 0;
    // Counting each width as at least 1 keeps the total above zero and gives a collapsed column a
    // share. Widths of 300 and 100 become 0.75 and 0.25.
    for (const int column : std::as_const(m_shared))
        total += std::max(header->sectionSize(column), 1);
    m_fractions.clear();
    for (const int column : std::as_const(m_shared))
        m_fractions.append(std::max(header->sectionSize(column), 1) / total);
}

void TDBGrid::FitSharedColumns()
{
    if (m_shared.isEmpty() || m_fitting)
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    QHeaderView *header = horizontalHeader();
    // Without a fraction for each shared column, the present widths set the shares.
    if (m_fractions.size() != m_shared.size())
        RememberShares();
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
        if (!m_shared.contains(column) && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    const int room = std::max(viewport()->width() - others, header->minimumSectionSize() * int(m_shared.size()));
    // Each column's share is kept as a fraction, so that widths do not drift by rounding as
    // the grid is resized; the last one ends at the grid's edge.
    double share = 0;
    int edge = 0;
    for (qsizetype i = 0; i < m_shared.size(); ++i) {
        share += m_fractions[i];
        // Rounding the running edge rather than each width loses no pixel: room 101 split in
        // halves puts the first edge at 51, leaving 50 for the last column.
        const int next = i + 1 == m_shared.size() ? room : qRound(room * share);
        header->resizeSection(m_shared[i], std::max(next - edge, header->minimumSectionSize()));
        edge = next;
    }
}

void TDBGrid::SharedColumnDragged(int column, int oldSize, int newSize)
{
    if (m_fitting)
        return;
    const qsizetype at = m_shared.indexOf(column);
    // Resizes made by the fitting code never get this far, as m_fitting is set during them.
    if (at < 0) { // another column took or gave width: the shared ones make up for it
        FitSharedColumns();
        return;
    }
    // The neighbour gives up what the dragged column took, as a splitter does.
    const int neighbour = at + 1 < m_shared.size() ? m_shared[at + 1] : (at > 0 ? m_shared[at - 1] : -1);
    if (neighbour < 0)
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    QHeaderView *header = horizontalHeader();
    // Dragging a column from 100 to 130 narrows an 80 wide neighbour to 50, but not below the
    // minimum. The last shared column takes from the one before it.
    header->resizeSection(neighbour,
                          std::max(header->sectionSize(neighbour) - (newSize - oldSize), header->minimumSectionSize()));
    // Stores the new proportions, so the next resize of the grid keeps what the user dragged.
    RememberShares();
}

void TDBGrid::GridRowChosen(const QModelIndex &current)
{
    // Ignores changes that FollowDataset makes itself and those that come while the model is
    // changing; neither is a choice by the user.
    if (m_following || m_model->Changing() || !current.isValid())
        return;
    Dataset &dataset = m_model->GetDataset();
    const int row = m_proxy->mapToSource(current).row();
    try {
        if (dataset.IsOpen())
            dataset.MoveTo(row);
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
    FollowDataset(); // the dataset may have stayed, or dropped an empty insert
}

void TDBGrid::FollowDataset()
{
    const Dataset &dataset = m_model->GetDataset();
    const int row = dataset.IsOpen() ? GridRowOf(dataset.CurrentRow()) : -1;
    // A closed dataset or a hidden record leaves the selection as it is.
    if (row < 0 || currentIndex().row() == row)
        return;
    // Set around the call because currentRowChanged fires inside it and would send the move back
    // to the dataset.
    m_following = true;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = m_proxy->index(row, column);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    m_following = false;
}

} // namespace lexifold
