/*
 * Copies one store's tables into another inside a single transaction on the target. CopyStore
 * first refuses a target that holds projects or memory units, then clears the stored expressions
 * and has CopyTable fill one table after another. A failed statement throws before Commit, so no
 * partial copy is kept.
 */
#include "commands/CopyStore.h"

#include "Error.h"
#include "data/SqlDialect.h"
#include "data/StoreError.h"
#include "data/Transaction.h"
#include "data/datamodule.h"

#include <QSqlError>
#include <QSqlRecord>

namespace lexifold {

namespace {

// The store's tables, each after those its rows refer to.
const QStringList &Tables()
{
    static const QStringList tables = {QStringLiteral("RegExpr"),   QStringLiteral("ProductsList"),
                                       QStringLiteral("Search"),    QStringLiteral("FileName"),
                                       QStringLiteral("WordsList"), QStringLiteral("TranslationMemory")};
    return tables;
}

qint64 RowCount(TDM &dm, const QString &table)
{
    QSqlQuery query = dm.Select(QStringLiteral("select count(*) from ") + table);
    return query.next() ? query.value(0).toLongLong() : 0;
}

qint64 CopyTable(TDM &from, TDM &to, const QString &table)
{
    // The source's columns, id included, decide what is inserted, so the target's table needs a
    // column of each name.
    QSqlQuery rows = from.Select(QStringLiteral("select * from %1 order by id").arg(table));
    const QSqlRecord record = rows.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QSqlQuery insert(to.Conn);
    // Columns id and Name give "(id, Name) values (?, ?)"; values are bound by position, in the
    // same order.
    if (!insert.prepare(
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, columns.join(u", "), QStringList(columns.size(), QStringLiteral("?")).join(u", "))))
        throw StoreError(to.Conn, insert.lastError());
    qint64 copied = 0;
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, rows.value(i));
        if (!insert.exec())
            throw StoreError(to.Conn, insert.lastError());
        ++copied;
    }
    // next() also returns false when a read fails, so without this test a broken read would pass
    // for a complete, shorter table.
    if (rows.lastError().isValid())
        throw StoreError(from.Conn, rows.lastError());
    // Run after the last row, since the rows brought their own ids instead of taking new ones from
    // the target.
    for (const QString &sql : DialectOf(to.Conn).ContinueIdentity(table))
        to.Select(sql);
    return copied;
}

} // namespace

QList<TCopiedTable> CopyStore(TDM &from, TDM &to)
{
    for (const char *table : {"ProductsList", "TranslationMemory"})
        if (RowCount(to, QLatin1String(table)) > 0)
            throw Error(QStringLiteral("%1 already holds projects or memory units: a store is copied into an empty "
                                       "one only")
                            .arg(DatabaseFileName(to.Conn)));
    Transaction transaction(to, Transaction::OnError::RollBack);
    // Clears ids the copied expressions may reuse; being inside the transaction, the deletion is
    // undone if a later table fails.
    to.RunCommand(QStringLiteral("delete from RegExpr"));
    QList<TCopiedTable> copied;
    for (const QString &table : Tables())
        copied.append({table, CopyTable(from, to, table)});
    transaction.Commit();
    return copied;
}

} // namespace lexifold
