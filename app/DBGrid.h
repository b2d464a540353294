#pragma once

#include "data/DatasetModel.h"

#include <QTableView>

class QSortFilterProxyModel;

namespace lexifold {

/// A grid over a dataset: in-place editing except read-only columns, the record indicator,
/// letter case ignored when sorting. Choosing a row moves the dataset's current record (so the
/// record events fire as they would from code); a move of the dataset moves the grid's row.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    /// `proxy` sorts and filters the rows (the grid takes it); a plain one when none is given.
    TDBGrid(Dataset &dataset, QList<TGridColumn> columns, bool headerRow, QWidget *parent = nullptr,
            QSortFilterProxyModel *proxy = nullptr);

    /// The grid row that shows a dataset row; -1 when none does.
    int GridRowOf(int datasetRow) const;
    /// The dataset row a grid row shows; -1 when none.
    int DatasetRowOf(int gridRow) const;
    /// Ends an in-place edit by storing what the cell editor holds in the record (not posted).
    void CommitEdit();
    TDatasetModel *DatasetModel() const { return m_model; }

private:
    void GridRowChosen(const QModelIndex &current);
    void FollowDataset();

    TDatasetModel *m_model;
    QSortFilterProxyModel *m_proxy;
    bool m_following = false;
};

} // namespace lexifold
