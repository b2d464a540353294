#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace lexifold {

/// What a writer that checks its rows itself (TBulkInsert::Checks::Caller) asks of the store
/// before it may.

/// The triggers on `table` (main and temp schemas) that may act on an insert, as name and
/// text: those on an insert and those whose event is not read here; nothing when they cannot be
/// read (then `readable` is false).
struct TInsertTrigger {
    QString name;
    QString sql;
};
QList<TInsertTrigger> InsertTriggers(const QSqlDatabase &db, const QString &table, bool *readable);

/// Takes the write lock for the connection's transaction (by a write to `table` that changes
/// nothing), so no other client writes until the commit; raises the store's text.
void TakeWriteLock(const QSqlDatabase &db, sqlite3 *handle, const QString &table);

} // namespace lexifold
