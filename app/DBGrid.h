#pragma once

#include "data/DatasetModel.h"

#include <QTableView>
#include <functional>

class QSortFilterProxyModel;

namespace lexifold {

/// A grid over a dataset: in-place editing except read-only columns, the record indicator,
/// letter case ignored when sorting. Choosing a row moves the dataset's current record (so the
/// record events fire as they would from code); a move of the dataset moves the grid's row.
/// Tab leaves the grid; Enter in a cell editor posts the record and moves on to the next
/// unfinished row from where the edited row stood (so the view stays put when the sort moves
/// that row away), or keeps the edited row current and in view when there is none.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    enum class TMove { First, Prior, Next, Last };

    /// `proxy` sorts and filters the rows (the grid takes it); a plain one when none is given.
    TDBGrid(Dataset &dataset, QList<TGridColumn> columns, bool headerRow, QWidget *parent = nullptr,
            QSortFilterProxyModel *proxy = nullptr);

    using QTableView::edit;

    Dataset &GetDataset() const { return m_model->GetDataset(); }
    /// The grid row that shows a dataset row; -1 when none does.
    int GridRowOf(int datasetRow) const;
    /// The dataset row a grid row shows; -1 when there is no such grid row.
    int DatasetRowOf(int gridRow) const;

    /// Ends an in-place edit by storing what the cell editor holds in the record (not posted).
    void CommitEdit();
    TDatasetModel *DatasetModel() const { return m_model; }

    /// Moves the dataset's current record in the order the grid shows (sorted, filtered).
    void Move(TMove move);
    /// Stores what an open cell editor holds and posts it, as Enter would: a command run from
    /// a menu leaves the editor open, and its text would otherwise land after the command.
    void SubmitEditor();
    /// Makes a grid row current, and with it the dataset's record; errors go to the error box.
    void ChooseRow(int gridRow);
    /// These columns share the width the others leave, evenly at first, then as the user drags
    /// them: widening one narrows the next, so the columns always fit the grid.
    void ShareWidth(QList<int> columns);
    /// Gives the columns the widths a saved header state holds, the shared ones as saved.
    void RestoreColumns(const QByteArray &state);
    /// The first grid row from `from` on (or back from it), wrapping around, that shows `text`
    /// in one of `columns`, letter case ignored; -1 when no row does.
    int FindRow(const QString &text, const QList<int> &columns, int from, bool forward) const;

    /// Tells whether a dataset row still waits for work; unset, Enter keeps the edited row.
    std::function<bool(int datasetRow)> IsUnfinished;

signals:
    /// A cell editor changed a field of a stored record: its id and the texts before and after.
    void CellEdited(qint64 id, const QString &field, const QString &before, const QString &after);
    /// A cell editor opened on a field of a dataset row.
    void EditorOpened(QWidget *editor, int datasetRow, const QString &field);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void GridRowChosen(const QModelIndex &current);
    void FollowDataset();
    /// Posts a pending edit; false (after the error box) when that failed.
    bool PostCurrent();
    void FitSharedColumns();
    void RememberShares();
    /// The first grid row from `from` on, wrapping around, of an unfinished record other than
    /// the current one; -1 when there is none.
    int NextUnfinished(int from) const;
    void SharedColumnDragged(int column, int oldSize, int newSize);

    TDatasetModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QList<TGridColumn> m_columns;
    QPersistentModelIndex m_editIndex;
    int m_editedGridRow = -1; // where the edited row stood before its edit moved it
    QList<int> m_shared;
    bool m_fitting = false;
    QList<double> m_fractions; // each shared column's share of their width
    bool m_following = false;
};

} // namespace lexifold
