#pragma once

#include "Error.h"

class QSqlDatabase;
class QSqlError;

namespace lexifold {

/// The error a failure of the store raises: the database file's name, a colon, a blank and the
/// driver's own text (without Qt's appended "Unable to ..." line); a database that another
/// writer holds locked, or one that can only be read, says so in plain words.
Error StoreError(const QSqlDatabase &db, const QSqlError &error);

/// The store a connection is on as messages name it: the database file, as the user named it
/// (also when it is opened by a "file:" address), or the server's address without a password.
QString DatabaseFileName(const QSqlDatabase &db);

/// Names the store of a connection in messages as the user gave it (a server's address without
/// a password); an empty name leaves it to the engine's own (a file's name).
void NameStore(const QSqlDatabase &db, const QString &name);

} // namespace lexifold
