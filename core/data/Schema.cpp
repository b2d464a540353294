#include "data/Schema.h"

#include "CoreText.h"
#include "Error.h"
#include "data/SqlDialect.h"
#include "data/StoreError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace lexifold {

namespace {

// The characters a blank text consists of (blanks and control characters), as an SQL
// expression for trim(), in SQLite's spelling and in PostgreSQL's.
QString BlankCharacters()
{
    QStringList codes;
    for (int c = 1; c <= 32; ++c)
        codes << QString::number(c);
    return QStringLiteral("char(") + codes.join(u',') + u')';
}

QString ServerBlankCharacters()
{
    QStringList codes;
    for (int c = 1; c <= 32; ++c)
        codes << QStringLiteral("chr(%1)").arg(c);
    return codes.join(QStringLiteral(" || "));
}

// Each step takes the store from version (index) to version (index + 1), on either engine.
// Steps are never edited once released: a change of the schema is a new step at the end.
// Where PostgreSQL spells a statement otherwise, its spelling stands beside SQLite's.
const QList<QList<TEngineSql>> &Migrations()
{
    static const QList<QList<TEngineSql>> steps = {
        // 1: the five tables and the phrase view. Dependent rows go with their project or file.
        {
            "create table RegExpr (id integer primary key autoincrement, RegExprName text,"
            " RegExpr text, Description text)",
            "create table ProductsList (id integer primary key autoincrement, ProductName text,"
            " Description text, CopyRight text, SrcPath text, DstPath text, ReplaceWord text,"
            " ForWord text, RegExprID integer)",
            "create table Search (id integer primary key autoincrement,"
            " ProductID integer references ProductsList(id) on delete cascade, FileExt text)",
            "create table FileName (id integer primary key autoincrement,"
            " ProductID integer references ProductsList(id) on delete cascade,"
            " FileName text, FilePath text)",
            "create table WordsList (id integer primary key autoincrement,"
            " ProductID integer references ProductsList(id) on delete cascade,"
            " FileNameID integer references FileName(id) on delete cascade,"
            " Token text, SrcWord text, DstWord text)",
            "create index SearchByProduct on Search(ProductID)",
            "create index FileNameByProduct on FileName(ProductID)",
            "create index WordsListByFile on WordsList(FileNameID, ProductID)",
            "create index WordsListByProduct on WordsList(ProductID)",
            "create view vwWordsList as select w.id as id, w.ProductID as ProductID,"
            " w.FileNameID as FileNameID, w.Token as Token, w.SrcWord as SrcWord,"
            " w.DstWord as DstWord, f.FileName as FileName"
            " from WordsList w left join FileName f on f.id = w.FileNameID",
        },
        // 2: the legacy code page of a project's scripts (empty: windows-1252).
        {
            "alter table ProductsList add column Encoding text",
        },
        // 3: a library of stored expressions for the common script formats: group 1 is the token,
        // group 2 the phrase. A phrase may hold escaped quotes, matched by an inner group 3.
        {
            R"sql(insert into RegExpr (RegExprName, RegExpr, Description) values
 ('PHP array, single quotes',
  '\$\w+\[\s*''([^''\\]*)''\s*\]\s*=\s*''(([^''\\]|\\.)*)''\s*;',
  'PHP language arrays such as $lang[''key''] = ''text''; the text may hold \'' and \\.'),
 ('PHP array, double quotes',
  '\$\w+\[\s*"([^"\\]*)"\s*\]\s*=\s*"(([^"\\]|\\.)*)"\s*;',
  'PHP language arrays such as $lang["key"] = "text"; the text may hold \" and \\.'),
 ('PHP define',
  'define\s*\(\s*''([^''\\]*)''\s*,\s*''(([^''\\]|\\.)*)''\s*\)\s*;',
  'PHP constants such as define(''KEY'', ''text''); the text may hold \'' and \\.'),
 ('Key=value lines (.properties, .ini)',
  '(?m)^[ \t]*([\w.\-]+)[ \t]*[=:][ \t]*([^\r\n]*)',
  'One entry per line, key = value or key: value, as in .properties and .ini files; comment lines and [sections] are skipped.'),
 ('JSON or JavaScript strings',
  '"([^"\\]*)"\s*:\s*"(([^"\\]|\\.)*)"',
  'Message catalogs such as { "key": "text" } in .json and .js files; the text may hold \" and \\.'))sql",
        },
        // 4: where each phrase's translation stands, its source before a change, whether it is
        // obsolete, and each project's target language. A stored translation that is not blank and
        // differs from its source counts as translated; every other row as untranslated.
        {
            "alter table WordsList add column State integer not null default 0",
            "alter table WordsList add column Obsolete integer not null default 0",
            "alter table WordsList add column PrevSrcWord text",
            "alter table ProductsList add column Language text",
            {"update WordsList set State = 2 where DstWord is not SrcWord and trim(DstWord, " + BlankCharacters()
                 + ") <> ''",
             "update WordsList set State = 2 where DstWord is distinct from SrcWord and btrim(DstWord, "
                 + ServerBlankCharacters() + ") <> ''"},
            "drop view vwWordsList",
            "create view vwWordsList as select w.id as id, w.ProductID as ProductID,"
            " w.FileNameID as FileNameID, w.Token as Token, w.SrcWord as SrcWord,"
            " w.DstWord as DstWord, f.FileName as FileName, w.State as State,"
            " w.Obsolete as Obsolete, w.PrevSrcWord as PrevSrcWord"
            " from WordsList w left join FileName f on f.id = w.FileNameID",
        },
        // 5: translation units imported from other tools' memories (TMX): suggestions draw on
        // them beside the translated phrases of the projects.
        {
            "create table TranslationMemory (id integer primary key autoincrement, SrcLang text,"
            " DstLang text, SrcWord text not null, DstWord text not null, Origin text)",
        },
        // 6: how each stored expression's strings escape text ("none" when empty): the library's
        // expressions get the rule of their format.
        {
            "alter table RegExpr add column Escaping text default 'none'",
            R"sql(update RegExpr set Escaping = case RegExprName
 when 'PHP array, single quotes' then 'backslash:''\'
 when 'PHP define' then 'backslash:''\'
 when 'PHP array, double quotes' then 'backslash:"\$'
 when 'Key=value lines (.properties, .ini)' then 'properties'
 when 'JSON or JavaScript strings' then 'json'
 else 'none' end)sql",
        },
        // 7: the fuzzy memory's candidate index: the source texts of translated, live phrases
        // (rowid = phrase id) and of imported memory units (rowid = -unit id), cut into
        // trigrams; triggers keep it in step with every write, so no command rebuilds it. On
        // PostgreSQL a view over both tables with pg_trgm indexes on their source texts.
        {
            {"create virtual table MemoryIndex using fts5(SrcWord, tokenize='trigram')",
             "create extension if not exists pg_trgm"},
            {"create virtual table MemoryVocabulary using fts5vocab(MemoryIndex, 'row')",
             "create view MemoryIndex as select id as rowid, SrcWord from WordsList where State = 2 and Obsolete = 0"
             " union all select -id, SrcWord from TranslationMemory"},
            {"insert into MemoryIndex(rowid, SrcWord) select id, SrcWord from WordsList where State = 2 and Obsolete = "
             "0",
             "create index WordsListMemory on WordsList using gin (SrcWord gin_trgm_ops)"
             " where State = 2 and Obsolete = 0"},
            {"insert into MemoryIndex(rowid, SrcWord) select -id, SrcWord from TranslationMemory",
             "create index TranslationMemoryTrigrams on TranslationMemory using gin (SrcWord gin_trgm_ops)"},
            {"create trigger MemoryIndexPhraseInsert after insert on WordsList when new.State = 2 and new.Obsolete = 0 "
             "begin"
             " insert into MemoryIndex(rowid, SrcWord) values (new.id, new.SrcWord); end",
             ""},
            {"create trigger MemoryIndexPhraseUpdate after update of State, Obsolete, SrcWord on WordsList"
             " when (old.State = 2 and old.Obsolete = 0) or (new.State = 2 and new.Obsolete = 0) begin"
             " delete from MemoryIndex where rowid = old.id;"
             " insert into MemoryIndex(rowid, SrcWord) select new.id, new.SrcWord where new.State = 2 and new.Obsolete "
             "= 0; end",
             ""},
            {"create trigger MemoryIndexPhraseDelete after delete on WordsList when old.State = 2 and old.Obsolete = 0 "
             "begin"
             " delete from MemoryIndex where rowid = old.id; end",
             ""},
            {"create trigger MemoryIndexUnitInsert after insert on TranslationMemory begin"
             " insert into MemoryIndex(rowid, SrcWord) values (-new.id, new.SrcWord); end",
             ""},
            {"create trigger MemoryIndexUnitDelete after delete on TranslationMemory begin"
             " delete from MemoryIndex where rowid = -old.id; end",
             ""},
        },
        // 8: the library's key=value expression takes a continued line whole (a value whose line
        // ends in an odd number of backslashes goes on in the next), where the row is as step 3
        // stored it; and an expression for PHP arrays whose keys and texts use either quotes.
        {
            R"sql(update RegExpr set
 RegExpr = '(?m)^[ \t]*([\w.\-]+)[ \t]*[=:][ \t]*((?:[^\r\n\\]|\\(?:\r\n|.|\Z))*)',
 Description = 'One entry per line, key = value or key: value, as in .properties and .ini files; a line that ends in a backslash goes on in the next, and the value takes both; comment lines and [sections] are skipped.'
 where RegExprName = 'Key=value lines (.properties, .ini)'
 and RegExpr = '(?m)^[ \t]*([\w.\-]+)[ \t]*[=:][ \t]*([^\r\n]*)'
 and Description = 'One entry per line, key = value or key: value, as in .properties and .ini files; comment lines and [sections] are skipped.')sql",
            R"sql(insert into RegExpr (RegExprName, RegExpr, Description, Escaping) values
 ('PHP array, either quotes',
  '\$\w+\[\s*[''"]([^''"\\]*)[''"]\s*\]\s*=\s*[''"]((?<='')(?:[^''\\]|\\.)*(?='')|(?<=")(?:[^"\\]|\\.)*(?="))[''"]\s*;',
  'PHP language arrays such as $lang[''key''] = ''text''; or $lang[''key''] = "text"; key and text each in single or double quotes; the text may hold escaped quotes and \\.',
  'none'))sql",
        },
        // 9: a change counter on every phrase row. Each write of a phrase adds one in the same
        // statement, and a post that finds another count than it read was overtaken by another
        // writer: it is refused instead of overwriting what that writer stored.
        {
            "alter table WordsList add column Changes integer not null default 0",
            "drop view vwWordsList",
            "create view vwWordsList as select w.id as id, w.ProductID as ProductID,"
            " w.FileNameID as FileNameID, w.Token as Token, w.SrcWord as SrcWord,"
            " w.DstWord as DstWord, f.FileName as FileName, w.State as State,"
            " w.Obsolete as Obsolete, w.PrevSrcWord as PrevSrcWord, w.Changes as Changes"
            " from WordsList w left join FileName f on f.id = w.FileNameID",
        },
        // 10: on a server, each statement that writes phrases announces their ids to the other
        // clients, so their lists show the change (an empty text: too many to name, read the
        // list again). Within the server's limit of 8000 bytes a notification.
        {
            {QString(), QStringLiteral(R"sql(create function WordsListAnnounce() returns trigger language plpgsql as $$
declare ids text;
begin
  select string_agg(id::text, ',') into ids from WrittenRows;
  if ids is not null then
    perform pg_notify('lexifold_phrases', case when length(ids) <= 7900 then ids else '' end);
  end if;
  return null;
end $$)sql")},
            {QString(),
             QStringLiteral("create trigger WordsListAnnounceInsert after insert on WordsList referencing new "
                            "table as WrittenRows for each statement execute function WordsListAnnounce()")},
            {QString(),
             QStringLiteral("create trigger WordsListAnnounceUpdate after update on WordsList referencing new "
                            "table as WrittenRows for each statement execute function WordsListAnnounce()")},
            {QString(),
             QStringLiteral("create trigger WordsListAnnounceDelete after delete on WordsList referencing old "
                            "table as WrittenRows for each statement execute function WordsListAnnounce()")},
        },
        // 11: beside the trigram index, the memory's words (case and accents folded), with the
        // rows that hold a word beginning with three or four given letters listed ready: finding
        // a phrase's candidates walks one short list per word, where a trigram key walks the
        // long lists of all its trigrams. It holds no texts (MemoryIndex does), so a row leaves
        // it by its old text. MemoryLengths has each row's characters and blanks, so that rows
        // too long or too short are passed over without reading their texts. Texts of one or two
        // characters are found by an index of their own. The server's trigram indexes serve all.
        {
            {"create virtual table MemoryWords using fts5(SrcWord, content='', detail=none, columnsize=0,"
             " prefix='3 4')",
             ""},
            {"create table MemoryLengths (id integer primary key, Characters integer, Blanks integer)", ""},
            {"insert into MemoryWords(rowid, SrcWord) select id, SrcWord from WordsList where State = 2 and Obsolete = "
             "0",
             ""},
            {"insert into MemoryWords(rowid, SrcWord) select -id, SrcWord from TranslationMemory", ""},
            {"insert into MemoryLengths select rowid, length(SrcWord), length(SrcWord) - length(replace(SrcWord, ' ',"
             " '')) from MemoryIndex",
             ""},
            {"create trigger MemoryWordsPhraseInsert after insert on WordsList when new.State = 2 and new.Obsolete = 0"
             " begin insert into MemoryWords(rowid, SrcWord) values (new.id, new.SrcWord);"
             " insert into MemoryLengths values (new.id, length(new.SrcWord), length(new.SrcWord) -"
             " length(replace(new.SrcWord, ' ', ''))); end",
             ""},
            {"create trigger MemoryWordsPhraseUpdate after update of State, Obsolete, SrcWord on WordsList"
             " when (old.State = 2 and old.Obsolete = 0) or (new.State = 2 and new.Obsolete = 0) begin"
             " insert into MemoryWords(MemoryWords, rowid, SrcWord) select 'delete', old.id, old.SrcWord"
             " where old.State = 2 and old.Obsolete = 0;"
             " delete from MemoryLengths where id = old.id;"
             " insert into MemoryWords(rowid, SrcWord) select new.id, new.SrcWord where new.State = 2 and new.Obsolete"
             " = 0;"
             " insert into MemoryLengths select new.id, length(new.SrcWord), length(new.SrcWord) -"
             " length(replace(new.SrcWord, ' ', '')) where new.State = 2 and new.Obsolete = 0; end",
             ""},
            {"create trigger MemoryWordsPhraseDelete after delete on WordsList when old.State = 2 and old.Obsolete = 0"
             " begin insert into MemoryWords(MemoryWords, rowid, SrcWord) values ('delete', old.id, old.SrcWord);"
             " delete from MemoryLengths where id = old.id; end",
             ""},
            {"create trigger MemoryWordsUnitInsert after insert on TranslationMemory begin"
             " insert into MemoryWords(rowid, SrcWord) values (-new.id, new.SrcWord);"
             " insert into MemoryLengths values (-new.id, length(new.SrcWord), length(new.SrcWord) -"
             " length(replace(new.SrcWord, ' ', ''))); end",
             ""},
            {"create trigger MemoryWordsUnitDelete after delete on TranslationMemory begin"
             " insert into MemoryWords(MemoryWords, rowid, SrcWord) values ('delete', -old.id, old.SrcWord);"
             " delete from MemoryLengths where id = -old.id; end",
             ""},
            "create index WordsListShortMemory on WordsList(lower(trim(SrcWord)))"
            " where State = 2 and Obsolete = 0 and length(trim(SrcWord)) < 3",
            "create index TranslationMemoryShort on TranslationMemory(lower(trim(SrcWord))) where "
            "length(trim(SrcWord)) < 3",
        },
    };
    return steps;
}

void Run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw StoreError(db, query.lastError());
}

} // namespace

int CurrentSchemaVersion()
{
    return int(Migrations().size());
}

void EnsureSchema(QSqlDatabase &db, int targetVersion)
{
    const TSqlDialect &dialect = DialectOf(db);
    dialect.RequireFeatures(db);
    const int current = targetVersion < 0 ? CurrentSchemaVersion() : qMin(targetVersion, CurrentSchemaVersion());
    const auto check = [&db](int stored) {
        if (stored > CurrentSchemaVersion())
            throw Error(
                TCoreText::tr(
                    "The database %1 was written by a newer version of Lexifold (schema %2; this one knows %3).")
                    .arg(DatabaseFileName(db))
                    .arg(stored)
                    .arg(CurrentSchemaVersion()));
        return stored;
    };
    if (check(dialect.StoredVersion(db)) >= current)
        return;
    // Each step in a transaction of its own, which reads the version again under the schema
    // lock: of clients that open an older store at once, one takes each step.
    for (;;) {
        if (!db.transaction())
            throw StoreError(db, db.lastError());
        try {
            for (const QString &sql : dialect.SchemaLock())
                Run(db, sql);
            const int version = check(dialect.StoredVersion(db));
            if (version >= current) {
                db.rollback();
                return;
            }
            for (const TEngineSql &statement : Migrations()[version]) {
                const QString sql = dialect.Spelling(statement);
                if (!sql.isEmpty())
                    Run(db, sql);
            }
            for (const QString &sql : dialect.VersionStatements(version + 1))
                Run(db, sql);
        } catch (...) {
            db.rollback();
            throw;
        }
        if (!db.commit())
            throw StoreError(db, db.lastError());
    }
}

QString SchemaSpelling(const QString &name)
{
    // Every name the steps spell with a capital letter, by its lower-case form.
    static const QHash<QString, QString> spelled = [] {
        QHash<QString, QString> names;
        static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        for (const QList<TEngineSql> &step : Migrations())
            for (const TEngineSql &statement : step)
                for (auto it = identifier.globalMatch(statement.sqlite); it.hasNext();) {
                    const QString word = it.next().captured();
                    if (word != word.toLower())
                        names.insert(word.toLower(), word);
                }
        return names;
    }();
    return spelled.value(name, name);
}

} // namespace lexifold
