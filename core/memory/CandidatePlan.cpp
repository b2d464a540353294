#include "memory/CandidatePlan.h"

#include "memory/FuzzyScore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace lexifold {

namespace {

bool IsKeyWord(const QString &word)
{
    return !word.isEmpty() && word[0].isLetterOrNumber();
}

} // namespace

TCandidatePlan PlanCandidates(const QString &source, int minScore)
{
    TCandidatePlan plan;
    plan.text = source.trimmed();
    plan.words = ScoredWords(source);
    plan.minScore = std::clamp(minScore, 0, 99);
    for (const QString &word : std::as_const(plan.words)) {
        if (IsKeyWord(word) && word.size() >= 3 && !plan.keys.contains(word))
            plan.keys << word;
    }
    if (plan.keys.isEmpty()) {
        // Short words only ("OK", "No"): those are what there is to search for.
        for (const QString &word : std::as_const(plan.words)) {
            if (IsKeyWord(word) && !plan.keys.contains(word))
                plan.keys << word;
        }
    }
    // score = round(100 * (1 - distance / longer)) and every word more or less costs 1, so a text
    // of m words reaches the minimum T against n words only where n(2T-1) <= 200m and
    // m(2T-1) <= 200n.
    const qsizetype n = plan.words.size();
    const int twiceMin = 2 * plan.minScore - 1;
    if (twiceMin <= 0) {
        plan.minWords = 0;
        plan.maxWords = std::numeric_limits<qsizetype>::max();
    } else {
        plan.minWords = (n * twiceMin + 199) / 200;
        plan.maxWords = 200 * n / twiceMin;
    }
    // At most as many keys missing as words changed a little fit into the distance the score
    // allows, and no more than twice the share of words it lets be replaced: more would let
    // every row that shares one common word in.
    const double share = (100.5 - plan.minScore) / 100.0;
    const int cheap = int(double(n) * share / kNearWordCost);
    const int twiceReplaced = int(std::lround(2.0 * share * double(plan.keys.size())));
    const int missing = std::max(1, std::min(cheap, twiceReplaced));
    plan.needed = std::max(1, int(plan.keys.size()) - missing);
    return plan;
}

TCandidateDraw DrawCandidates(const TCandidatePlan &plan, const QList<qsizetype> &rowsPerKey, qsizetype fewRows)
{
    QList<int> order(plan.keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rowsPerKey[a] < rowsPerKey[b]; });
    // A candidate lacks at most `missing` keys, so it holds one of the missing + 1 rarest and two
    // of the missing + 2 rarest: pairs of rare keys find far fewer rows than single ones.
    const int missing = int(plan.keys.size()) - plan.needed;
    TCandidateDraw draw;
    qsizetype singleRows = 0;
    for (qsizetype i = 0; i <= missing && i < order.size(); ++i)
        singleRows += rowsPerKey[order[i]];
    draw.together = plan.needed >= 2 && singleRows > fewRows ? 2 : 1;
    draw.keys = order.mid(0, missing + draw.together);
    return draw;
}

void TCandidateRanking::Offer(qint64 rowid, const QStringList &words)
{
    if (!m_plan.FitsLength(words.size()))
        return;
    const int score = FuzzyScore(words, m_plan.words, false);
    if (score >= m_plan.minScore)
        m_scored.append({score, rowid});
}

QList<qint64> TCandidateRanking::Best(qsizetype count) const
{
    QList<Scored> sorted = m_scored;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    QList<qint64> rowids;
    for (qsizetype i = 0; i < sorted.size() && i < count; ++i)
        rowids << sorted[i].rowid;
    return rowids;
}

} // namespace lexifold
