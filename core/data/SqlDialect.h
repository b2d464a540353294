#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

namespace lexifold {

/// A statement spelled for each engine the store runs on. One text serves both (PostgreSQL
/// takes SQLite's self-numbering id column as its identity column); an empty text is a
/// statement that engine has no need of.
struct TEngineSql {
    TEngineSql(const char *both) : sqlite(QString::fromUtf8(both)), postgres(sqlite) {}
    TEngineSql(const QString &both) : sqlite(both), postgres(both) {}
    TEngineSql(QString sqliteText, QString postgresText)
        : sqlite(std::move(sqliteText)), postgres(std::move(postgresText))
    {}
    QString sqlite;
    QString postgres;
};

/// A statement with the values it binds by position.
struct TBoundSql {
    QString sql;
    QVariantList values;
};

/// Which rows of the fuzzy memory's index to read: those that hold every text of one of
/// `alternatives` (each three or more characters) as a substring in any letter case, of
/// `minLength` to `maxLength` characters and fewer than `maxBlanks` blanks; at most `limit`.
struct TMemoryMatch {
    QList<QStringList> alternatives;
    QString source;
    int minLength = 0;
    int maxLength = 0;
    qint64 maxBlanks = 0;
    int limit = 0;
};

/// What differs between the engines the store runs on (a SQLite file, a PostgreSQL server):
/// the one place that knows; the data module, the schema steps and the commands ask it.
class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;

    /// Qt's driver for the engine.
    virtual QString Driver() const = 0;
    /// Settings of a connection just opened (the file's journal, its foreign keys).
    virtual void Prepare(QSqlDatabase &db, bool readOnly) const = 0;
    /// Raises an Error when the engine lacks what the schema needs (the memory's index).
    virtual void RequireFeatures(QSqlDatabase &db) const = 0;
    /// A schema statement as this engine spells it (empty: none).
    virtual QString Spelling(const TEngineSql &statement) const = 0;
    /// Statements at the start of a schema step's transaction that keep other clients from
    /// taking steps meanwhile.
    virtual QStringList SchemaLock() const = 0;
    /// The number of the last schema step the store has taken.
    virtual int StoredVersion(QSqlDatabase &db) const = 0;
    /// The statements that record that the store has taken schema step `version`.
    virtual QStringList VersionStatements(int version) const = 0;

    /// Readies a query of a command's own, which other statements may run beside while its
    /// rows are read.
    virtual void PrepareSelect(QSqlQuery &query) const = 0;
    /// An insert made to give the id of the row it adds, and that id once it has run.
    virtual QString InsertGivingId(const QString &insert) const = 0;
    virtual QVariant InsertedId(QSqlQuery &query) const = 0;
    /// A column name as the schema spells it, for a name as the engine returned it.
    virtual QString ColumnName(const QString &returned) const = 0;

    /// How many rows of the fuzzy memory's index hold `text` (three or more characters) as a
    /// substring in any letter case, counted up to `limit`: one row, one column.
    virtual TBoundSql MemoryCount(const QString &text, int limit) const = 0;
    /// The fuzzy memory's candidates: the MemoryIndex rowids (a phrase's id, or an imported
    /// unit's id negated) and source texts, as columns rowid and SrcWord, of the rows that
    /// match (TMemoryMatch), those most alike to its source first as the engine ranks them.
    virtual TBoundSql MemoryMatch(const TMemoryMatch &match) const = 0;

    /// After rows were written with ids of their own: the statements that let the table number
    /// its next rows past them.
    virtual QStringList ContinueIdentity(const QString &table) const = 0;

    /// The engine's own text of an error, without Qt's "Unable to ..." or the engine's codes.
    virtual QString Text(const QSqlError &error) const = 0;
    /// Plain words the error's code calls for beside the engine's text ("another process is
    /// writing it ..."), empty when there are none.
    virtual QString Explanation(const QSqlError &error) const = 0;
    /// The store as messages name it: the file's name, or the server's address (never a
    /// password).
    virtual QString Location(const QSqlDatabase &db) const = 0;
};

/// The dialect of the engine a connection is on.
const TSqlDialect &DialectOf(const QSqlDatabase &db);
/// The dialect of the engine Qt's driver (QSQLITE or QPSQL) is for.
const TSqlDialect &DialectOfDriver(const QString &driver);

} // namespace lexifold
