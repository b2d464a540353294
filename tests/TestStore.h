#pragma once

// The engine a store test runs on. The tests that touch the store name their database as a
// file path; under LEXIFOLD_TEST_STORE=postgresql (CTest registers each such program a second
// time so) the same path names a store of its own on the test program's throwaway cluster, so
// every test runs unchanged on both engines. Each store is a schema of one database, made
// empty at its first use (a schema costs a fraction of a database), reached through the
// address's search_path.

#include "PgCluster.h"
#include "data/DatabaseLocation.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace lexifold::test {

inline bool OnPostgres()
{
    return qEnvironmentVariable("LEXIFOLD_TEST_STORE") == QLatin1String("postgresql");
}

/// What to give --database or TDM::Connect for the store a test names by its file path.
inline QString StoreLocation(const QString &filePath)
{
    if (!OnPostgres() || IsServerAddress(filePath))
        return filePath;
    TPgCluster &cluster = TPgCluster::Shared();
    static const QString database = [&cluster] {
        cluster.CreateDatabase(QStringLiteral("stores"));
        const QString name = TPgCluster::DatabaseName(QStringLiteral("stores"));
        // Where every store's schema finds it, as a team's database has it in public.
        cluster.Sql(QStringLiteral("create extension pg_trgm schema public"), name);
        // The tests' own queries join texts with SQLite's group_concat.
        cluster.Sql(QStringLiteral(
                        "create function public.group_concat_step(joined text, value text, separator text) returns "
                        "text language sql immutable as $$ select case when value is null then joined when joined is "
                        "null then value else joined || separator || value end $$"),
                    name);
        cluster.Sql(QStringLiteral(
                        "create function public.group_concat_step(joined text, value text) returns text "
                        "language sql immutable as $$ select public.group_concat_step(joined, value, ',') $$"),
                    name);
        cluster.Sql(QStringLiteral(
                        "create aggregate public.group_concat(text, text) (sfunc = public.group_concat_step, "
                        "stype = text)"),
                    name);
        cluster.Sql(QStringLiteral(
                        "create aggregate public.group_concat(text) (sfunc = public.group_concat_step, stype = text)"),
                    name);
        return name;
    }();
    static QHash<QString, QString> made;
    auto it = made.find(filePath);
    if (it == made.end()) {
        const QString schema = TPgCluster::DatabaseName(filePath);
        cluster.Sql(QStringLiteral("create schema %1").arg(schema), database);
        it = made.insert(filePath, cluster.Uri(database) + QStringLiteral("&options=-csearch_path%3D") + schema
                                       + QStringLiteral(",public"));
    }
    return it.value();
}

/// A connection of the test's own to a store by its location (a file's path or a server's
/// address), not yet opened, for writing a store as an older build left it or as another
/// program does.
inline QSqlDatabase AddDatabase(const QString &location, const QString &connection)
{
    if (!IsServerAddress(location)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(location);
        return db;
    }
    const TServerAddress address = ParseServerAddress(location);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setUserName(address.user);
    db.setDatabaseName(address.database);
    db.setConnectOptions(address.options);
    return db;
}

/// A trigger that refuses to write a row of `table` (on "insert" or "update") where the
/// condition (over `new`) holds, with `message` as the store's text; on either engine.
inline void AddRefusingTrigger(QSqlDatabase db, const QString &name, const QString &event, const QString &table,
                               const QString &condition, const QString &message)
{
    QStringList statements;
    if (db.driverName() == QLatin1String("QPSQL")) {
        statements << QStringLiteral("create function %1() returns trigger language plpgsql as $$ begin if %2 then "
                                     "raise exception '%3'; end if; return new; end $$")
                          .arg(name, condition, message)
                   << QStringLiteral("create trigger %1 before %2 on %3 for each row execute function %1()")
                          .arg(name, event, table);
    } else {
        statements << QStringLiteral("create trigger %1 before %2 on %3 when %4 begin select raise(abort, '%5'); end")
                          .arg(name, event, table, condition, message);
    }
    for (const QString &sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("cannot add the trigger %s: %s", qPrintable(name), qPrintable(query.lastError().text()));
    }
}

} // namespace lexifold::test

/// In initTestCase of a store test: on PostgreSQL, skips the program where the server's
/// packages are missing and fails it where the cluster did not start.
#define LEXIFOLD_REQUIRE_STORE() \
    do { \
        if (::lexifold::test::OnPostgres()) \
            LEXIFOLD_REQUIRE_PG_CLUSTER(); \
    } while (false)

/// For a test of the file store's own behaviour (a file's permissions, its journal, its bytes).
#define LEXIFOLD_SQLITE_ONLY(why) \
    do { \
        if (::lexifold::test::OnPostgres()) \
            QSKIP("a property of the SQLite file, not of the store: " why); \
    } while (false)
