#pragma once

#include <QString>
#include <QStringList>

namespace lexifold {

/// "lexifold.db" in the executable's folder, or in the per-user data folder when the
/// executable's folder is not writable. Needs a QCoreApplication.
QString DefaultDatabasePath();

/// The database named by "--database FILE" (or "--database=FILE") among the arguments, else
/// the default one. Raises an Error when the option has no file.
QString DatabasePathFromArguments(const QStringList &arguments);

} // namespace lexifold
