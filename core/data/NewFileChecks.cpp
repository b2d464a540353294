/*
 * Settles whether the scan or the store checks new file rows, and looks up the project they belong
 * to. The scan gets the task only after the connection, the triggers, the write lock and the
 * project's row have been gone through in that order.
 */
#include "data/NewFileChecks.h"

#include "CoreText.h"
#include "Error.h"
#include "data/CallerChecks.h"
#include "data/StoreError.h"

#include <sqlite3.h>

namespace lexifold {

TBulkInsert::Checks NewFileChecks(const QSqlDatabase &db, qint64 project, const QString &name)
{
    sqlite3 *handle = SqliteHandle(db);
    // A nonzero autocommit means no transaction is open, so no lock could last until the rows are
    // committed.
    if (!handle || sqlite3_get_autocommit(handle) != 0)
        return TBulkInsert::Checks::Store;
    bool readable = false;
    if (!InsertTriggers(db, QStringLiteral("FileName"), &readable).isEmpty() || !readable)
        return TBulkInsert::Checks::Store;
    // The lock comes before the lookup: otherwise another client could delete the project between
    // the two.
    TakeWriteLock(db, handle, QStringLiteral("FileName"));
    RequireProject(db, project, name);
    return TBulkInsert::Checks::Caller;
}

void RequireProject(const QSqlDatabase &db, qint64 project, const QString &name)
{
    THandleSelect select(db, SqliteHandle(db), QStringLiteral("select id from ProductsList where id = ?"));
    select.Run(project);
    bool there = false;
    while (select.Next()) // to its end, so the select holds nothing open
        there = true;
    if (!there)
        throw Error(DatabaseFileName(db) + QStringLiteral(": ")
                    + TCoreText::tr("FOREIGN KEY constraint failed: the project %1 is gone (another client deleted it "
                                    "meanwhile); no file was stored")
                          .arg(name));
}

} // namespace lexifold
