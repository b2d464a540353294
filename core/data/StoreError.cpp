#include "data/StoreError.h"

#include "data/SqlDialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>

namespace lexifold {

namespace {

// By connection name; used from the connections' thread only.
QHash<QString, QString> &StoreNames()
{
    static QHash<QString, QString> names;
    return names;
}

} // namespace

void NameStore(const QSqlDatabase &db, const QString &name)
{
    if (name.isEmpty())
        StoreNames().remove(db.connectionName());
    else
        StoreNames().insert(db.connectionName(), name);
}

QString DatabaseFileName(const QSqlDatabase &db)
{
    const QString name = StoreNames().value(db.connectionName());
    return name.isEmpty() ? DialectOf(db).Location(db) : name;
}

Error StoreError(const QSqlDatabase &db, const QSqlError &error)
{
    // Qt joins the store's text and its own ("... Unable to execute statement"); the store's
    // is the one that says what went wrong.
    QString text = DialectOf(db).Text(error);
    const QString explanation = DialectOf(db).Explanation(error);
    if (!explanation.isEmpty())
        text += QStringLiteral(": ") + explanation;
    return Error(DatabaseFileName(db) + QStringLiteral(": ") + text);
}

} // namespace lexifold
