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

/// A table model over a dataset's snapshot. The dataset announces a row insert, a row removal
/// and a reset before it makes them and tells after, and the model brackets each between the
/// two (beginInsertRows ... endInsertRows). It keeps its own row count: notices the dataset
/// holds back while its controls are disabled arrive as one reset after the rows changed,
/// and until then the views still count the rows they were told of. Editing a cell moves the
/// dataset to that row first and edits the current record there, as a grid of the data module
/// would; errors go to OnError instead of through the view.
class TDatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDatasetModel(Dataset &dataset, QList<TGridColumn> columns, QObject *parent = nullptr);

    Dataset &GetDataset() const { return m_dataset; }
    /// True while a notice of the dataset is being passed on (from an announcement to the end
    /// of its change): a view's current row that moves then was moved by the change, not
    /// chosen by the user.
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
    void DatasetAboutToReset();
    void DatasetReset();
    void DatasetRowChanged(int row);
    void DatasetRowAboutToBeInserted(int row);
    void DatasetRowInserted(int row);
    void DatasetRowAboutToBeRemoved(int row);
    void DatasetRowRemoved(int row);
    void DatasetCurrentChanged(int row);
    void IndicatorChanged(int row);

    Dataset &m_dataset;
    QList<TGridColumn> m_columns;
    QList<int> m_fieldColumn; // dataset column of each model column, -1 when the field is missing
    int m_rowCount = 0;
    int m_indicatorRow = -1; // the row whose header shows the indicator
    bool m_changing = false;
};

} // namespace lexifold
