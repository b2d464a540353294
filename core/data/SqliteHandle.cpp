/*
 * Runs statements straight on the sqlite3 handle beneath a Qt connection, so they take part in
 * that connection's transaction. A select is prepared once, then goes through Run and Next until
 * Next gives false; its columns are read only while Next has just given true. Failures there
 * become store errors built from the handle's last message. The journal guard works on the same
 * handle.
 */
#include "data/SqliteHandle.h"

#include "data/StoreError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace lexifold {

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    // Debian's Qt SQLite plugin links the system libsqlite3, the library this program links
    // too, so the handle is one this program's calls may use.
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The variant carries the pointer's type by name, so another driver's handle gives null here
    // instead of a wrong cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

int BindValue(sqlite3_stmt *statement, int position, const TBoundValue &value)
{
    switch (value.kind) {
    case TBoundValue::Kind::Integer:
        return sqlite3_bind_int64(statement, position, value.integer);
    case TBoundValue::Kind::Text:
        // A null text has no characters to point at; the empty one stands for it.
        return sqlite3_bind_text(statement, position, value.text.isNull() ? "" : value.text.constData(),
                                 int(value.text.size()), SQLITE_STATIC);
    case TBoundValue::Kind::Null:
        break;
    }
    return sqlite3_bind_null(statement, position);
}

sqlite3_stmt *PrepareOnHandle(const QSqlDatabase &db, sqlite3 *handle, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK)
        throw HandleError(db, handle);
    return statement;
}

Error HandleError(const QSqlDatabase &db, sqlite3 *handle)
{
    // Message and code are the handle's latest, so no other call on it may come between the
    // failure and this. The SQLite dialect takes the code's low byte: 261 & 0xff is 5, busy.
    return StoreError(db, QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError,
                                    QString::number(sqlite3_extended_errcode(handle))));
}

} // namespace lexifold

namespace lexifold {

TStatementJournalInMemory::TStatementJournalInMemory(const QSqlDatabase &db)
{
    sqlite3 *handle = SqliteHandle(db);
    if (handle && sqlite3_get_autocommit(handle) != 0
        && sqlite3_exec(handle, "pragma temp_store = memory", nullptr, nullptr, nullptr) == SQLITE_OK)
        m_handle = handle;
}

TStatementJournalInMemory::~TStatementJournalInMemory()
{
    // A failure leaves only the journals of later statements in memory; nothing is lost.
    if (m_handle && sqlite3_get_autocommit(m_handle) != 0)
        sqlite3_exec(m_handle, "pragma temp_store = default", nullptr, nullptr, nullptr);
}

} // namespace lexifold

namespace lexifold {

THandleSelect::THandleSelect(const QSqlDatabase &db, sqlite3 *handle, const QString &sql)
    : m_db(db), m_handle(handle), m_statement(PrepareOnHandle(db, handle, sql))
{}

THandleSelect::~THandleSelect()
{
    sqlite3_finalize(m_statement);
}

void THandleSelect::Run(qint64 value)
{
    // SQLite refuses to bind on a statement still mid-run, so the reset comes first. Its result
    // only repeats a failure of the last step, which Next has already raised.
    sqlite3_reset(m_statement);
    if (sqlite3_bind_int64(m_statement, 1, value) != SQLITE_OK)
        throw HandleError(m_db, m_handle);
}

bool THandleSelect::Next()
{
    // A step after the last row would start the select over with the same value.
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        throw HandleError(m_db, m_handle);
    return false;
}

qint64 THandleSelect::Integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView THandleSelect::Utf8(int column) const
{
    // The text is fetched before its length, since fetching may convert the value and change its
    // byte count.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_statement, column) : 0);
}

QString THandleSelect::Text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

} // namespace lexifold
