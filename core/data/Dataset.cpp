/*
 * Holds the result of one SQL statement in memory and keeps a current record over it, which can be
 * browsed, edited or inserted. Open copies the rows; moves and edits work on that copy, and Post
 * and Delete write the current record back by id unless the dataset is cached. Moves first settle
 * a pending edit through LeavePendingEdit, which may post it. Refreshes run the statement again
 * and merge the result into the copy, holding back rows in use. Signals to views pass through the
 * Announce and Notify methods, which DisableControls silences until the matching EnableControls.
 */
#include "data/Dataset.h"

#include "CoreText.h"
#include "Error.h"
#include "data/SqlDialect.h"
#include "data/StoreError.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace lexifold {

namespace {

bool IsIntegerType(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString ValueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (IsIntegerType(value.metaType()))
        return QString::number(value.toLongLong());
    return value.toString();
}

} // namespace

Dataset::Dataset(QString name, QSqlDatabase db, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_db(std::move(db))
{}

void Dataset::Fail(const QString &message) const
{
    throw Error(m_name + QStringLiteral(": ") + message);
}

void Dataset::RequireOpen() const
{
    if (m_state == State::Closed)
        Fail(TCoreText::tr("Cannot perform this operation on a closed dataset"));
}

// Write statements prepared on the former connection cannot serve the new one, so they are dropped
// with it.
void Dataset::SetDatabase(const QSqlDatabase &db)
{
    if (m_state != State::Closed)
        Fail(TCoreText::tr("Cannot perform this operation on an open dataset"));
    m_db = db;
    m_writeQueries.clear();
}

// Clears the bindings too, so BindValue has to come after SetSQL and before Open.
void Dataset::SetSQL(const QString &sql)
{
    if (m_state != State::Closed)
        Fail(TCoreText::tr("Cannot perform this operation on an open dataset"));
    m_sql = sql;
    m_bindings.clear();
}

// The value is kept until the next SetSQL, because refreshes run the statement again with the same
// bindings.
void Dataset::BindValue(const QString &placeholder, const QVariant &value)
{
    m_bindings.insert(placeholder, value);
}

// An exception from a handler passes on to the caller, so a Before handler can stop an operation:
// one thrown in BeforePost leaves the record unwritten and still being edited.
void Dataset::Fire(const Event &event)
{
    if (event)
        event(*this);
}

// The marks and ids run in parallel, one id for each mark. With no marks the ids are ignored,
// which RefreshRows relies on for long lists.
QSqlQuery Dataset::Execute(const QString &sql, const QStringList &marks, const QList<qint64> &ids) const
{
    QSqlQuery query(m_db);
    // The result can be walked only once, so callers copy the rows as they read them.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw StoreError(m_db, query.lastError());
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        query.bindValue(it.key(), it.value());
    for (qsizetype i = 0; i < marks.size(); ++i)
        query.bindValue(marks[i], ids[i]);
    if (!query.exec())
        throw StoreError(m_db, query.lastError());
    return query;
}

// Does nothing when already open. The statement runs before any member changes, so a refused one
// leaves the dataset closed. AfterScroll follows AfterOpen only when there is a record to stand
// on.
void Dataset::Open()
{
    if (m_state != State::Closed)
        return;
    Fire(BeforeOpen);
    QSqlQuery query = Execute(m_sql);

    const QSqlRecord record = query.record();
    AnnounceReset();
    m_writeQueries.clear();
    m_fields.clear();
    m_integerField.clear();
    m_fieldIndex.clear();
    m_exactFieldIndex.clear();
    const TSqlDialect &dialect = DialectOf(m_db);
    for (int i = 0; i < record.count(); ++i) {
        const QString name = dialect.ColumnName(record.fieldName(i));
        m_fields.append(name);
        m_integerField.append(IsIntegerType(record.field(i).metaType()));
        m_fieldIndex.insert(name.toLower(), i);
        m_exactFieldIndex.insert(name, i);
    }
    m_rows.clear();
    m_heldId.clear();
    m_heldBack.clear();
    const int columns = record.count();
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        m_rows.append(std::move(row));
    }
    m_state = State::Browsing;
    // -1 stands for no current record; otherwise m_current is an index into m_rows.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    m_modified = false;
    NotifyReset();
    Fire(AfterOpen);
    if (!m_rows.isEmpty())
        Fire(AfterScroll);
}

// A pending edit is dropped, not posted; call LeavePendingEdit first to keep it. The statement and
// its bindings stay, so Open can run them again.
void Dataset::Close()
{
    if (m_state == State::Closed)
        return;
    AnnounceReset();
    m_state = State::Closed;
    m_heldId.clear();
    m_heldBack.clear();
    // Prepared on the connection, they go before it may close.
    m_writeQueries.clear();
    m_rows.clear();
    m_current = -1;
    m_eof = false;
    m_modified = false;
    NotifyReset();
}

int Dataset::RecordCount() const
{
    RequireOpen();
    return int(m_rows.size());
}

// Settling the edit may post it, and a refused post throws before the move, leaving the current
// record where it was. The scroll events fire even when the dataset is empty.
void Dataset::First()
{
    RequireOpen();
    LeavePendingEdit();
    Fire(BeforeScroll);
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    NotifyCurrent();
    Fire(AfterScroll);
}

// The end is reached only by stepping past the last row. With three rows, two calls go from row 0
// to row 2, and the third stays on row 2 and sets m_eof, so a loop that runs until then sees the
// last row too. Further calls fire BeforeScroll and change nothing.
void Dataset::Next()
{
    RequireOpen();
    LeavePendingEdit();
    Fire(BeforeScroll);
    if (m_eof)
        return;
    if (m_current + 1 < m_rows.size())
        ++m_current;
    else
        m_eof = true;
    NotifyCurrent();
    Fire(AfterScroll);
}

// On the first row it stays there. A dataset with rows is no longer at its end afterwards, even if
// Next had run past the last one.
void Dataset::Prior()
{
    RequireOpen();
    LeavePendingEdit();
    Fire(BeforeScroll);
    if (m_current > 0)
        --m_current;
    m_eof = m_rows.isEmpty();
    NotifyCurrent();
    Fire(AfterScroll);
}

void Dataset::Last()
{
    RequireOpen();
    LeavePendingEdit();
    Fire(BeforeScroll);
    // An empty dataset gives -1, the value for no current record.
    m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    NotifyCurrent();
    Fire(AfterScroll);
}

void Dataset::MoveTo(int row)
{
    RequireOpen();
    if (row == m_current || row < 0 || row >= m_rows.size())
        return;
    // Both are read before the edit is settled, since that can remove a row. With an untouched
    // insert at row 1, a move to row 3 ends at row 2, which by then holds the record that was
    // asked for.
    const int leftRow = m_current;
    const qsizetype sizeBefore = m_rows.size();
    LeavePendingEdit();
    // An insert left without changes is dropped, which moves the rows below it up by one.
    if (m_rows.size() < sizeBefore && row > leftRow)
        --row;
    Fire(BeforeScroll);
    m_current = row;
    m_eof = false;
    NotifyCurrent();
    Fire(AfterScroll);
}

int Dataset::FindField(const QString &field) const
{
    // Callers almost always spell the name as the store does; only the others pay for folding.
    const auto exact = m_exactFieldIndex.constFind(field);
    if (exact != m_exactFieldIndex.cend())
        return exact.value();
    return m_fieldIndex.value(field.toLower(), -1);
}

// For callers that need the field: an unknown name raises an error, where FindField gives -1.
int Dataset::FieldIndex(const QString &field) const
{
    const int column = FindField(field);
    if (column < 0)
        Fail(TCoreText::tr("Field '%1' not found").arg(field));
    return column;
}

bool Dataset::HasField(const QString &field) const
{
    return FindField(field) >= 0;
}

// An unknown field raises an error even when there is no current record; a known one then gives a
// null text.
QString Dataset::FieldAsString(const QString &field) const
{
    RequireOpen();
    const int column = FieldIndex(field);
    if (m_current < 0)
        return QString();
    return ValueText(m_rows[m_current][column]);
}

qint64 Dataset::FieldAsInteger(const QString &field) const
{
    RequireOpen();
    const int column = FieldIndex(field);
    if (m_current < 0)
        return 0;
    return m_rows[m_current][column].toLongLong();
}

// Turns typed text into the column's kind of value. For an integer column " 42 " gives 42, empty
// text gives null and "4x" raises an error.
QVariant Dataset::ValueFromText(int column, const QString &text) const
{
    if (!m_integerField[column])
        return text.isNull() ? QStringLiteral("") : text; // the empty text, not null
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<qlonglong>());
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        Fail(TCoreText::tr("'%1' is not a valid integer value for field '%2'").arg(text, m_fields[column]));
    return value;
}

void Dataset::SetFieldAsString(const QString &field, const QString &text)
{
    RequireOpen();
    const int column = FieldIndex(field);
    if (!IsEditing())
        Fail(TCoreText::tr("Dataset not in edit or insert mode"));
    // Converted before anything is marked, so refused text leaves the record and its flags as they
    // were.
    m_rows[m_current][column] = ValueFromText(column, text);
    m_modified = true;
    // Records that the field was assigned, even if the value is the one it already had; FieldSet
    // reports this.
    m_setFields.insert(column);
    NotifyRow(m_current);
}

bool Dataset::FieldSet(const QString &field) const
{
    const int column = FindField(field);
    return IsEditing() && column >= 0 && m_setFields.contains(column);
}

void Dataset::SetValueFromView(int column, const QString &text)
{
    RequireOpen();
    if (column < 0 || column >= m_fields.size())
        return;
    // Typing into a view starts the edit by itself, and on an empty dataset Edit inserts a record
    // first. The text goes to the current record, so the view must have moved there.
    Edit();
    SetFieldAsString(m_fields[column], text);
}

// Changes the copy in memory without writing to the store or starting an edit.
void Dataset::SetSnapshotValue(const QString &field, const QVariant &value)
{
    RequireOpen();
    const int column = FieldIndex(field);
    if (m_current < 0)
        return;
    m_rows[m_current][column] = value;
    // The saved copy follows, so Cancel keeps the new value and WriteRow does not take it for a
    // change made by the edit.
    if (m_state == State::Editing)
        m_saved[column] = value;
    NotifyRow(m_current);
}

// Values are taken by position, so the query must give its columns in the dataset's own order.
void Dataset::AppendStoredRows(QSqlQuery &query)
{
    RequireOpen();
    const int columns = int(m_fields.size());
    QList<QList<QVariant>> added;
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        added.append(std::move(row));
    }
    AppendStoredRows(std::move(added));
}

void Dataset::AppendStoredRows(QList<QList<QVariant>> added)
{
    RequireOpen();
    if (IsEditing())
        Fail(TCoreText::tr("Cannot add stored rows while a record is being edited"));
    // Checks each row before the first is added, so a wrong one leaves the dataset untouched.
    for (const QList<QVariant> &row : std::as_const(added))
        if (row.size() != m_fields.size())
            Fail(TCoreText::tr("A stored row of %1 values for %2 columns").arg(row.size()).arg(m_fields.size()));
    if (added.isEmpty())
        return;
    AnnounceReset();
    m_rows.append(std::move(added));
    // The last added row becomes current without the scroll events being fired.
    m_current = int(m_rows.size()) - 1;
    m_eof = false;
    NotifyReset();
    NotifyCurrent();
}

// Rereads the given rows through the dataset's own statement, so a row that no longer meets its
// conditions counts as gone, just like a deleted one. The statement must yield an id column.
void Dataset::RefreshRows(const QList<qint64> &ids)
{
    RequireOpen();
    if (ids.isEmpty())
        return;
    // A long list of ids costs more to match than the statement's own rows do.
    constexpr qsizetype kListedIds = 500;
    QStringList marks;
    if (ids.size() <= kListedIds)
        for (qsizetype i = 0; i < ids.size(); ++i)
            marks << QStringLiteral(":refresh%1").arg(i);
    // Up to 500 ids are bound one by one to :refresh0, :refresh1 and so on. With 501 the marks
    // stay empty, the whole statement runs, and ApplyRefresh picks out the wanted rows.
    const QString sql
        = marks.isEmpty()
              ? m_sql
              : QStringLiteral("select * from (%1) as refreshed where id in (%2)").arg(m_sql, marks.join(u", "));
    QSqlQuery query = Execute(sql, marks, ids);
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    ApplyRefresh(query, &wanted, ids);
}

void Dataset::RefreshAllRows()
{
    RequireOpen();
    QSqlQuery query = Execute(m_sql);
    ApplyRefresh(query, nullptr, {});
}

// Merges freshly read rows into the copy by id. Rows found in both are updated, rows missing from
// the result are removed, and what then remains in `stored` is new and goes to the end, whatever
// the statement's order. A null `wanted` means that the result covers the whole dataset.
void Dataset::ApplyRefresh(QSqlQuery &query, const QSet<qint64> *wanted, const QList<qint64> &order)
{
    const int idColumn = FieldIndex(QStringLiteral("id"));
    QHash<qint64, QList<QVariant>> stored;
    QList<qint64> storedOrder;
    const int columns = int(m_fields.size());
    while (query.next()) {
        const qint64 id = query.value(idColumn).toLongLong();
        if (wanted && !wanted->contains(id))
            continue;
        QList<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        storedOrder << id;
        stored.insert(id, std::move(row));
    }

    // From the last row up, so that each removal leaves the rows still to be visited in place.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        const QVariant id = m_rows[row][idColumn];
        if (id.isNull() || (wanted && !wanted->contains(id.toLongLong())))
            continue;
        const auto found = stored.find(id.toLongLong());
        // A row being edited or held keeps its values. Its fresh version is taken out of `stored`,
        // or it would be appended below as a second copy, and its id is noted for RefreshHeldBack.
        if ((row == m_current && IsEditing()) || id == m_heldId) {
            if (found != stored.end())
                stored.erase(found);
            m_heldBack.insert(id.toLongLong());
            continue;
        }
        if (found != stored.end()) {
            if (m_rows[row] != found.value()) {
                m_rows[row] = found.value();
                NotifyRow(row);
            }
            stored.erase(found);
        } else if (row != m_current) {
            // The current record stays even when it is gone from the store: a post of it is
            // refused there, not lost here without a word.
            AnnounceRowsMoved(false, row);
            m_rows.removeAt(row);
            // The rows below the removed one move up: with row 5 current and row 2 removed, the
            // same record is now row 4.
            if (row < m_current)
                --m_current;
            NotifyRowsMoved(false, row);
        }
    }
    for (const qint64 id : wanted ? order : storedOrder) {
        // An id listed twice is appended once, because the first pass erases it from `stored`.
        const auto found = stored.find(id);
        if (found == stored.end())
            continue;
        AnnounceRowsMoved(true, int(m_rows.size()));
        m_rows.append(found.value());
        stored.erase(found);
        NotifyRowsMoved(true, int(m_rows.size()) - 1);
        // The first row of a dataset that was empty becomes the current record.
        if (m_current < 0) {
            m_current = 0;
            m_eof = false;
            NotifyCurrent();
        }
    }
}

// Keeps refreshes away from one row until another call releases it. A row without an id, or a
// number out of range such as -1, holds nothing and lets the changes held back so far come in,
// unless an edit is open; Post or Cancel then sees to them.
void Dataset::HoldRow(int row)
{
    const int idColumn = FindField(QStringLiteral("id"));
    m_heldId = idColumn >= 0 && IsOpen() ? Value(row, idColumn) : QVariant();
    if (m_heldId.isNull() && !IsEditing())
        RefreshHeldBack();
}

void Dataset::RefreshHeldBack()
{
    if (m_heldBack.isEmpty() || !IsOpen())
        return;
    // Copied and cleared before the refresh, which may put ids back into m_heldBack while it runs.
    const QList<qint64> ids(m_heldBack.cbegin(), m_heldBack.cend());
    m_heldBack.clear();
    RefreshRows(ids);
}

// Changes one value of any row in memory only; nothing is written to the store.
void Dataset::SetStoredValue(int row, int column, const QVariant &value)
{
    RequireOpen();
    if (IsEditing())
        Fail(TCoreText::tr("Cannot change stored rows while a record is being edited"));
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        Fail(TCoreText::tr("No row %1, column %2").arg(row).arg(column));
    m_rows[row][column] = value;
    NotifyRow(row);
}

QVariant Dataset::Value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return QVariant();
    return m_rows[row][column];
}

void Dataset::Edit()
{
    RequireOpen();
    if (IsEditing())
        return;
    if (m_rows.isEmpty()) {
        Insert();
        return;
    }
    // The values at the start of the edit: Cancel restores them, and WriteRow and FieldChanged
    // compare with them.
    m_saved = m_rows[m_current];
    m_modified = false;
    m_setFields.clear();
    m_state = State::Editing;
}

void Dataset::Insert()
{
    RequireOpen();
    LeavePendingEdit();
    Fire(BeforeScroll);
    // The blank record takes the current one's place and pushes it down. Append sets m_current to
    // the row count first, so with three rows the blank becomes row 3, the last.
    const int at = m_current < 0 ? 0 : m_current;
    QList<QVariant> blank;
    // The id starts out null too, which is how WriteRow knows the record for a new one.
    for (int i = 0; i < m_fields.size(); ++i)
        blank.append(m_integerField[i] ? QVariant(QMetaType::fromType<qlonglong>())
                                       : QVariant(QMetaType::fromType<QString>()));
    AnnounceRowsMoved(true, at);
    m_rows.insert(at, blank);
    m_current = at;
    m_eof = false;
    m_modified = false;
    m_setFields.clear();
    m_state = State::Inserting;
    NotifyRowsMoved(true, at);
    NotifyCurrent();
    Fire(AfterScroll);
}

void Dataset::Append()
{
    RequireOpen();
    LeavePendingEdit();
    m_current = int(m_rows.size()); // the blank record goes after the last one
    Insert();
}

// Writes the record, then returns to browsing before AfterPost runs. If BeforePost or the write
// throws, the edit stays open with what was typed. If AfterPost throws on a dataset that is not
// cached, the row is already written and the state stays browsing.
void Dataset::Post()
{
    RequireOpen();
    if (!IsEditing())
        Fail(TCoreText::tr("Dataset not in edit or insert mode"));
    Fire(BeforePost);
    if (!m_cached)
        WriteRow(m_rows[m_current]);
    const State posted = m_state;
    m_state = State::Browsing;
    m_modified = false;
    NotifyRow(m_current);
    try {
        Fire(AfterPost);
    } catch (...) {
        // A cached row is stored by its AfterPost listener: one the store refused is no posted
        // row but still the edit, showing what was typed, to be posted again or cancelled.
        if (m_cached) {
            m_state = posted;
            m_modified = true;
            NotifyRow(m_current);
        }
        throw;
    }
    // A post that wrote nothing leaves the row as it was read; what changed meanwhile shows now.
    if (m_heldId.isNull())
        RefreshHeldBack();
}

void Dataset::PostOrCancel()
{
    try {
        Post();
    } catch (...) {
        // After a failure in AfterPost the edit may already be over, and then there is nothing to
        // cancel.
        if (IsEditing())
            Cancel();
        throw;
    }
}

// Leaves CurrentChanged and the scroll events to the caller, since LeavePendingEdit runs inside
// moves that send their own.
void Dataset::RemoveInsertedRow()
{
    RemoveCurrentRow();
    m_state = State::Browsing;
    m_modified = false;
}

// The row after the removed one becomes current, or the one before it when the last went. Removing
// the only row leaves -1 and sets m_eof.
void Dataset::RemoveCurrentRow()
{
    const int removed = m_current;
    AnnounceRowsMoved(false, removed);
    m_rows.removeAt(removed);
    // The current record is valid again before anyone hears of the removal and reads it.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    NotifyRowsMoved(false, removed);
}

// Undoes an edit from the saved copy, or removes the inserted record. The latter makes another
// record current, hence the scroll events there. While browsing it does nothing.
void Dataset::Cancel()
{
    RequireOpen();
    if (m_state == State::Editing) {
        m_rows[m_current] = m_saved;
        m_state = State::Browsing;
        m_modified = false;
        NotifyRow(m_current);
        if (m_heldId.isNull())
            RefreshHeldBack();
    } else if (m_state == State::Inserting) {
        Fire(BeforeScroll);
        RemoveInsertedRow();
        NotifyCurrent();
        Fire(AfterScroll);
    }
}

void Dataset::Delete()
{
    RequireOpen();
    if (m_state == State::Inserting) {
        // The record was never stored, so dropping it is enough and the delete events stay silent.
        Cancel();
        return;
    }
    if (m_rows.isEmpty())
        Fail(TCoreText::tr("Cannot perform this operation on an empty dataset"));
    if (m_state == State::Editing) {
        // Restored first, so that BeforeDelete handlers see the record as it was read and not half
        // edited.
        m_rows[m_current] = m_saved;
        m_state = State::Browsing;
        m_modified = false;
    }
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    // Comes before the removal from memory: when the store refuses, the row stays in the dataset.
    if (!m_cached)
        DeleteRow(m_rows[m_current]);
    RemoveCurrentRow();
    NotifyCurrent();
    Fire(AfterDelete);
    Fire(AfterScroll);
}

// Moves to the first row whose text matches, ignoring case. An unknown field or a miss returns
// false and does not move, but by then a pending edit has been settled and BeforeScroll has fired.
bool Dataset::Locate(const QString &field, const QString &value)
{
    RequireOpen();
    LeavePendingEdit();
    Fire(BeforeScroll);
    const int column = FindField(field);
    if (column < 0)
        return false;
    for (int row = 0; row < m_rows.size(); ++row) {
        // A null value compares equal to an empty search text.
        if (ValueText(m_rows[row][column]).compare(value, Qt::CaseInsensitive) == 0) {
            m_current = row;
            m_eof = false;
            NotifyCurrent();
            Fire(AfterScroll);
            return true;
        }
    }
    return false;
}

// Ends an edit before a move: a modified record is posted, an untouched one is put back or, if
// inserted, removed. An error from the post reaches the caller, whose move then does not take
// place.
void Dataset::LeavePendingEdit()
{
    if (!IsEditing())
        return;
    if (m_modified) {
        Post();
        return;
    }
    if (m_state == State::Inserting) {
        RemoveInsertedRow();
    } else {
        m_rows[m_current] = m_saved;
        m_state = State::Browsing;
        if (m_heldId.isNull())
            RefreshHeldBack();
    }
}

// Keeps one prepared statement for each SQL text, so repeated posts that change the same columns
// skip the preparation. The reference ends when Open, Close or SetDatabase clears the statements.
QSqlQuery &Dataset::PreparedWrite(const QString &sql)
{
    auto it = m_writeQueries.find(sql);
    if (it != m_writeQueries.end())
        return it.value();
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        throw StoreError(m_db, query.lastError());
    return m_writeQueries.insert(sql, query).value();
}

void Dataset::WriteRow(QList<QVariant> &row)
{
    const int idColumn = FindField(QStringLiteral("id"));
    // Decided by the id and not by the state.
    const bool insert = idColumn < 0 || row[idColumn].isNull();
    // An insert writes every field; an update only those changed since the edit began, so a
    // field another program wrote meanwhile keeps its value.
    QStringList columns;
    // Filled in step with the column names. An insert also passes the nulls, so the table's column
    // defaults do not apply.
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (i != idColumn && (insert || row[i] != m_saved.value(i))) {
            columns.append(m_fields[i]);
            values.append(row[i]);
        }
    }
    // Nothing differs from the saved copy, for instance after a value was typed and changed back.
    if (!insert && columns.isEmpty())
        return;
    const QString sql
        = insert ? QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(m_table, columns.join(u", "), QStringList(columns.size(), QStringLiteral("?")).join(u", "))
                 : QStringLiteral("update %1 set %2=? where id=?").arg(m_table, columns.join(QStringLiteral("=?, ")));
    // Last, to match the final placeholder: if only Note changed in the row with id 7, the SQL is
    // "update T set Note=? where id=?" and the values are the note and 7.
    if (!insert)
        values.append(row[idColumn]);
    const TSqlDialect &dialect = DialectOf(m_db);
    QSqlQuery &query = PreparedWrite(insert && idColumn >= 0 ? dialect.InsertGivingId(sql) : sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw StoreError(m_db, query.lastError());
    // With the id in place, the next edit of this row becomes an update.
    if (insert && idColumn >= 0)
        row[idColumn] = dialect.InsertedId(query).toLongLong();
    // Releases the result but keeps the statement prepared, so it holds no lock between posts.
    query.finish();
}

// Compares with the values saved when the edit began. Post leaves those alone, so an AfterPost
// handler can still ask.
bool Dataset::FieldChanged(const QString &field) const
{
    RequireOpen();
    const int column = FieldIndex(field);
    if (m_current < 0)
        return false;
    return m_rows[m_current][column] != m_saved.value(column);
}

void Dataset::DeleteRow(const QList<QVariant> &row)
{
    const int idColumn = FindField(QStringLiteral("id"));
    // Without an id there is no stored row to find; the record then goes from memory only.
    if (idColumn < 0 || row[idColumn].isNull())
        return;
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("delete from %1 where id=?").arg(m_table)))
        throw StoreError(m_db, query.lastError());
    query.addBindValue(row[idColumn]);
    if (!query.exec())
        throw StoreError(m_db, query.lastError());
}

// Calls nest: signals resume when EnableControls has been called as many times.
void Dataset::DisableControls()
{
    ++m_disableCount;
}

void Dataset::EnableControls()
{
    // A call without a matching DisableControls is ignored.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    // One refresh for everything held back. Of changed rows only a single one goes out alone:
    // a sorted view that heard them one by one would place each among rows it still had in
    // their old order, and would pay for every row on its own.
    if (m_pendingReset || m_pendingRows.size() > 1) {
        emit AboutToReset();
        emit Reset();
    } else {
        for (int row : std::as_const(m_pendingRows))
            emit RowChanged(row);
    }
    // Sent after the rows, so that views look up the current record in what they have just reread.
    if (m_pendingReset || m_pendingRows.size() > 1 || m_pendingCurrent)
        emit CurrentChanged(m_current);
    m_pendingReset = m_pendingCurrent = false;
    m_pendingRows.clear();
}

// Stays silent while signals are held back, because EnableControls then sends AboutToReset
// together with its Reset.
void Dataset::AnnounceReset()
{
    if (m_disableCount == 0)
        emit AboutToReset();
}

// Records nothing while signals are held back; NotifyRowsMoved asks for the full reset in that
// case.
void Dataset::AnnounceRowsMoved(bool inserted, int row)
{
    if (m_disableCount > 0)
        return;
    if (inserted)
        emit RowAboutToBeInserted(row);
    else
        emit RowAboutToBeRemoved(row);
}

void Dataset::NotifyReset()
{
    if (m_disableCount == 0)
        emit Reset();
    else
        m_pendingReset = true;
}

// While held back, changes to rows 4 and 4 end in one RowChanged(4), and changes to rows 4 and 9
// in a Reset.
void Dataset::NotifyRow(int row)
{
    if (m_disableCount == 0) {
        emit RowChanged(row);
    } else if (!m_pendingReset && !m_pendingRows.contains(row)) {
        // A second row held back means one Reset at the end: no need to remember each of them.
        if (m_pendingRows.isEmpty())
            m_pendingRows.insert(row);
        else
            m_pendingReset = true;
    }
}

void Dataset::NotifyRowsMoved(bool inserted, int row)
{
    if (m_disableCount > 0) {
        // Row numbers noted earlier may no longer fit once rows have moved, so only a full reset
        // will do.
        m_pendingReset = true;
        return;
    }
    if (inserted)
        emit RowInserted(row);
    else
        emit RowRemoved(row);
}

void Dataset::NotifyCurrent()
{
    if (m_disableCount == 0)
        emit CurrentChanged(m_current);
    else
        m_pendingCurrent = true;
}

} // namespace lexifold
