#include "commands/MemoryCandidates.h"

#include "data/SqlDialect.h"
#include "data/SqliteHandle.h"
#include "data/datamodule.h"
#include "memory/FuzzyScore.h"
#include "memory/KeyRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace lexifold {

namespace {

// A key found in more rows than this is common: its count is not needed exactly, only that
// rarer keys come first.
constexpr int kCountedRows = 300;
// How many rows a common key counts for: more than any sum of counted ones.
constexpr qsizetype kCommon = qsizetype(1) << 40;
// Single keys found in no more rows than this together are asked for one by one.
constexpr int kFewRows = 600;
// The most rows read and scored for one phrase, those the index ranks first.
constexpr int kReadRows = 200;
// The most rows looked up for one phrase in the word lists' order (most of those too long or
// too short, or of another language, are passed over unscored).
constexpr int kLookedUpRows = 20000;

// What a key is searched for as: a longer word without its last letters (at most two, four
// kept), so that the rows with the word's other endings are found (files: "file" finds filed).
QString SearchKey(const QString &key)
{
    return key.size() > 4 ? key.left(std::max<qsizetype>(4, key.size() - 2)) : key;
}

// A text as a string of a full-text expression.
QString FullTextString(const QString &text)
{
    return u'"' + QString(text).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The index row's target language must be the phrase's: a phrase's through its project, an
// imported unit's its own. A condition on the rows named m, after `joint` (empty: none).
QString LanguageFilter(const QString &language, const char *joint = " where")
{
    if (language.isEmpty())
        return {};
    return QLatin1String(joint)
           + QStringLiteral(
               " case when m.rowid > 0 then (select lower(p.Language) from WordsList w join ProductsList p"
               " on p.id = w.ProductID where w.id = m.rowid) else (select lower(DstLang) from TranslationMemory"
               " where id = -m.rowid) end = lower(?)");
}

// Texts of one or two characters have no trigrams: the rows of that text, in any letter case,
// found by an index of their own; a memory may hold thousands ("OK"), so those of the very
// text come first, then the older. The language is joined, not asked row by row.
void OfferShortText(TDM &dm, const QString &language, const TCandidatePlan &plan, TCandidateRanking &ranking)
{
    const bool anyLanguage = language.isEmpty();
    QVariantList values{plan.text};
    if (!anyLanguage)
        values << language;
    values << plan.text;
    if (!anyLanguage)
        values << language;
    values << plan.text << kReadRows;
    QSqlQuery rows
        = dm.Select(QStringLiteral("select m.rowid, m.SrcWord from (select w.id as rowid, w.SrcWord from WordsList w")
                        + (anyLanguage ? QString() : QStringLiteral(" join ProductsList p on p.id = w.ProductID"))
                        + QStringLiteral(" where w.State = 2 and w.Obsolete = 0 and length(trim(w.SrcWord)) < 3"
                                         " and lower(trim(w.SrcWord)) = lower(?)")
                        + (anyLanguage ? QString() : QStringLiteral(" and lower(p.Language) = lower(?)"))
                        + QStringLiteral(
                            " union all select -id, SrcWord from TranslationMemory where length(trim(SrcWord)) < 3"
                            " and lower(trim(SrcWord)) = lower(?)")
                        + (anyLanguage ? QString() : QStringLiteral(" and lower(DstLang) = lower(?)"))
                        + QStringLiteral(") m order by trim(m.SrcWord) <> ?, m.rowid limit ?"),
                    values);
    while (rows.next())
        ranking.Offer(rows.value(0).toLongLong(), ScoredWords(rows.value(1).toString()));
}

// The lengths of the texts that may reach the plan's score: a rough bound by characters, and
// one by blanks (every word but the last ends in one).
TMemoryMatch MatchBounds(const TCandidatePlan &plan)
{
    const double least = std::max(plan.minScore - 0.5, 1.0) / 100.0;
    TMemoryMatch match;
    match.source = plan.text;
    match.minLength = int(double(plan.text.size()) * least / 2);
    match.maxLength = int(double(plan.text.size()) * 2 / least) + 8;
    match.maxBlanks = qint64(std::min<qsizetype>(plan.maxWords, std::numeric_limits<int>::max()));
    return match;
}

// Rows that hold the texts of one of the alternatives, as candidates of the plan: those that
// hold too few of its keys are left out before they are scored.
void Offer(TDM &dm, const QList<QStringList> &alternatives, const QString &language, const TCandidatePlan &plan,
           TCandidateRanking &ranking)
{
    // Texts far longer or shorter than the source are passed over before they are read
    // (MatchBounds), and of the others those the index ranks first are read, so that where more
    // rows match than are read, the ones left are the least alike. The language is asked of the rows read only,
    // as it costs a look-up of each row's project.
    TMemoryMatch match = MatchBounds(plan);
    match.alternatives = alternatives;
    match.limit = kReadRows;
    TBoundSql sql = DialectOf(dm.Conn).MemoryMatch(match);
    sql.sql = QStringLiteral("select m.rowid, m.SrcWord from (") + sql.sql + QStringLiteral(") m")
              + LanguageFilter(language);
    if (!language.isEmpty())
        sql.values << language;
    QSqlQuery rows = dm.Select(sql.sql, sql.values);
    while (rows.next()) {
        const QString text = rows.value(1).toString();
        const QString folded = text.toCaseFolded();
        int held = 0;
        for (const QString &key : plan.keys)
            held += folded.contains(SearchKey(key));
        if (held >= plan.needed)
            ranking.Offer(rows.value(0).toLongLong(), ScoredWords(text));
    }
}

// A statement on the file's own handle, for the many small reads of one phrase's candidates.
class THandleStatement {
public:
    THandleStatement(TDM &dm, sqlite3 *handle, const QString &sql)
        : m_db(dm.Conn), m_handle(handle), m_statement(PrepareOnHandle(dm.Conn, handle, sql))
    {}
    ~THandleStatement() { sqlite3_finalize(m_statement); }
    THandleStatement(const THandleStatement &) = delete;
    THandleStatement &operator=(const THandleStatement &) = delete;

    void Bind(int position, const TBoundValue &value)
    {
        if (BindValue(m_statement, position, value) != SQLITE_OK)
            throw HandleError(m_db, m_handle);
    }
    bool Step()
    {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            throw HandleError(m_db, m_handle);
        return result == SQLITE_ROW;
    }
    void Reset() { sqlite3_reset(m_statement); }
    qint64 Integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QString Text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    }

private:
    const QSqlDatabase &m_db;
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement;
};

// The statements on the handle read one state of the file, in one read transaction where no
// transaction is open (each statement would otherwise take and leave the file's lock).
class THandleReading {
public:
    THandleReading(TDM &dm, sqlite3 *handle) : m_db(dm.Conn), m_handle(handle), m_own(sqlite3_get_autocommit(handle))
    {
        if (m_own)
            Run("begin");
    }
    ~THandleReading()
    {
        if (m_own)
            sqlite3_exec(m_handle, "commit", nullptr, nullptr, nullptr);
    }
    THandleReading(const THandleReading &) = delete;
    THandleReading &operator=(const THandleReading &) = delete;

private:
    void Run(const char *sql)
    {
        if (sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw HandleError(m_db, m_handle);
    }
    const QSqlDatabase &m_db;
    sqlite3 *m_handle;
    const bool m_own;
};

// On a SQLite file: the rows that hold each key's word (one beginning with the key) are read
// from the word index, those that hold enough keys looked up in the order RowsHoldingKeys
// gives, and of those of the right length and language the first are scored. No list is ranked
// by the engine: a row's keys are counted once, however common they are.
void OfferFromWordLists(TDM &dm, sqlite3 *handle, const QString &language, const TCandidatePlan &plan,
                        TCandidateRanking &ranking)
{
    const THandleReading reading(dm, handle);
    std::vector<std::vector<qint64>> rowsPerKey;
    {
        THandleStatement rows(dm, handle,
                              QStringLiteral("select rowid from MemoryWords where MemoryWords match ? order by rowid"));
        for (const QString &key : plan.keys) {
            const TBoundValue expression = TBoundValue::Text(FullTextString(SearchKey(key)) + u'*');
            rows.Bind(1, expression);
            std::vector<qint64> &held = rowsPerKey.emplace_back();
            while (rows.Step())
                held.push_back(rows.Integer(0));
            rows.Reset();
        }
    }
    const QList<qint64> candidates = RowsHoldingKeys(rowsPerKey, plan.needed);
    const TMemoryMatch bounds = MatchBounds(plan);
    THandleStatement fits(dm, handle,
                          QStringLiteral("select 1 from MemoryLengths where id = ? and Characters between ? and ? and"
                                         " Blanks < ?"));
    fits.Bind(2, TBoundValue::Integer(bounds.minLength));
    fits.Bind(3, TBoundValue::Integer(bounds.maxLength));
    fits.Bind(4, TBoundValue::Integer(bounds.maxBlanks));
    THandleStatement text(dm, handle,
                          QStringLiteral("select m.SrcWord from MemoryIndex m where m.rowid = ?")
                              + LanguageFilter(language, " and"));
    const TBoundValue target = TBoundValue::Text(language);
    if (!language.isEmpty())
        text.Bind(2, target);
    int read = 0;
    for (qsizetype i = 0; i < candidates.size() && i < kLookedUpRows && read < kReadRows; ++i) {
        fits.Bind(1, TBoundValue::Integer(candidates[i]));
        const bool fitting = fits.Step();
        fits.Reset();
        if (!fitting)
            continue;
        text.Bind(1, TBoundValue::Integer(candidates[i]));
        if (text.Step()) {
            ++read;
            ranking.Offer(candidates[i], ScoredWords(text.Text(0)));
        }
        text.Reset();
    }
}

qsizetype RowsWith(TDM &dm, const QString &key)
{
    const TBoundSql sql = DialectOf(dm.Conn).MemoryCount(key, kCountedRows + 1);
    QSqlQuery count = dm.Select(sql.sql, sql.values);
    const qsizetype rows = count.next() ? count.value(0).toLongLong() : 0;
    return rows > kCountedRows ? kCommon : rows;
}

} // namespace

QList<qint64> IndexedCandidates(TDM &dm, const TCandidatePlan &plan, const QString &language, qsizetype count)
{
    TCandidateRanking ranking(plan);
    const bool shortWords = std::any_of(plan.keys.begin(), plan.keys.end(),
                                        [](const QString &key) { return key.size() < 3; });
    if (plan.keys.isEmpty() || shortWords) {
        // Words too short for trigrams: the whole text is searched for, or where it is shorter
        // than a trigram, the rows of that very text.
        if (plan.text.size() >= 3)
            Offer(dm, {{plan.text}}, language, plan, ranking);
        else
            OfferShortText(dm, language, plan, ranking);
        return ranking.Best(count);
    }
    if (sqlite3 *handle = SqliteHandle(dm.Conn)) {
        OfferFromWordLists(dm, handle, language, plan, ranking);
        return ranking.Best(count);
    }
    QList<qsizetype> rowsPerKey;
    for (const QString &key : plan.keys)
        rowsPerKey << RowsWith(dm, SearchKey(key));
    const TCandidateDraw draw = DrawCandidates(plan, rowsPerKey, kFewRows);
    QList<QStringList> alternatives;
    for (qsizetype i = 0; i < draw.keys.size(); ++i) {
        const QString rarer = SearchKey(plan.keys[draw.keys[i]]);
        if (draw.together == 1)
            alternatives << QStringList{rarer};
        for (qsizetype j = i + 1; draw.together == 2 && j < draw.keys.size(); ++j)
            alternatives << QStringList{rarer, SearchKey(plan.keys[draw.keys[j]])};
    }
    Offer(dm, alternatives, language, plan, ranking);
    return ranking.Best(count);
}

TWordIndex LoadWordIndex(TDM &dm, const QString &language, const std::function<void(qint64 rows)> &loaded)
{
    TWordIndex index;
    qint64 rows = 0;
    const auto add = [&](qint64 key, const QString &source) {
        index.Add(key, source);
        if (++rows % 10000 == 0 && loaded)
            loaded(rows);
    };
    const QVariantList values = language.isEmpty() ? QVariantList() : QVariantList{language};
    QSqlQuery phrases
        = dm.Select(QStringLiteral("select w.id, w.SrcWord from WordsList w join ProductsList p on p.id = w.ProductID"
                                   " where w.State = 2 and w.Obsolete = 0")
                        + (language.isEmpty() ? QString() : QStringLiteral(" and lower(p.Language) = lower(?)"))
                        + QStringLiteral(" order by w.id"),
                    values);
    while (phrases.next())
        add(phrases.value(0).toLongLong(), phrases.value(1).toString());
    QSqlQuery units = dm.Select(QStringLiteral("select -id, SrcWord from TranslationMemory")
                                    + (language.isEmpty() ? QString()
                                                          : QStringLiteral(" where lower(DstLang) = lower(?)"))
                                    + QStringLiteral(" order by id"),
                                values);
    while (units.next())
        add(units.value(0).toLongLong(), units.value(1).toString());
    if (loaded && rows % 10000 != 0)
        loaded(rows);
    return index;
}

} // namespace lexifold
