/*
 * Queues rows as flat lists of values and writes them with multi-row INSERT statements through
 * SQLite's C interface. The Add methods append to m_values and m_texts, and ending a row checks
 * its length and triggers Write once enough rows wait. Write splits the queue into unchecked and
 * checked parts, WriteRows cuts each into statements, and Run binds and steps them. Queued texts
 * are referred to by offset or by outside pointer, so their bytes must last until Write has
 * emptied the queue.
 */
#include "data/BulkInsert.h"

#include "CoreText.h"
#include "Error.h"
#include "data/UncheckedWrites.h"

#include <QStringEncoder>

#include <algorithm>

#include <sqlite3.h>

namespace lexifold {

bool TBulkInsert::Available(const QSqlDatabase &db)
{
    return SqliteHandle(db) != nullptr;
}

TBulkInsert::TBulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns, Checks checks)
    : m_db(db), m_handle(SqliteHandle(db)), m_table(table), m_columns(columns), m_checks(checks)
{
    if (!m_handle)
        throw Error(TCoreText::tr("%1: the store offers no handle for writing rows in bulk").arg(m_db.databaseName()));
    m_values.reserve(RowsPerWrite() * columns.size());
}

TBulkInsert::~TBulkInsert()
{
    sqlite3_finalize(m_full);
    sqlite3_finalize(m_partial);
    sqlite3_finalize(m_single);
}

// Gives the prepared statement for this many rows, from one of three slots. The partial slot fits
// one row count at a time: after a write of 20 rows, another 20 reuse it, while 7 have it prepared
// anew.
sqlite3_stmt *TBulkInsert::Statement(int rows)
{
    sqlite3_stmt *&statement = rows == kRowsPerStatement ? m_full : rows == 1 ? m_single : m_partial;
    if (statement && (rows == kRowsPerStatement || rows == 1 || rows == m_partialRows))
        return statement;
    sqlite3_finalize(statement);
    // The slot is cleared first, so that an error raised while preparing leaves no finalized
    // pointer for the destructor to finalize again.
    statement = nullptr;
    // Two columns and three rows give "(?,?),(?,?),(?,?)" after "values".
    const QString row = u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
    const QString sql = QStringLiteral("insert into %1 (%2) values ").arg(m_table, m_columns.join(u", "))
                        + QStringList(rows, row).join(u',');
    statement = PrepareOnHandle(m_db, m_handle, sql);
    if (rows != kRowsPerStatement && rows != 1)
        m_partialRows = rows;
    return statement;
}

void TBulkInsert::AddInteger(qint64 value)
{
    m_values.push_back({TBoundValue::Kind::Integer, value, 0});
}

void TBulkInsert::AddText(QStringView text)
{
    // Encoded straight into the queue's bytes. The encoder writes a lone surrogate as U+FFFD;
    // such a text is encoded as every other bound text is (toUtf8: "?").
    const qsizetype start = m_texts.size();
    // Three bytes for each UTF-16 unit is the most UTF-8 needs: a surrogate pair takes four bytes
    // for its two units. The surplus is cut off after encoding.
    m_texts.resize(start + text.size() * 3);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const char *end = utf8.appendToBuffer(m_texts.data() + start, text);
    if (utf8.hasError()) {
        m_texts.resize(start);
        m_texts += text.toUtf8();
    } else {
        m_texts.resize(end - m_texts.constData());
    }
    m_values.push_back({TBoundValue::Kind::Text, start, m_texts.size() - start});
}

void TBulkInsert::AddUtf8(QByteArrayView text)
{
    // The start is noted before the append, and as an offset, since growing m_texts may move its
    // bytes.
    m_values.push_back({TBoundValue::Kind::Text, m_texts.size(), text.size()});
    m_texts.append(text.data(), text.size());
}

void TBulkInsert::AddUtf8InPlace(QByteArrayView text)
{
    // SQLite binds a null pointer as NULL, so a null view is given an empty string to stay a text.
    m_values.push_back({TBoundValue::Kind::Text, 0, text.size(), text.data() ? text.data() : ""});
}

void TBulkInsert::Keep(const QByteArray &bytes)
{
    m_kept.append(bytes);
}

void TBulkInsert::AddNull()
{
    m_values.push_back({TBoundValue::Kind::Null, 0, 0});
}

void TBulkInsert::Add(const TBoundValue &value)
{
    switch (value.kind) {
    case TBoundValue::Kind::Integer:
        AddInteger(value.integer);
        return;
    case TBoundValue::Kind::Text:
        AddUtf8(value.text);
        return;
    case TBoundValue::Kind::Null:
        break;
    }
    AddNull();
}

void TBulkInsert::RequireWholeRow() const
{
    // With 3 columns, 7 queued values leave a remainder of 1, which is the count the error names.
    const qsizetype columns = m_columns.size();
    const qsizetype values = qsizetype(m_values.size());
    if (values % columns != 0)
        throw Error(
            TCoreText::tr("%1: a row of %2 values for %3 columns").arg(m_table).arg(values % columns).arg(columns));
}

int TBulkInsert::RowsPerWrite() const
{
    // That is 1000 rows for a caller who checks them, and 50 otherwise.
    return m_checks == Checks::Caller ? kRowsPerStatement * kStatementsPerGroup : kRowsPerStatement;
}

void TBulkInsert::EndRow()
{
    RequireWholeRow();
    if (Queued() == RowsPerWrite())
        Flush();
}

void TBulkInsert::EndCheckedRow()
{
    RequireWholeRow();
    if (m_checks == Checks::Store) {
        EndRow();
        return;
    }
    // With 8 rows queued, the first 7 go unchecked and the last one goes through the store's
    // checks.
    Write(Queued() - 1);
}

void TBulkInsert::Flush()
{
    if (Queued() > 0)
        Write(m_checks == Checks::Caller ? Queued() : 0);
}

std::optional<Error> TBulkInsert::Run(sqlite3_stmt *statement, int first, int rows)
{
    const int columns = int(m_columns.size());
    // A statement keeps its values from run to run: the full one, run again and again, is given
    // only the integers and NULLs that changed (most of a row's are its project, file, state).
    const bool full = statement == m_full;
    // Text entries never count as still bound, so this filling makes the first run bind every
    // position.
    if (full && m_fullBound.empty())
        m_fullBound.assign(std::size_t(rows * columns), TQueued{TBoundValue::Kind::Text, 0, 0});
    for (int i = 0; i < rows * columns; ++i) {
        const TQueued &value = m_values[first * columns + i];
        if (full && StillBound(m_fullBound[i], value))
            continue;
        // SQLite numbers parameters from 1, hence i + 1.
        if (Bind(statement, i + 1, value) != SQLITE_OK)
            throw HandleError(m_db, m_handle);
        if (full)
            m_fullBound[i] = value;
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        // The error is read before the reset, as further calls on the handle can replace its
        // message.
        const Error error = HandleError(m_db, m_handle);
        sqlite3_reset(statement);
        return error;
    }
    sqlite3_reset(statement);
    m_lastId = sqlite3_last_insert_rowid(m_handle);
    // The first id is worked out backwards from the last: 50 rows ending at id 150 began at 101.
    // This holds only while a statement's ids are consecutive.
    if (m_written == 0)
        m_firstId = m_lastId - rows + 1;
    m_written += rows;
    return std::nullopt;
}

bool TBulkInsert::StillBound(const TQueued &bound, const TQueued &value)
{
    // A text's bytes move with every statement: texts are always bound again.
    if (value.kind == TBoundValue::Kind::Text || bound.kind != value.kind)
        return false;
    return value.kind == TBoundValue::Kind::Null || bound.integer == value.integer;
}

int TBulkInsert::Bind(sqlite3_stmt *statement, int position, const TQueued &value) const
{
    switch (value.kind) {
    case TBoundValue::Kind::Integer:
        return sqlite3_bind_int64(statement, position, value.integer);
    case TBoundValue::Kind::Text:
        // The bytes stay put until the statement has run: nothing is queued meanwhile.
        return sqlite3_bind_text(statement, position,
                                 value.inPlace ? value.inPlace : m_texts.constData() + value.integer, int(value.size),
                                 SQLITE_STATIC);
    case TBoundValue::Kind::Null:
        break;
    }
    return sqlite3_bind_null(statement, position);
}

// Cuts the range into statements: 120 rows become runs of 50, 50 and 20. The first row that is
// refused on its own ends the writing.
std::optional<Error> TBulkInsert::WriteRows(int first, int end)
{
    for (int at = first; at < end;) {
        const int rows = std::min(kRowsPerStatement, end - at);
        std::optional<Error> error = Run(Statement(rows), at, rows);
        if (error && rows > 1) {
            // Row by row, the rows before the refused one are stored and its own error is raised.
            error.reset();
            // A multi-row INSERT that breaks a constraint is undone as a whole, so starting again
            // at its first row stores nothing twice. If every row passes alone, error stays empty
            // and the next statement follows.
            for (int row = at; row < at + rows && !error; ++row)
                error = Run(Statement(1), row, 1);
        }
        if (error)
            return error;
        at += rows;
    }
    return std::nullopt;
}

void TBulkInsert::Write(int unchecked)
{
    std::optional<Error> error;
    if (unchecked > 0) {
        // The scope closes before the remaining rows are written, so those get the store's checks.
        TUncheckedWrites scope(m_handle);
        error = WriteRows(0, unchecked);
    }
    if (!error)
        error = WriteRows(unchecked, Queued());
    // The queue is emptied after a refused row too, so a later Flush does not write the stored
    // rows again; the rows behind the refused one are dropped.
    m_values.clear();
    m_kept.clear();
    m_texts.resize(0); // keeps its room for the next statement
    if (error)
        throw *error;
}

} // namespace lexifold
