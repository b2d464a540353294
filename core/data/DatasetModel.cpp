/*
 * Presents a dataset's rows to Qt item views and carries cell edits back to it. Cell values are
 * read from the dataset on demand; the model itself keeps only the column mapping, a row count and
 * the row that shows the indicator. The dataset's signals drive those: an announcement opens Qt's
 * begin/end bracket, and the matching completion updates the count and indicator before closing
 * it. Edits go the other way, through setData to the dataset, whose own notices then refresh the
 * views.
 */
#include "data/DatasetModel.h"

#include "Error.h"
#include "data/Dataset.h"

#include <QScopedValueRollback>

namespace lexifold {

// The dataset may already be open here, so its fields, count and current row are taken at once
// rather than at the next reset. It is held by reference and must outlive the model's use.
TDatasetModel::TDatasetModel(Dataset &dataset, QList<TGridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns))
{
    ResolveFields();
    m_rowCount = m_dataset.IsOpen() ? m_dataset.RecordCount() : 0;
    m_indicatorRow = m_dataset.IsOpen() ? m_dataset.CurrentRow() : -1;
    connect(&m_dataset, &Dataset::AboutToReset, this, &TDatasetModel::DatasetAboutToReset);
    connect(&m_dataset, &Dataset::Reset, this, &TDatasetModel::DatasetReset);
    connect(&m_dataset, &Dataset::RowChanged, this, &TDatasetModel::DatasetRowChanged);
    connect(&m_dataset, &Dataset::RowAboutToBeInserted, this, &TDatasetModel::DatasetRowAboutToBeInserted);
    connect(&m_dataset, &Dataset::RowInserted, this, &TDatasetModel::DatasetRowInserted);
    connect(&m_dataset, &Dataset::RowAboutToBeRemoved, this, &TDatasetModel::DatasetRowAboutToBeRemoved);
    connect(&m_dataset, &Dataset::RowRemoved, this, &TDatasetModel::DatasetRowRemoved);
    connect(&m_dataset, &Dataset::CurrentChanged, this, &TDatasetModel::DatasetCurrentChanged);
}

// Keeps m_fieldColumn parallel to m_columns, one entry each. Names match without regard to case
// and the first match wins: with fields "id" and "Word", a column for "WORD" gets 1, and one for
// "note" gets -1.
void TDatasetModel::ResolveFields()
{
    m_fieldColumn.clear();
    const QStringList &fields = m_dataset.FieldNames();
    for (const TGridColumn &column : std::as_const(m_columns)) {
        int found = -1;
        for (int i = 0; i < fields.size() && found < 0; ++i)
            if (fields[i].compare(column.Field, Qt::CaseInsensitive) == 0)
                found = i;
        m_fieldColumn.append(found);
    }
}

int TDatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TDatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    if (const auto &compute = m_columns[index.column()].Compute)
        return compute(index.row());
    const QVariant value = m_dataset.Value(index.row(), m_fieldColumn.value(index.column(), -1));
    // Null shows as the empty text, so empty and missing values sort together, first.
    return value.isNull() ? QVariant(QString()) : value;
}

bool TDatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_columns[index.column()].ReadOnly)
        return false;
    const int field = m_fieldColumn.value(index.column(), -1);
    if (field < 0)
        return false;
    // Compared as text, so a null cell, which data() gives as empty text, counts as unchanged when
    // the editor returns an empty string.
    if (data(index, Qt::EditRole).toString() == value.toString())
        return false; // an editor left unchanged starts no edit
    try {
        // The move comes first because SetValueFromView writes to the current record. It can post
        // a pending edit on the row being left, so it stays inside the try.
        if (m_dataset.CurrentRow() != index.row())
            m_dataset.MoveTo(index.row());
        m_dataset.SetValueFromView(field, value.toString());
    } catch (const Error &e) {
        if (OnError)
            OnError(e.message());
        return false;
    }
    return true;
}

void TDatasetModel::RefreshColumn(int column)
{
    // With no rows the last index would be row -1, so an empty table sends nothing.
    if (m_rowCount > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(m_rowCount - 1, column));
}

Qt::ItemFlags TDatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_columns[index.column()].ReadOnly && !m_columns[index.column()].Compute)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns[section].Header) : QVariant();
    if (section != m_indicatorRow || !m_dataset.IsOpen())
        return QString();
    switch (m_dataset.GetState()) {
    case Dataset::State::Inserting:
        return QStringLiteral("*");
    case Dataset::State::Editing:
        return QStringLiteral("I");
    default:
        return QString(QChar(0x25B6)); // a right-pointing triangle
    }
}

void TDatasetModel::DatasetAboutToReset()
{
    // Set before the begin call, because views react to its signal while it runs.
    m_changing = true;
    beginResetModel();
}

void TDatasetModel::DatasetReset()
{
    // The columns may differ after a reopen, and views read again during endResetModel, so
    // mapping, count and indicator must be renewed before it.
    ResolveFields();
    m_rowCount = m_dataset.IsOpen() ? m_dataset.RecordCount() : 0;
    m_indicatorRow = m_dataset.IsOpen() ? m_dataset.CurrentRow() : -1;
    endResetModel();
    m_changing = false;
}

void TDatasetModel::DatasetRowChanged(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // Restores the earlier value instead of clearing it, so a row notice arriving inside an open
    // bracket leaves the flag set.
    const QScopedValueRollback changing(m_changing, true);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // The record's state may have changed with its values, and the indicator's mark depends on it.
    IndicatorChanged(row);
}

void TDatasetModel::DatasetRowAboutToBeInserted(int row)
{
    m_changing = true;
    beginInsertRows(QModelIndex(), row, row);
}

void TDatasetModel::DatasetRowInserted(int row)
{
    ++m_rowCount;
    // The indicator follows its record: at row 4, an insert at row 2 moves it to 5.
    if (m_indicatorRow >= row)
        ++m_indicatorRow;
    endInsertRows();
    m_changing = false;
}

void TDatasetModel::DatasetRowAboutToBeRemoved(int row)
{
    if (row < 0 || row >= m_rowCount) // the same test as at its end: the count is unchanged till then
        return;
    m_changing = true;
    beginRemoveRows(QModelIndex(), row, row);
}

void TDatasetModel::DatasetRowRemoved(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    --m_rowCount;
    // When the marked row itself goes, no row is marked until the dataset reports a new current
    // one.
    if (m_indicatorRow == row)
        m_indicatorRow = -1;
    else if (m_indicatorRow > row)
        --m_indicatorRow;
    endRemoveRows();
    m_changing = false;
}

void TDatasetModel::DatasetCurrentChanged(int row)
{
    // The new row is stored before either signal, so views asking for the old header get an empty
    // text and for the new one the mark.
    const int old = std::exchange(m_indicatorRow, row);
    IndicatorChanged(old);
    IndicatorChanged(row);
}

void TDatasetModel::IndicatorChanged(int row)
{
    // Drops -1 (no current row) and rows beyond those the views have been told of.
    if (row >= 0 && row < m_rowCount)
        emit headerDataChanged(Qt::Vertical, row, row);
}

} // namespace lexifold
