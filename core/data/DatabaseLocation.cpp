/*
 * Decides where the dictionary store is: a file, by default or from the command line, or a
 * PostgreSQL server given as a URI. ParseServerAddress splits such a URI into the parts a
 * connection needs and refuses passwords, while ShownLocation strips them from whatever goes into
 * a message, including the parser's own errors.
 */
#include "data/DatabaseLocation.h"

#include "CoreText.h"
#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace lexifold {

QString DefaultDatabasePath()
{
    const QString fileName = QStringLiteral("lexifold.db");
    const QString beside = QCoreApplication::applicationDirPath();
    // Tested on each call, so the path moves to the user's folder once the program's folder stops
    // being writable.
    if (QFileInfo(beside).isWritable())
        return QDir(beside).filePath(fileName);
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // QStandardPaths only names the folder, which may not exist yet.
    QDir().mkpath(userFolder);
    return QDir(userFolder).filePath(fileName);
}

QString DatabasePathFromArguments(const QStringList &arguments)
{
    const QString option = QStringLiteral("--database");
    // Starts at 1 because the first argument is the program itself. The first matching option
    // wins.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == option) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                throw Error(TCoreText::tr("--database needs a file name"));
            return arguments[i + 1];
        }
        if (argument.startsWith(option + u'='))
            return argument.mid(option.size() + 1);
    }
    return DefaultDatabasePath();
}

bool IsServerAddress(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

TServerAddress ParseServerAddress(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    // Always throws, so the code after a call to it runs only for an address that passed the
    // check.
    const auto fail = [&uri](const QString &why) {
        throw Error(TCoreText::tr("%1: %2 (a server's address reads postgresql://USER@HOST:PORT/DATABASE, or "
                                  "postgresql://USER@/DATABASE?host=/socket/folder)")
                        .arg(ShownLocation(uri), why));
    };
    if (!url.isValid())
        fail(TCoreText::tr("not a valid address"));
    TServerAddress address;
    address.host = url.host();
    // Gives -1 when the address names no port.
    address.port = url.port();
    address.user = url.userName();
    if (!url.password().isEmpty())
        fail(TCoreText::tr("a password does not belong in the address; PGPASSWORD or the password file "
                           "(~/.pgpass) give it"));
    // Drops the slash before the name: "/words" becomes "words".
    address.database = url.path().mid(1);
    if (address.database.isEmpty() || address.database.contains(u'/'))
        fail(TCoreText::tr("the address names no database"));
    QStringList options;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            address.host = value;
        else if (key == QLatin1String("port"))
            address.port = value.toInt();
        else if (key == QLatin1String("user"))
            address.user = value;
        else if (key == QLatin1String("dbname"))
            address.database = value;
        else if (key == QLatin1String("password"))
            fail(TCoreText::tr("a password does not belong in the address; PGPASSWORD or the password file "
                               "(~/.pgpass) give it"));
        else if (value.contains(u';') || value.contains(u' ') || key.contains(u'='))
            fail(TCoreText::tr("the parameter %1 holds a character the driver cannot pass").arg(key));
        else
            options << key + u'=' + value;
    }
    // The semicolon separates the options, which is why a value holding one is refused above.
    address.options = options.join(u';');
    return address;
}

QString ShownLocation(const QString &location)
{
    if (!IsServerAddress(location))
        return location;
    QUrl url(location);
    QUrlQuery query(url);
    // A password can stand in the query as well as before the host; RemovePassword below covers
    // only the latter.
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString(QUrl::RemovePassword);
}

bool AsksForPassword(const QString &message)
{
    return message.contains(QLatin1String("no password supplied"))
           || message.contains(QLatin1String("password authentication failed"));
}

} // namespace lexifold
