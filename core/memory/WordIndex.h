#pragma once

#include "memory/CandidatePlan.h"

#include <QHash>
#include <QString>

#include <vector>

namespace lexifold {

/// The memory's source texts held in memory, each row as its words and every word with the
/// rows that hold it, for a command that asks for many phrases' candidates at once: one load,
/// then each phrase costs a few list walks instead of queries of the store. A row holds a key
/// when it holds the key's word or one near it (kNearWordCost), so "files" finds "file".
/// Not for use from several threads at once: it remembers the near words it looked up; it
/// searches many phrases on threads of its own.
class TWordIndex {
public:
    void Add(qint64 rowid, const QString &source);
    qsizetype RowCount() const { return qsizetype(m_rowids.size()); }
    /// The rowids of at most `count` rows that reach the plan's minimum score, best first.
    QList<qint64> Candidates(const TCandidatePlan &plan, qsizetype count) const;
    /// The candidates of each plan, as above, the plans searched on several threads at once.
    std::vector<QList<qint64>> Candidates(const std::vector<TCandidatePlan> &plans, qsizetype count) const;

private:
    int WordId(QStringView word);
    QList<int> NearWords(const QString &key) const;
    QList<QList<int>> NearWordsOfKeys(const TCandidatePlan &plan) const;
    QList<qint64> Search(const TCandidatePlan &plan, const QList<QList<int>> &nearWords, qsizetype count) const;
    QStringList Words(int row) const;

    QHash<QString, int> m_wordIds;
    QStringList m_words;
    QHash<QString, QList<int>> m_wordsByStart;      // by their first three characters
    mutable QHash<QString, QList<int>> m_nearWords; // NearWords found so far
    std::vector<std::vector<int>> m_rowsOfWord;     // ascending rows
    std::vector<qint64> m_rowids;
    std::vector<int> m_firstWord; // the row's first entry in m_text; one entry more at the end
    std::vector<int> m_text;      // each row's words, as word ids, one row after another
    QString m_folded;             // the word Add looks up, case folded
};

} // namespace lexifold
