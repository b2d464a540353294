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

/// Whether a --database value is a PostgreSQL server's address in libpq's URI form
/// ("postgresql://" or "postgres://") rather than a file's path.
bool IsServerAddress(const QString &location);

/// A server's address taken apart for Qt's driver. libpq's own means supply what it leaves
/// out: the user's name, the password (PGPASSWORD, the password file), the default socket.
struct TServerAddress {
    QString host; ///< a name, an IP address, or a socket's folder (a path)
    int port = -1;
    QString user;
    QString database;
    QString options; ///< the other parameters ("sslmode=require;connect_timeout=5")
};

/// Raises an Error naming the address when it is not of libpq's form, or holds a password
/// (which Lexifold never takes where it could be shown or kept).
TServerAddress ParseServerAddress(const QString &uri);

/// The location as messages show it: a server's address without its password.
QString ShownLocation(const QString &location);

/// Whether a failed connection's message says the server wants a password it was not given
/// (or not this one): the window then asks for one.
bool AsksForPassword(const QString &message);

} // namespace lexifold
