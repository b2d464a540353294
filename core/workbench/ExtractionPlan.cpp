#include "workbench/ExtractionPlan.h"

#include <QHash>

namespace lexifold {

namespace {

// Unused rows by a key, each list in id order; taking one removes it.
template<typename Key>
class TRowPool {
public:
    void Add(const Key &key, int row) { m_rows[key].append(row); }
    int Take(const Key &key, const QList<bool> &used)
    {
        const auto it = m_rows.find(key);
        if (it == m_rows.end())
            return -1;
        QList<int> &rows = it.value();
        while (!rows.isEmpty()) {
            const int row = rows.takeFirst();
            if (!used[row])
                return row;
        }
        return -1;
    }

private:
    QHash<Key, QList<int>> m_rows;
};

// Whether the pairs are the file's live rows as they stand, in id order, as they are when a file is
// extracted again unchanged: each pair then keeps its row, and nothing changes.
bool Unchanged(const QList<TStoredPhrase> &stored, const TPhrasePairList &pairs)
{
    qsizetype pair = 0;
    for (const TStoredPhrase &row : stored) {
        if (row.Obsolete)
            continue;
        if (pair == pairs.size() || row.Token != pairs[pair].Token || row.SrcWord != pairs[pair].Phrase)
            return false;
        ++pair;
    }
    return pair == pairs.size();
}

} // namespace

TExtractionPlan PlanExtraction(const QList<TStoredPhrase> &stored, const TPhrasePairList &pairs, bool complete)
{
    // Found without building the pools below, which cost more than reading the rows.
    if (Unchanged(stored, pairs))
        return {};
    using TExact = std::pair<QString, QString>;
    TRowPool<TExact> live;
    TRowPool<TExact> obsolete;
    TRowPool<QString> liveByToken;
    for (int row = 0; row < stored.size(); ++row) {
        const TStoredPhrase &p = stored[row];
        if (p.Obsolete) {
            obsolete.Add({p.Token, p.SrcWord}, row);
        } else {
            live.Add({p.Token, p.SrcWord}, row);
            liveByToken.Add(p.Token, row);
        }
    }
    QList<bool> used(stored.size(), false);
    TExtractionPlan plan;

    // First every pair that a row holds as it stands, so that a changed source is never paired
    // with a row another pair keeps.
    QList<int> unmatched;
    for (int i = 0; i < pairs.size(); ++i) {
        const TExact key{pairs[i].Token, pairs[i].Phrase};
        int row = live.Take(key, used);
        if (row < 0) {
            row = obsolete.Take(key, used);
            if (row >= 0)
                plan.Revived.append(stored[row].Id);
        }
        if (row >= 0)
            used[row] = true;
        else
            unmatched.append(i);
    }
    for (const int i : std::as_const(unmatched)) {
        TNewPhrase phrase{pairs[i].Token, pairs[i].Phrase, QString(), QString(), TPhraseState::Untranslated};
        const int row = liveByToken.Take(phrase.Token, used);
        if (row >= 0) {
            used[row] = true;
            plan.Obsoleted.append(stored[row].Id);
            if (!stored[row].DstWord.isEmpty()) {
                phrase.DstWord = stored[row].DstWord;
                phrase.PrevSrcWord = stored[row].SrcWord;
                phrase.State = TPhraseState::NeedsReview;
            }
        }
        plan.Added.append(phrase);
    }
    if (complete) {
        for (int row = 0; row < stored.size(); ++row)
            if (!used[row] && !stored[row].Obsolete)
                plan.Obsoleted.append(stored[row].Id);
    }
    return plan;
}

} // namespace lexifold
