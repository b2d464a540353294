#include "data/BulkInsert.h"

#include "CoreText.h"
#include "Error.h"

#include <sqlite3.h>

namespace lexifold {

bool TBulkInsert::Available(const QSqlDatabase &db)
{
    return SqliteHandle(db) != nullptr;
}

TBulkInsert::TBulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_db(db), m_handle(SqliteHandle(db)), m_table(table), m_columns(columns)
{
    if (!m_handle)
        throw Error(TCoreText::tr("%1: the store offers no handle for writing rows in bulk").arg(m_db.databaseName()));
    m_values.reserve(kRowsPerStatement * columns.size());
}

TBulkInsert::~TBulkInsert()
{
    sqlite3_finalize(m_full);
    sqlite3_finalize(m_partial);
    sqlite3_finalize(m_single);
}

sqlite3_stmt *TBulkInsert::Statement(int rows)
{
    sqlite3_stmt *&statement = rows == kRowsPerStatement ? m_full : rows == 1 ? m_single : m_partial;
    if (statement && (rows == kRowsPerStatement || rows == 1 || rows == m_partialRows))
        return statement;
    sqlite3_finalize(statement);
    statement = nullptr;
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
    m_values.append(TBoundValue::Integer(value));
}

void TBulkInsert::AddText(const QString &text)
{
    m_values.append(TBoundValue::Text(text));
}

void TBulkInsert::AddNull()
{
    m_values.append(TBoundValue::Null());
}

void TBulkInsert::Add(const TBoundValue &value)
{
    m_values.append(value);
}

void TBulkInsert::EndRow()
{
    const qsizetype columns = m_columns.size();
    if (m_values.size() % columns != 0)
        throw Error(TCoreText::tr("%1: a row of %2 values for %3 columns")
                        .arg(m_table)
                        .arg(m_values.size() % columns)
                        .arg(columns));
    if (m_values.size() == kRowsPerStatement * columns)
        Write(kRowsPerStatement);
}

void TBulkInsert::Flush()
{
    const int rows = Queued();
    if (rows > 0)
        Write(rows);
}

std::optional<Error> TBulkInsert::Run(sqlite3_stmt *statement, int first, int rows)
{
    const int columns = int(m_columns.size());
    for (int i = 0; i < rows * columns; ++i)
        if (BindValue(statement, i + 1, m_values[first * columns + i]) != SQLITE_OK)
            throw HandleError(m_db, m_handle);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        const Error error = HandleError(m_db, m_handle);
        sqlite3_reset(statement);
        return error;
    }
    sqlite3_reset(statement);
    m_lastId = sqlite3_last_insert_rowid(m_handle);
    if (m_written == 0)
        m_firstId = m_lastId - rows + 1;
    m_written += rows;
    return std::nullopt;
}

void TBulkInsert::Write(int rows)
{
    std::optional<Error> error = Run(Statement(rows), 0, rows);
    if (error && rows > 1) {
        // Row by row, the rows before the refused one are stored and its own error is raised.
        error.reset();
        for (int row = 0; row < rows && !error; ++row)
            error = Run(Statement(1), row, 1);
    }
    m_values.clear();
    if (error)
        throw *error;
}

} // namespace lexifold
