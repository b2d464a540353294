#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace lexifold {

/// A query over one connection with a static snapshot of its result, a current record and the
/// record events the data module binds. Not thread-safe: used from the user-interface thread.
///
/// Writes: an uncached dataset writes a posted or deleted record to its table at once; a
/// cached one (the phrase list) changes only its snapshot and leaves the store to the
/// data module's own statements.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Browsing, Editing, Inserting };
    using Event = std::function<void(Dataset &)>;

    Dataset(QString name, QSqlDatabase db, QObject *parent = nullptr);

    const QString &Name() const { return m_name; }
    /// The connection it reads and writes; may be changed only while closed.
    void SetDatabase(const QSqlDatabase &db);
    State GetState() const { return m_state; }
    bool IsOpen() const { return m_state != State::Closed; }
    bool IsEditing() const { return m_state == State::Editing || m_state == State::Inserting; }

    /// The statement; may be changed only while closed. Values bound by name (":name").
    void SetSQL(const QString &sql);
    const QString &SQL() const { return m_sql; }
    void BindValue(const QString &placeholder, const QVariant &value);
    /// The table posts and deletes are written to (uncached datasets only).
    void SetTableName(const QString &table) { m_table = table; }
    void SetCached(bool cached) { m_cached = cached; }
    bool Cached() const { return m_cached; }

    void Open();
    void Close();
    void First();
    void Next();
    void Prior();
    void Last();
    /// Moves to a 0-based row as a user's choice in a grid does (leaves a pending edit first).
    void MoveTo(int row);
    bool Eof() const { return m_eof; }
    int RecordCount() const;
    int CurrentRow() const { return m_current; }

    QString FieldAsString(const QString &field) const;
    qint64 FieldAsInteger(const QString &field) const;
    void SetFieldAsString(const QString &field, const QString &text);
    bool HasField(const QString &field) const;
    bool IsModified() const { return m_modified; }
    /// Whether a field of the record being edited (or just posted from an edit) differs from
    /// what it held when the edit began.
    bool FieldChanged(const QString &field) const;
    /// True when the field was set during the current edit or insert (also to the value it had).
    bool FieldSet(const QString &field) const;

    void Edit();
    void Insert();
    void Append();
    /// Stores the edit. Where the store refuses a cached row, the dataset stays in its edit,
    /// showing what was typed, to be posted again or cancelled.
    void Post();
    /// Post for a command's own edits: where the store refuses the row, the edit is cancelled
    /// (the row shows what is stored) before the error is raised.
    void PostOrCancel();
    void Cancel();
    /// What every move does first: posts a modified edit or insert, drops an unmodified one.
    void LeavePendingEdit();
    void Delete();
    bool Locate(const QString &field, const QString &value);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Read access for views: the snapshot, with the record being edited in place.
    const QStringList &FieldNames() const { return m_fields; }
    QVariant Value(int row, int column) const;
    /// Sets a column of the current record from a grid cell (starts an edit when browsing).
    void SetValueFromView(int column, const QString &text);
    /// Changes the current record's snapshot copy without an edit, as a store write learned it
    /// (a cached dataset hears its new row's id this way).
    void SetSnapshotValue(const QString &field, const QVariant &value);
    /// Adds rows that a bulk write stored (a query giving the dataset's own columns) after the
    /// last row and makes the last of them current, as appending and posting each would have
    /// left the dataset; fires no record events (the only ones those appends fired were
    /// scrolls to blank rows, which no handler acts on). Only while browsing.
    void AppendStoredRows(QSqlQuery &query);
    /// The same for rows a bulk write made of the values it stored, in the dataset's columns
    /// (integers as qlonglong, texts as QString, as a select gives them).
    void AppendStoredRows(QList<QList<QVariant>> rows);
    /// Changes a column of a row as a bulk write stored it: no edit, no record events; bound
    /// controls hear of the row as of a post. Only while browsing.
    void SetStoredValue(int row, int column, const QVariant &value);

    /// Reads the rows with these ids again, as the dataset's statement gives them now: rows that
    /// changed take the stored values, rows the statement no longer gives leave the list, rows
    /// new to it come after the last one. The current record stays current and a record being
    /// edited keeps its edit (its post meets whatever changed). Fires no record events.
    void RefreshRows(const QList<qint64> &ids);
    /// The same for every row the statement gives.
    void RefreshAllRows();
    /// A view's cell editor is open on this row (-1: closed). A refresh leaves the row as the
    /// editor found it, so that what is typed there is posted against the row as it was read;
    /// what was held back is read once the row is neither held nor edited.
    void HoldRow(int row);

    Event BeforeOpen, AfterOpen, BeforeScroll, AfterScroll, BeforePost, AfterPost, BeforeDelete, AfterDelete;

signals:
    // Refresh notices for bound controls; held back while controls are disabled, after which
    // one Reset is sent. An insert, a removal and a reset are also announced before they are
    // made (while the snapshot still shows the rows as they were), as an item model's views
    // expect; the announcement of a held-back reset comes right before it.
    void AboutToReset();
    void RowAboutToBeInserted(int row);
    void RowAboutToBeRemoved(int row);
    void Reset();
    void RowChanged(int row);
    void RowInserted(int row);
    void RowRemoved(int row);
    void CurrentChanged(int row);

private:
    [[noreturn]] void Fail(const QString &message) const;
    void RequireOpen() const;
    int FieldIndex(const QString &field) const;
    int FindField(const QString &field) const; // -1 when there is none
    QVariant ValueFromText(int column, const QString &text) const;
    void Fire(const Event &event);
    QSqlQuery &PreparedWrite(const QString &sql);
    void WriteRow(QList<QVariant> &row);
    void DeleteRow(const QList<QVariant> &row);
    void RemoveInsertedRow();
    void RemoveCurrentRow();
    void AnnounceReset();
    void AnnounceRowsMoved(bool inserted, int row);
    void NotifyReset();
    void NotifyRow(int row);
    void NotifyRowsMoved(bool inserted, int row);
    void NotifyCurrent();
    /// Applies a refresh's query: of `wanted` ids only, or (null) of all.
    /// The statement run forward-only with the dataset's bindings and, by the names in marks, the ids.
    QSqlQuery Execute(const QString &sql, const QStringList &marks = {}, const QList<qint64> &ids = {}) const;
    void ApplyRefresh(QSqlQuery &query, const QSet<qint64> *wanted, const QList<qint64> &order);
    /// Reads the rows a refresh left because they were held or edited.
    void RefreshHeldBack();

    QString m_name;
    QSqlDatabase m_db;
    QString m_sql;
    QHash<QString, QVariant> m_bindings;
    QString m_table;
    bool m_cached = false;

    State m_state = State::Closed;
    QStringList m_fields;
    QList<bool> m_integerField;
    QHash<QString, QSqlQuery> m_writeQueries; // prepared at their first use after an open
    QHash<QString, int> m_fieldIndex;         // lower-case name -> column
    QHash<QString, int> m_exactFieldIndex;    // name as the store spells it -> column
    QList<QList<QVariant>> m_rows;
    int m_current = -1;
    bool m_eof = false;
    QList<QVariant> m_saved; // the record as it was before an edit
    bool m_modified = false;
    QSet<int> m_setFields; // columns set since the current edit or insert began
    int m_disableCount = 0;
    bool m_pendingReset = false;
    bool m_pendingCurrent = false;
    QSet<int> m_pendingRows;
    QVariant m_heldId;       // the id of the row a view's editor holds
    QSet<qint64> m_heldBack; // ids a refresh left for the held or edited row
};

} // namespace lexifold
