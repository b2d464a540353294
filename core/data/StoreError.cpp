#include "data/StoreError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>

namespace lexifold {

namespace {

// SQLite's primary result codes (the low byte of an extended code).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;

} // namespace

QString DatabaseFileName(const QSqlDatabase &db)
{
    const QString name = db.databaseName();
    return name.startsWith(QLatin1String("file:")) ? QUrl(name).toLocalFile() : name;
}

Error StoreError(const QSqlDatabase &db, const QSqlError &error)
{
    // Qt joins the store's text and its own ("... Unable to execute statement"); the store's
    // is the one that says what went wrong.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known) & 0xff;
    if (known && (code == kSqliteBusy || code == kSqliteLocked))
        text += QStringLiteral(": another Lexifold process is writing it; try again when it has finished");
    else if (known && code == kSqliteReadOnly)
        text += QStringLiteral(": the file or its folder can only be read, so nothing can be changed");
    return Error(DatabaseFileName(db) + QStringLiteral(": ") + text);
}

} // namespace lexifold
