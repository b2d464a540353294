#include "Error.h"

#include "CoreText.h"
#include "data/SqlDialect.h"
#include "data/StoreError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace lexifold {

namespace {

// SQLite's primary result codes (the low byte of an extended code).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;

void Run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw StoreError(db, query.lastError());
}

QString Quoted(const QString &text)
{
    return u'"' + QString(text).replace(u'"', QLatin1String("\"\"")) + u'"';
}

class TSqliteDialect final : public TSqlDialect {
public:
    QString Driver() const override { return QStringLiteral("QSQLITE"); }

    void Prepare(QSqlDatabase &db, bool readOnly) const override
    {
        Run(db, QStringLiteral("pragma foreign_keys = on"));
        if (!readOnly)
            Run(db, QStringLiteral("pragma journal_mode = wal"));
        // With a write-ahead log this keeps the file consistent and spares an fsync per commit.
        Run(db, QStringLiteral("pragma synchronous = normal"));
    }

    // The fuzzy memory's index needs FTS5 with its trigram tokenizer (SQLite 3.34 on); a SQLite
    // built without it is named plainly instead of failing at the first phrase written.
    void RequireFeatures(QSqlDatabase &db) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("create virtual table temp.TrigramProbe using fts5(x, tokenize='trigram')")))
            throw Error(
                TCoreText::tr("%1: the translation memory needs SQLite's FTS5 module with the trigram tokenizer "
                              "(SQLite 3.34 or later), which the SQLite library in use lacks (%2)")
                    .arg(Location(db), query.lastError().databaseText()));
        Run(db, QStringLiteral("drop table temp.TrigramProbe"));
    }

    QString Spelling(const TEngineSql &statement) const override { return statement.sqlite; }

    // A schema step writes at once, and a file has one writer at a time.
    QStringList SchemaLock() const override { return {}; }

    int StoredVersion(QSqlDatabase &db) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("pragma user_version")) || !query.next())
            throw StoreError(db, query.lastError());
        return query.value(0).toInt();
    }

    QStringList VersionStatements(int version) const override
    {
        return {QStringLiteral("pragma user_version = %1").arg(version)};
    }

    // Rows are stepped through on the file, without a copy.
    void PrepareSelect(QSqlQuery &query) const override { query.setForwardOnly(true); }
    QString InsertGivingId(const QString &insert) const override { return insert; }
    QVariant InsertedId(QSqlQuery &query) const override { return query.lastInsertId(); }
    QString ColumnName(const QString &returned) const override { return returned; }

    TBoundSql MemoryCount(const QString &text, int limit) const override
    {
        return {QStringLiteral("select count(*) from (select 1 from MemoryIndex where MemoryIndex match ? limit ?)"),
                {Quoted(text), limit}};
    }

    // One full-text expression for all alternatives; the index's own ranking (bm25) puts the
    // rows that hold the most and the rarest of the texts first.
    TBoundSql MemoryMatch(const TMemoryMatch &match) const override
    {
        QStringList alternatives;
        for (const QStringList &texts : match.alternatives) {
            QStringList terms;
            for (const QString &text : texts)
                terms << Quoted(text);
            alternatives << (terms.size() == 1 ? terms.first() : u'(' + terms.join(QStringLiteral(" AND ")) + u')');
        }
        return {QStringLiteral("select rowid, SrcWord from MemoryIndex where MemoryIndex match ?"
                               " and length(SrcWord) between ? and ?"
                               " and length(SrcWord) - length(replace(SrcWord, ' ', '')) < ? order by rank limit ?"),
                {alternatives.join(QStringLiteral(" OR ")), match.minLength, match.maxLength, match.maxBlanks,
                 match.limit}};
    }

    // An AUTOINCREMENT table numbers past the largest id it ever held by itself.
    QStringList ContinueIdentity(const QString &) const override { return {}; }

    QString Text(const QSqlError &error) const override
    {
        const QString text = error.databaseText().trimmed();
        return text.isEmpty() ? error.driverText().trimmed() : text;
    }

    QString Explanation(const QSqlError &error) const override
    {
        bool known = false;
        const int code = error.nativeErrorCode().toInt(&known) & 0xff;
        if (known && (code == kSqliteBusy || code == kSqliteLocked))
            return TCoreText::tr("another Lexifold process is writing it; try again when it has finished");
        if (known && code == kSqliteReadOnly)
            return TCoreText::tr("the file or its folder can only be read, so nothing can be changed");
        return QString();
    }

    QString Location(const QSqlDatabase &db) const override
    {
        const QString name = db.databaseName();
        return name.startsWith(QLatin1String("file:")) ? QUrl(name).toLocalFile() : name;
    }
};

} // namespace

const TSqlDialect &SqliteDialect()
{
    static const TSqliteDialect dialect;
    return dialect;
}

} // namespace lexifold
