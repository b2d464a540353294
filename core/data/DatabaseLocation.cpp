#include "data/DatabaseLocation.h"

#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lexifold {

QString DefaultDatabasePath()
{
    const QString fileName = QStringLiteral("lexifold.db");
    const QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo(beside).isWritable())
        return QDir(beside).filePath(fileName);
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(userFolder);
    return QDir(userFolder).filePath(fileName);
}

QString DatabasePathFromArguments(const QStringList &arguments)
{
    const QString option = QStringLiteral("--database");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == option) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                throw Error(QStringLiteral("--database needs a file name"));
            return arguments[i + 1];
        }
        if (argument.startsWith(option + u'='))
            return argument.mid(option.size() + 1);
    }
    return DefaultDatabasePath();
}

} // namespace lexifold
