#pragma once

#include <QSqlDatabase>

namespace lexifold {

/// The schema version this build writes; stored in the store (a file's user_version).
int CurrentSchemaVersion();

/// Creates the tables and the view in a new file, or upgrades an older file in place,
/// keeping every row. Raises an Error with the driver's text when the file is no database
/// or is newer than this build. A target version below the current one stops there (used to
/// make files as older builds wrote them).
void EnsureSchema(QSqlDatabase &db, int targetVersion = -1);

/// A table's or column's name as the schema spells it, for the name in any letter case (the
/// server gives names back in lower case); an unknown name as it is.
QString SchemaSpelling(const QString &name);

} // namespace lexifold
