#include "commands/MemoryCandidates.h"

#include "data/SqlDialect.h"
#include "data/datamodule.h"
#include "memory/FuzzyScore.h"

#include <algorithm>
#include <limits>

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

// What a key is searched for as: a longer word without its last letters (at most two, four
// kept), so that the rows with the word's other endings are found (files: "file" finds filed).
QString SearchKey(const QString &key)
{
    return key.size() > 4 ? key.left(std::max<qsizetype>(4, key.size() - 2)) : key;
}

// The index row's target language must be the phrase's: a phrase's through its project, an
// imported unit's its own.
QString LanguageFilter(const QString &language)
{
    if (language.isEmpty())
        return {};
    return QStringLiteral(
        " where case when m.rowid > 0 then (select lower(p.Language) from WordsList w join ProductsList p on p.id ="
        " w.ProductID where w.id = m.rowid) else (select lower(DstLang) from TranslationMemory where id = -m.rowid)"
        " end = lower(?)");
}

// Rows that hold the texts of one of the alternatives, as candidates of the plan: those that
// hold too few of its keys are left out before they are scored.
void Offer(TDM &dm, const QList<QStringList> &alternatives, const QString &language, const TCandidatePlan &plan,
           TCandidateRanking &ranking)
{
    // Texts far longer or shorter than the source are passed over before they are read (a
    // rough bound by characters, and one by blanks: every word but the last ends in one), and
    // of the others those the index ranks first are read, so that where more rows match than
    // are read, the ones left are the least alike. The language is asked of the rows read only,
    // as it costs a look-up of each row's project.
    const double least = std::max(plan.minScore - 0.5, 1.0) / 100.0;
    TMemoryMatch match;
    match.alternatives = alternatives;
    match.source = plan.text;
    match.minLength = int(double(plan.text.size()) * least / 2);
    match.maxLength = int(double(plan.text.size()) * 2 / least) + 8;
    match.maxBlanks = qint64(std::min<qsizetype>(plan.maxWords, std::numeric_limits<int>::max()));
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
        // than a trigram, every row is read.
        if (plan.text.size() >= 3) {
            Offer(dm, {{plan.text}}, language, plan, ranking);
        } else {
            QSqlQuery rows = dm.Select(QStringLiteral("select m.rowid, m.SrcWord from (select rowid, SrcWord from"
                                                      " MemoryIndex where lower(trim(SrcWord)) = lower(?)) m")
                                           + LanguageFilter(language),
                                       language.isEmpty() ? QVariantList{plan.text} : QVariantList{plan.text, language});
            while (rows.next())
                ranking.Offer(rows.value(0).toLongLong(), ScoredWords(rows.value(1).toString()));
        }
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

TWordIndex LoadWordIndex(TDM &dm, const QString &language)
{
    TWordIndex index;
    const QVariantList values = language.isEmpty() ? QVariantList() : QVariantList{language};
    QSqlQuery phrases
        = dm.Select(QStringLiteral("select w.id, w.SrcWord from WordsList w join ProductsList p on p.id = w.ProductID"
                                   " where w.State = 2 and w.Obsolete = 0")
                        + (language.isEmpty() ? QString() : QStringLiteral(" and lower(p.Language) = lower(?)"))
                        + QStringLiteral(" order by w.id"),
                    values);
    while (phrases.next())
        index.Add(phrases.value(0).toLongLong(), phrases.value(1).toString());
    QSqlQuery units = dm.Select(QStringLiteral("select -id, SrcWord from TranslationMemory")
                                    + (language.isEmpty() ? QString()
                                                          : QStringLiteral(" where lower(DstLang) = lower(?)"))
                                    + QStringLiteral(" order by id"),
                                values);
    while (units.next())
        index.Add(units.value(0).toLongLong(), units.value(1).toString());
    return index;
}

} // namespace lexifold
