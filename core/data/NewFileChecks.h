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

} // namespace lexifold
