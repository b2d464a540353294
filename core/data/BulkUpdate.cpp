#include "data/BulkUpdate.h"

#include "CoreText.h"

#include <sqlite3.h>

namespace lexifold {

TBulkUpdate::TBulkUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                         const QString &counter)
    : m_db(db), m_handle(SqliteHandle(db)), m_columns(columns.size()), m_counted(!counter.isEmpty())
{
    if (!m_handle)
        throw Error(TCoreText::tr("%1: the store offers no handle for writing rows in bulk").arg(m_db.databaseName()));
    const QString set = columns.join(QStringLiteral("=?, ")) + QStringLiteral("=?");
    m_statement = PrepareOnHandle(m_db, m_handle,
                                  m_counted ? QStringLiteral("update %1 set %2, %3=%3+1 where id=? and (? < 0 or %3=?)")
                                                  .arg(table, set, counter)
                                            : QStringLiteral("update %1 set %2 where id=?").arg(table, set));
}

TBulkUpdate::~TBulkUpdate()
{
    sqlite3_finalize(m_statement);
}

bool TBulkUpdate::Write(qint64 id, const QList<TBoundValue> &values, qint64 count)
{
    if (values.size() != m_columns)
        throw Error(TCoreText::tr("%1 values for %2 columns").arg(values.size()).arg(m_columns));
    int position = 0;
    for (const TBoundValue &value : values)
        if (BindValue(m_statement, ++position, value) != SQLITE_OK)
            throw HandleError(m_db, m_handle);
    if (sqlite3_bind_int64(m_statement, ++position, id) != SQLITE_OK)
        throw HandleError(m_db, m_handle);
    for (int i = 0; m_counted && i < 2; ++i)
        if (sqlite3_bind_int64(m_statement, ++position, count) != SQLITE_OK)
            throw HandleError(m_db, m_handle);
    if (sqlite3_step(m_statement) != SQLITE_DONE) {
        const Error error = HandleError(m_db, m_handle);
        sqlite3_reset(m_statement);
        throw error;
    }
    sqlite3_reset(m_statement);
    return sqlite3_changes(m_handle) > 0;
}

} // namespace lexifold
