#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>

namespace lexifold {

class Dataset;

/// One grid column: the field it shows, its header and whether it may be edited in place. A
/// column without a field shows what Compute gives for a dataset row (read-only).
struct TGridColumn {
    QString Field;
    QString Header;
    bool ReadOnly = false;
    std::function<QVariant(int datasetRow)> Compute = {};
};

/// A table model over a dataset's snapshot. The dataset tells what changed after the fact, so
/// the model keeps its own row count and steps it with each notice. Editing a cell moves the
/// dataset to that row first and edits the current record there, as a grid of the data module
/// would; errors go to OnError instead of through the view.
class TDatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDatasetModel(Dataset &dataset, QList<TGridColumn> columns, QObject *parent = nullptr);

    Dataset &GetDataset() const { return m_dataset; }
    /// True while a notice of the dataset is being passed on: a view's current row that moves
    /// then was moved by the change, not chosen by the user.
    bool Changing() const { return m_changing; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Tells the views that a column's values changed (a computed column's source did).
    void RefreshColumn(int column);
    /// The vertical header is the record indicator: the current record, marked by its state.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    std::function<void(const QString &message)> OnError;

private:
    void ResolveFields();
    void DatasetReset();
    void DatasetRowChanged(int row);
    void DatasetRowInserted(int row);
    void DatasetRowRemoved(int row);
    void DatasetCurrentChanged(int row);
    void IndicatorChanged(int row);
    /// The dataset row a model row shows; -1 for a row being removed.
    int DatasetRow(int row) const;

    Dataset &m_dataset;
    QList<TGridColumn> m_columns;
    QList<int> m_fieldColumn; // dataset column of each model column, -1 when the field is missing
    int m_rowCount = 0;
    int m_indicatorRow = -1; // the row whose header shows the indicator
    bool m_changing = false;
    // Between the begin and end of a row insert or removal the dataset has already changed,
    // while the model still shows the old rows: rows from m_shiftFrom on are read m_shift away.
    int m_shiftFrom = -1;
    int m_shift = 0;
};

} // namespace lexifold
