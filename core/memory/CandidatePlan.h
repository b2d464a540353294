#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lexifold {

/// What a remembered source must have to be worth scoring against a phrase's source: its
/// word count in a range no text outside can reach the minimum score from, and most of the
/// source's search words. The index then only has to be asked for the rarest of those words.
/// Words this near one another (file, files) are alike enough that a row with the one may hold
/// a key of the other: a key that a row lacks costs at least this much of the distance.
constexpr double kNearWordCost = 0.4;

struct TCandidatePlan {
    /// The source without its leading and trailing blanks.
    QString text;
    /// The source's words as FuzzyScore compares them.
    QStringList words;
    /// Its distinct words of three or more letters or digits, case folded: what the index is
    /// searched for.
    QStringList keys;
    /// How many of the keys a candidate holds at least. A word replaced costs 1 but a word
    /// changed a little (file, files) costs less, so more keys may be missing than whole
    /// words may change.
    int needed = 0;
    /// The word counts a text may have and still reach the minimum score.
    qsizetype minWords = 0;
    qsizetype maxWords = 0;
    /// The lowest score a candidate is ranked by (at most 99: equal texts are told apart from
    /// their words alike only once the texts themselves are compared).
    int minScore = 0;

    bool FitsLength(qsizetype wordCount) const { return wordCount >= minWords && wordCount <= maxWords; }
};

TCandidatePlan PlanCandidates(const QString &source, int minScore);

/// Which keys to ask the index for, given how many rows hold each (in the keys' order): a
/// candidate holds at least `together` of the keys at `keys` (the rarest first).
struct TCandidateDraw {
    QList<int> keys;
    int together = 1;
};

/// Pairs of keys find fewer rows than single keys, but an index asked for every pair of many
/// keys works long: where the single keys' rows add up to at most `fewRows`, singles are drawn.
TCandidateDraw DrawCandidates(const TCandidatePlan &plan, const QList<qsizetype> &rowsPerKey, qsizetype fewRows = 0);

/// The candidates scored, the best kept: offered rows under the plan's minimum score are
/// dropped, and of equal scores the one offered first is kept first.
class TCandidateRanking {
public:
    explicit TCandidateRanking(const TCandidatePlan &plan) : m_plan(plan) {}
    void Offer(qint64 rowid, const QStringList &words);
    /// The rowids of at most `count` candidates, best first.
    QList<qint64> Best(qsizetype count) const;

private:
    struct Scored {
        int score;
        qint64 rowid;
    };
    const TCandidatePlan &m_plan;
    QList<Scored> m_scored;
};

} // namespace lexifold
