#include "data/StoreError.h"

#include "data/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace lexifold {

QString DatabaseFileName(const QSqlDatabase &db)
{
    return DialectOf(db).Location(db);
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
