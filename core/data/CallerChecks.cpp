/*
 * Finds the triggers that could fire on an insert into a table, and takes SQLite's write lock
 * ahead of the real writes. A trigger list read once the lock is held cannot be changed by another
 * client before the transaction ends.
 */
#include "data/CallerChecks.h"

#include "data/SqliteHandle.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

namespace lexifold {

namespace {

// The event a trigger's text fires on ("insert", "update", "delete"), empty when the text is
// not read here.
QString TriggerEvent(const QString &sql)
{
    // Allows an optional schema prefix and names that are bare or in double quotes, brackets or
    // backquotes: create trigger main."a b" after insert on t captures "insert".
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^\s*create\s+(?:temp\s+|temporary\s+)?trigger\s+(?:if\s+not\s+exists\s+)?)"
            R"((?:(?:"(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`|\w+)\s*\.\s*)?(?:"(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`|\w+)\s+)"
            R"((?:before\s+|after\s+|instead\s+of\s+)?(insert|update|delete)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(sql).captured(1).toLower();
}

} // namespace

QList<TInsertTrigger> InsertTriggers(const QSqlDatabase &db, const QString &table, bool *readable)
{
    QSqlQuery triggers(db);
    triggers.prepare(QStringLiteral(
        "select name, sql from sqlite_schema where type = 'trigger' and lower(tbl_name) = lower(?) union all "
        "select name, sql from sqlite_temp_schema where type = 'trigger' and lower(tbl_name) = lower(?)"));
    triggers.addBindValue(table);
    triggers.addBindValue(table);
    *readable = triggers.exec();
    // After a failed exec, next() returns false, so the list stays empty.
    QList<TInsertTrigger> found;
    while (triggers.next()) {
        const QString sql = triggers.value(1).toString();
        const QString event = TriggerEvent(sql);
        if (event != QLatin1String("update") && event != QLatin1String("delete"))
            found.append({triggers.value(0).toString(), sql});
    }
    return found;
}

void TakeWriteLock(const QSqlDatabase &db, sqlite3 *handle, const QString &table)
{
    if (sqlite3_txn_state(handle, "main") == SQLITE_TXN_WRITE)
        return;
    // The condition matches no row, yet running the DELETE opens a write transaction. Outside a
    // transaction the lock would end with this statement.
    const QByteArray sql = QStringLiteral("delete from %1 where 0").arg(table).toUtf8();
    if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw HandleError(db, handle);
}

} // namespace lexifold
