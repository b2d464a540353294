/*
 * Picks the engine's dialect by Qt driver name; any name but PostgreSQL's, even an empty one, gets
 * SQLite's.
 */
#include "data/SqlDialect.h"

namespace lexifold {

const TSqlDialect &SqliteDialect();
const TSqlDialect &PostgresDialect();

const TSqlDialect &DialectOfDriver(const QString &driver)
{
    return driver == PostgresDialect().Driver() ? PostgresDialect() : SqliteDialect();
}

const TSqlDialect &DialectOf(const QSqlDatabase &db)
{
    return DialectOfDriver(db.driverName());
}

} // namespace lexifold
