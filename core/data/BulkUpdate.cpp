/*
 * Sets column values by row id through one prepared UPDATE: the constructor compiles it, Write
 * binds, steps and resets it for each row, and the destructor finalizes it.
 */
#include "data/BulkUpdate.h"

#include "CoreText.h"

#include <sqlite3.h>

namespace lexifold {

TBulkUpdate::TBulkUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_db(db), m_handle(SqliteHandle(db)), m_columns(columns.size())
{
    if (!m_handle)
        throw Error(TCoreText::tr("%1: the store offers no handle for writing rows in bulk").arg(m_db.databaseName()));
    // The join puts "=?, " between names and the template closes the last one: columns a and b
    // give "update t set a=?, b=? where id=?", so the id takes the position after the values.
    m_statement = PrepareOnHandle(m_db, m_handle,
                                  QStringLiteral("update %1 set %2=? where id=?")
                                      .arg(table, columns.join(QStringLiteral("=?, "))));
}

TBulkUpdate::~TBulkUpdate()
{
    sqlite3_finalize(m_statement);
}

void TBulkUpdate::Write(qint64 id, const QList<TBoundValue> &values)
{
    if (values.size() != m_columns)
        throw Error(TCoreText::tr("%1 values for %2 columns").arg(values.size()).arg(m_columns));
    int position = 0;
    for (const TBoundValue &value : values)
        if (BindValue(m_statement, ++position, value) != SQLITE_OK)
            throw HandleError(m_db, m_handle);
    if (sqlite3_bind_int64(m_statement, ++position, id) != SQLITE_OK)
        throw HandleError(m_db, m_handle);
    if (sqlite3_step(m_statement) != SQLITE_DONE) {
        // Built before the reset, because a further call on the handle can replace the message it
        // reads.
        const Error error = HandleError(m_db, m_handle);
        sqlite3_reset(m_statement);
        throw error;
    }
    sqlite3_reset(m_statement);
}

} // namespace lexifold
