#include "data/BulkInsert.h"

#include "CoreText.h"
#include "Error.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace lexifold {

namespace {

// The connection's sqlite3 handle. Debian's Qt SQLite plugin links the system libsqlite3, the
// library this program links too, so the handle is one this program's calls may use.
sqlite3 *HandleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

bool TBulkInsert::Available(const QSqlDatabase &db)
{
    return HandleOf(db) != nullptr;
}

TBulkInsert::TBulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_db(db), m_handle(HandleOf(db)), m_table(table), m_columns(columns)
{
    if (!m_handle)
        throw Error(TCoreText::tr("%1: the store offers no handle for writing rows in bulk").arg(m_db.databaseName()));
    m_values.reserve(kRowsPerStatement * columns.size());
}

TBulkInsert::~TBulkInsert()
{
    sqlite3_finalize(m_full);
    sqlite3_finalize(m_partial);
}

void TBulkInsert::Fail() const
{
    throw Error(m_db.databaseName() + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_handle)));
}

sqlite3_stmt *TBulkInsert::Statement(int rows)
{
    sqlite3_stmt *&statement = rows == kRowsPerStatement ? m_full : m_partial;
    if (statement && (rows == kRowsPerStatement || rows == m_partialRows))
        return statement;
    sqlite3_finalize(statement);
    statement = nullptr;
    const QString row = u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
    const QString sql = QStringLiteral("insert into %1 (%2) values ").arg(m_table, m_columns.join(u", "))
                        + QStringList(rows, row).join(u',');
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK)
        Fail();
    if (rows != kRowsPerStatement)
        m_partialRows = rows;
    return statement;
}

void TBulkInsert::AddInteger(qint64 value)
{
    m_values.append({TValue::Kind::Integer, value, QString()});
}

void TBulkInsert::AddText(const QString &text)
{
    m_values.append({TValue::Kind::Text, 0, text});
}

void TBulkInsert::AddNull()
{
    m_values.append({TValue::Kind::Null, 0, QString()});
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
    const int rows = int(m_values.size() / m_columns.size());
    if (rows > 0)
        Write(rows);
}

void TBulkInsert::Write(int rows)
{
    sqlite3_stmt *statement = Statement(rows);
    int position = 0;
    for (const TValue &value : std::as_const(m_values)) {
        ++position;
        int result = SQLITE_OK;
        switch (value.kind) {
        case TValue::Kind::Integer:
            result = sqlite3_bind_int64(statement, position, value.integer);
            break;
        case TValue::Kind::Text:
            // The texts stay in m_values until the statement has run: no copy is needed.
            result = sqlite3_bind_text16(statement, position, value.text.utf16(), int(value.text.size() * 2),
                                         SQLITE_STATIC);
            break;
        case TValue::Kind::Null:
            result = sqlite3_bind_null(statement, position);
            break;
        }
        if (result != SQLITE_OK)
            Fail();
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        const Error error(m_db.databaseName() + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_handle)));
        sqlite3_reset(statement);
        throw error;
    }
    sqlite3_reset(statement);
    m_values.clear();
    m_lastId = sqlite3_last_insert_rowid(m_handle);
    if (m_written == 0)
        m_firstId = m_lastId - rows + 1;
    m_written += rows;
}

} // namespace lexifold
