#pragma once

#include <QSqlDatabase>

namespace lexifold {

/// The schema version this build writes; stored in the file's user_version.
int CurrentSchemaVersion();

/// Creates the tables and the view in a new file, or upgrades an older file in place,
/// keeping every row. Raises an Error with the driver's text when the file is no database
/// or is newer than this build. A target version below the current one stops there (used to
/// make files as older builds wrote them).
void EnsureSchema(QSqlDatabase &db, int targetVersion = -1);

} // namespace lexifold
