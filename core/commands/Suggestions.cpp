/*
 * Turns a phrase's source text into ranked translations remembered from earlier phrases and
 * imported units. Candidate row ids come either from the store's index, for a single question, or
 * from a word index held in memory, for a batch. Both ways end in the same step, which reads the
 * candidates' rows from the store, scores and adapts them, sorts them and drops repeats. In that
 * exchange a positive id means a phrase and a negative one an imported unit.
 */
#include "commands/Suggestions.h"

#include "commands/MemoryCandidates.h"
#include "data/datamodule.h"
#include "memory/FuzzyScore.h"
#include "memory/SuggestionAdapter.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace lexifold {

namespace {

// Enough candidates that the best distinct ones survive rows of equal text.
qsizetype CandidateCount(const TSuggestionQuery &query)
{
    // A limit of 3 gives 50 candidates, a limit of 20 gives 80.
    return std::max<qsizetype>(50, 4 * qsizetype(query.limit));
}

// What the index's candidates for a query depend on besides the language.
QString PreparedKey(const TSuggestionQuery &query)
{
    // The number comes first and ends at the first line break, so a source with line breaks of its
    // own cannot make two different queries share a key. The language can stay out because the
    // prepared candidates are dropped when it changes.
    return QString::number(query.minScore) + u'\n' + query.source;
}

QString InList(const QList<qint64> &ids)
{
    QStringList text;
    for (const qint64 id : ids)
        text << QString::number(id); // numbers from the index, never user text
    return text.join(u',');
}

// The suggestions from the candidates' rows: scored against their texts, adapted, the best
// distinct ones kept.
QList<TSuggestion> Suggestions(TDM &dm, const TSuggestionQuery &query, const QList<qint64> &candidates)
{
    QList<qint64> phraseIds;
    QList<qint64> unitIds;
    for (const qint64 rowid : candidates) {
        // The asking phrase is left out here, before its row is read; units are negated back to
        // their ids in TranslationMemory.
        if (rowid > 0 && rowid != query.phraseId)
            phraseIds << rowid;
        else if (rowid < 0)
            unitIds << -rowid;
    }
    QList<TSuggestion> found;
    const QStringList words = ScoredWords(query.source);
    const auto consider = [&](TSuggestion s) {
        s.score = FuzzyScore(ScoredWords(s.source), words, s.source == query.source);
        if (s.score < query.minScore)
            return;
        // The score is that of the remembered source and stays as it is after adapting. When
        // nothing can be adapted, the remembered translation is offered unchanged.
        if (s.score < 100) {
            if (const std::optional<QString> adapted = AdaptTranslation(s.source, s.translation, query.source)) {
                s.translation = *adapted;
                s.adapted = true;
            }
        }
        found << s;
    };
    if (!phraseIds.isEmpty()) {
        // State and Obsolete are tested on the stored row, so a candidate that stopped being a
        // translated phrase after the index was loaded drops out. The left join keeps a phrase
        // whose file row is missing, with an empty file name.
        QString sql = QStringLiteral(
                          "select w.id, w.SrcWord, w.DstWord, p.ProductName, f.FileName, w.Token from WordsList w"
                          " join ProductsList p on p.id = w.ProductID left join FileName f on f.id = w.FileNameID"
                          " where w.State = 2 and w.Obsolete = 0 and w.id in (")
                      + InList(phraseIds) + u')';
        QVariantList values;
        if (!query.language.isEmpty()) {
            sql += QStringLiteral(" and lower(p.Language) = lower(?)");
            values << query.language;
        }
        QSqlQuery rows = dm.Select(sql, values);
        while (rows.next()) {
            TSuggestion s;
            s.phraseId = rows.value(0).toLongLong();
            s.source = rows.value(1).toString();
            s.translation = rows.value(2).toString();
            s.project = rows.value(3).toString();
            s.file = rows.value(4).toString();
            s.token = rows.value(5).toString();
            consider(s);
        }
    }
    if (!unitIds.isEmpty()) {
        QString sql = QStringLiteral("select id, SrcWord, DstWord, Origin from TranslationMemory where id in (")
                      + InList(unitIds) + u')';
        QVariantList values;
        if (!query.language.isEmpty()) {
            sql += QStringLiteral(" and lower(DstLang) = lower(?)");
            values << query.language;
        }
        QSqlQuery rows = dm.Select(sql, values);
        // phraseId stays 0 for units, which the sort below relies on to tell them from phrases.
        while (rows.next()) {
            TSuggestion s;
            s.source = rows.value(1).toString();
            s.translation = rows.value(2).toString();
            s.project = QStringLiteral("TMX");
            s.token = rows.value(3).toString();
            consider(s);
        }
    }
    // Best first; of equal scores the phrases before the imported units, older rows first.
    std::stable_sort(found.begin(), found.end(), [](const TSuggestion &a, const TSuggestion &b) {
        if (a.score != b.score)
            return a.score > b.score;
        if ((a.phraseId == 0) != (b.phraseId == 0))
            return a.phraseId != 0;
        // Units all compare equal here, so the stable sort leaves them in the order they were
        // read.
        return a.phraseId < b.phraseId;
    });
    QList<TSuggestion> best;
    QSet<QString> seen;
    for (const TSuggestion &s : std::as_const(found)) {
        // The zero character keeps "ab" with "c" apart from "a" with "bc". The translation is the
        // adapted one, so rows that become equal by adapting count as repeats, and the first in
        // sort order stays.
        const QString key = s.source + QChar(0) + s.translation;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        best << s;
        best.last().differences = DiffWords(s.source, query.source); // only for those shown
        if (best.size() >= query.limit)
            break;
    }
    return best;
}

} // namespace

QList<TSuggestion> Suggest(TDM &dm, const TSuggestionQuery &query)
{
    const TCandidatePlan plan = PlanCandidates(query.source, query.minScore);
    return Suggestions(dm, query, IndexedCandidates(dm, plan, query.language, CandidateCount(query)));
}

const TWordIndex &TBatchSuggestions::Index(const QString &language)
{
    // Candidates prepared on the previous index belong to its language, so they go with it. The
    // returned reference holds until a call with another language replaces the index.
    if (!m_index || m_language != language) {
        m_index = LoadWordIndex(m_dm, language, Loaded);
        m_language = language;
        m_prepared.clear();
    }
    return *m_index;
}

void TBatchSuggestions::Prepare(const QList<TSuggestionQuery> &queries)
{
    if (queries.isEmpty())
        return;
    const TWordIndex &index = Index(queries.first().language);
    if (Searching)
        Searching(queries.size());
    std::vector<TCandidatePlan> plans;
    QStringList keys;
    qsizetype count = 0;
    for (const TSuggestionQuery &query : queries) {
        const QString key = PreparedKey(query);
        if (query.language != m_language || m_prepared.contains(key))
            continue;
        // The empty entry is made at once so that a repeat of the query within this batch is
        // skipped. Keys and plans grow together, which lets the results be matched to their keys
        // by position.
        m_prepared.insert(key, {});
        plans.push_back(PlanCandidates(query.source, query.minScore));
        keys << key;
        // One search serves the whole batch, so it asks for the largest count needed: limits of 3
        // and 20 make it 80 for both.
        count = std::max(count, CandidateCount(query));
    }
    // The best of more candidates begin with the best of fewer: Suggest takes its count of them.
    std::vector<QList<qint64>> found = index.Candidates(plans, count);
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_prepared[keys[i]] = std::move(found[size_t(i)]);
}

QList<TSuggestion> TBatchSuggestions::Suggest(const TSuggestionQuery &query)
{
    // This must come before the lookup: a change of language empties the prepared candidates, and
    // an entry found earlier would be gone.
    const TWordIndex &index = Index(query.language);
    const auto prepared = m_prepared.constFind(PreparedKey(query));
    // A query that was not prepared is planned and searched now, so Prepare saves time but is not
    // required.
    const QList<qint64> candidates = prepared != m_prepared.constEnd()
                                         ? prepared->mid(0, CandidateCount(query))
                                         : index.Candidates(PlanCandidates(query.source, query.minScore),
                                                            CandidateCount(query));
    return Suggestions(m_dm, query, candidates);
}

} // namespace lexifold
