#include "memory/WordIndex.h"

#include "memory/FuzzyScore.h"

#include <algorithm>
#include <bit>

namespace lexifold {

namespace {

// The most rows scored for one phrase: of the rows that hold enough keys, those that hold the
// most, and of those the ones nearest in length.
constexpr int kScoredRows = 100;

// Words near one another mostly differ in their ends (file, files; save, saved).
QString Start(const QString &word)
{
    return word.left(3);
}

} // namespace

void TWordIndex::Add(qint64 rowid, const QString &source)
{
    if (m_firstWord.empty())
        m_firstWord.push_back(0);
    const int row = int(m_rowids.size());
    m_rowids.push_back(rowid);
    for (const QString &word : ScoredWords(source)) {
        auto found = m_wordIds.constFind(word);
        if (found == m_wordIds.constEnd()) {
            found = m_wordIds.insert(word, int(m_words.size()));
            m_wordsByStart[Start(word)] << int(m_words.size());
            m_words << word;
            m_rowsOfWord.emplace_back();
        }
        std::vector<int> &rows = m_rowsOfWord[size_t(*found)];
        if (rows.empty() || rows.back() != row)
            rows.push_back(row);
        m_text.push_back(*found);
    }
    m_firstWord.push_back(int(m_text.size()));
}

QList<int> TWordIndex::NearWords(const QString &key) const
{
    // Common words are asked for again and again in a batch.
    if (const auto known = m_nearWords.constFind(key); known != m_nearWords.constEnd())
        return *known;
    QList<int> near;
    for (const int id : m_wordsByStart.value(Start(key))) {
        const QString &word = m_words[id];
        // Each letter more or less costs one edit at least.
        const qsizetype longer = std::max(word.size(), key.size());
        if (double(std::abs(word.size() - key.size())) <= kNearWordCost * double(longer)
            && WordReplaceCost(key, word) <= kNearWordCost)
            near << id;
    }
    m_nearWords.insert(key, near);
    return near;
}

QStringList TWordIndex::Words(int row) const
{
    QStringList words;
    for (int at = m_firstWord[size_t(row)]; at < m_firstWord[size_t(row) + 1]; ++at)
        words << m_words[m_text[size_t(at)]];
    return words;
}

QList<qint64> TWordIndex::Candidates(const TCandidatePlan &plan, qsizetype count) const
{
    // Each word of the index that stands for keys, with those keys as bits (the first 64 keys;
    // a longer text's keys beyond are not searched for).
    const qsizetype keyCount = std::min<qsizetype>(plan.keys.size(), 64);
    std::vector<std::pair<int, quint64>> keysOfWord;
    QList<qsizetype> rowsPerKey;
    QList<QList<int>> nearWords;
    for (qsizetype k = 0; k < keyCount; ++k) {
        nearWords << NearWords(plan.keys[k]);
        qsizetype rows = 0;
        for (const int id : std::as_const(nearWords.last())) {
            rows += qsizetype(m_rowsOfWord[size_t(id)].size());
            keysOfWord.emplace_back(id, quint64(1) << k);
        }
        rowsPerKey << rows;
    }
    std::sort(keysOfWord.begin(), keysOfWord.end());
    const auto keysOfRow = [&](int row) {
        quint64 keys = 0;
        for (int at = m_firstWord[size_t(row)]; at < m_firstWord[size_t(row) + 1]; ++at) {
            const int id = m_text[size_t(at)];
            auto found = std::lower_bound(keysOfWord.begin(), keysOfWord.end(), std::make_pair(id, quint64(0)));
            for (; found != keysOfWord.end() && found->first == id; ++found)
                keys |= found->second;
        }
        return keys;
    };

    TCandidatePlan searched = plan;
    searched.keys = plan.keys.mid(0, keyCount);
    searched.needed = std::min(plan.needed, int(keyCount));
    const TCandidateDraw draw = DrawCandidates(searched, rowsPerKey);
    // A candidate holds one of the drawn keys but the last when it holds `together` of them:
    // their rows are walked, each row once (with the first of its keys walked), and judged
    // by all the keys its words stand for. Those that hold the most keys are scored.
    struct Found {
        int held;
        qsizetype lengthApart;
        int row;
    };
    std::vector<Found> found;
    quint64 walked = 0;
    for (qsizetype i = 0; i + draw.together - 1 < draw.keys.size(); ++i) {
        const int key = draw.keys[i];
        std::vector<int> rows;
        for (const int id : std::as_const(nearWords[key])) {
            for (const int row : m_rowsOfWord[size_t(id)]) {
                const int words = m_firstWord[size_t(row) + 1] - m_firstWord[size_t(row)];
                if (!plan.FitsLength(words))
                    continue;
                const quint64 keys = keysOfRow(row);
                if ((keys & walked) == 0 && std::popcount(keys) >= searched.needed)
                    rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end()); // a row with two words near the key comes twice
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (const int row : rows) {
            const qsizetype words = m_firstWord[size_t(row) + 1] - m_firstWord[size_t(row)];
            found.push_back({std::popcount(keysOfRow(row)), std::abs(words - plan.words.size()), row});
        }
        walked |= quint64(1) << key;
    }
    const auto scored = std::min(found.size(), size_t(kScoredRows));
    std::partial_sort(found.begin(), found.begin() + qsizetype(scored), found.end(), [](const Found &a, const Found &b) {
        if (a.held != b.held)
            return a.held > b.held;
        if (a.lengthApart != b.lengthApart)
            return a.lengthApart < b.lengthApart;
        return a.row < b.row;
    });
    TCandidateRanking ranking(plan);
    for (size_t i = 0; i < scored; ++i)
        ranking.Offer(m_rowids[size_t(found[i].row)], Words(found[i].row));
    return ranking.Best(count);
}

} // namespace lexifold
