#pragma once

#include "data/BulkInsert.h"

#include <QSqlDatabase>
#include <QString>

namespace lexifold {

/// Who checks a scan's new file rows of `project`: the scan itself where the store allows it (a
/// SQLite connection inside a transaction, no trigger on the file table that may act on an
/// insert). Then the transaction's write lock is taken and the project's row, the rows' one
/// parent, is looked up once; an error names the project (`name`) when another client deleted
/// it. Otherwise the store checks each row.
TBulkInsert::Checks NewFileChecks(const QSqlDatabase &db, qint64 project, const QString &name);

/// Raises the error naming the project (`name`) when its row is gone; for the caller who checks
/// its rows again once it holds the write lock anew (after a commit).
void RequireProject(const QSqlDatabase &db, qint64 project, const QString &name);

} // namespace lexifold
