#include "DBGrid.h"

#include "Error.h"
#include "MessageBox.h"
#include "data/Dataset.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace lexifold {

TDBGrid::TDBGrid(Dataset &dataset, QList<TGridColumn> columns, bool headerRow, QWidget *parent,
                 QSortFilterProxyModel *proxy)
    : QTableView(parent), m_model(new TDatasetModel(dataset, std::move(columns), this)),
      m_proxy(proxy ? proxy : new QSortFilterProxyModel(this))
{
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
    FollowDataset();
}

int TDBGrid::GridRowOf(int datasetRow) const
{
    if (datasetRow < 0 || datasetRow >= m_model->rowCount())
        return -1;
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
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TDBGrid::GridRowChosen(const QModelIndex &current)
{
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
    if (row < 0 || currentIndex().row() == row)
        return;
    m_following = true;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = m_proxy->index(row, column);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    m_following = false;
}

} // namespace lexifold
