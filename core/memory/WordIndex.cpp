#include "memory/WordIndex.h"

#include "memory/FuzzyScore.h"
#include "text/TextDiff.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace lexifold {

namespace {

// The most rows scored for one phrase: of the rows that hold enough keys, those that hold the
// most, and of those the ones nearest in length.
constexpr int kScoredRows = 100;

// A phrase's keys beyond these are not searched for (they are bits of one word).
constexpr qsizetype kMostKeys = 64;

// Many phrases are searched on this many threads at most, each given this many phrases at least.
constexpr size_t kMostThreads = 8;
constexpr size_t kPlansPerThread = 64;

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
    // The words of ScoredWords, without a string for each: a million rows are loaded at once.
    for (qsizetype at = 0, end = 0; at < source.size(); at = end) {
        end = WordEnd(source, at);
        if (source[at].isSpace())
            continue;
        const int id = WordId(QStringView(source).sliced(at, end - at));
        std::vector<int> &rows = m_rowsOfWord[size_t(id)];
        if (rows.empty() || rows.back() != row)
            rows.push_back(row);
        m_text.push_back(id);
    }
    m_firstWord.push_back(int(m_text.size()));
}

int TWordIndex::WordId(QStringView word)
{
    // Most words are ASCII, folded in place; others as ScoredWords folds them.
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        m_folded.resize(word.size());
        QChar *folded = m_folded.data();
        for (const QChar c : word)
            *folded++ = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    } else {
        m_folded = word.toString().toCaseFolded();
    }
    if (const auto found = m_wordIds.constFind(m_folded); found != m_wordIds.constEnd())
        return *found;
    const int id = int(m_words.size());
    const QString copy(m_folded.constData(), m_folded.size()); // m_folded is written again
    m_wordIds.insert(copy, id);
    m_wordsByStart[Start(copy)] << id;
    m_words << copy;
    m_rowsOfWord.emplace_back();
    return id;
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

namespace {

// What a search marks while it runs, left unmarked when it is done, so that the next search of
// the thread takes it as it is: the keys each word stands for, and per row how many drawn keys
// it holds and which it was counted for last.
struct TSearchMarks {
    std::vector<quint64> keysOfWord;
    std::vector<quint8> drawnHeld;
    std::vector<quint8> lastDrawn;

    void Fit(size_t words, size_t rows)
    {
        if (keysOfWord.size() < words)
            keysOfWord.resize(words);
        if (drawnHeld.size() < rows) {
            drawnHeld.resize(rows);
            lastDrawn.resize(rows);
        }
    }
};

TSearchMarks &Marks()
{
    thread_local TSearchMarks marks;
    return marks;
}

} // namespace

QList<qint64> TWordIndex::Candidates(const TCandidatePlan &plan, qsizetype count) const
{
    return Search(plan, NearWordsOfKeys(plan), count);
}

std::vector<QList<qint64>> TWordIndex::Candidates(const std::vector<TCandidatePlan> &plans, qsizetype count) const
{
    // The near words are looked up here, so that the searches only read the index.
    std::vector<QList<QList<int>>> nearWords;
    nearWords.reserve(plans.size());
    for (const TCandidatePlan &plan : plans)
        nearWords.push_back(NearWordsOfKeys(plan));
    std::vector<QList<qint64>> found(plans.size());
    std::atomic<size_t> next = 0;
    std::mutex failedMutex;
    std::exception_ptr failed; // the first search that threw (out of memory, say); the others stop
    const auto work = [&] {
        try {
            for (size_t i = next++; i < plans.size(); i = next++)
                found[i] = Search(plans[i], nearWords[i], count);
        } catch (...) {
            next = plans.size();
            const std::lock_guard lock(failedMutex);
            if (!failed)
                failed = std::current_exception();
        }
    };
    const size_t threads = std::min(
        {size_t(std::max(1U, std::thread::hardware_concurrency())), kMostThreads, plans.size() / kPlansPerThread + 1});
    std::vector<std::thread> helpers;
    {
        // Joined on every path: a thread left running would end the process.
        const auto join = qScopeGuard([&helpers] {
            for (std::thread &helper : helpers)
                helper.join();
        });
        try {
            for (size_t t = 1; t < threads; ++t)
                helpers.emplace_back(work);
        } catch (const std::system_error &) {
            // No more threads to be had: the ones started and this one do the searches.
        }
        work();
    }
    if (failed)
        std::rethrow_exception(failed);
    return found;
}

QList<QList<int>> TWordIndex::NearWordsOfKeys(const TCandidatePlan &plan) const
{
    QList<QList<int>> nearWords;
    for (qsizetype k = 0; k < std::min<qsizetype>(plan.keys.size(), kMostKeys); ++k)
        nearWords << NearWords(plan.keys[k]);
    return nearWords;
}

QList<qint64> TWordIndex::Search(const TCandidatePlan &plan, const QList<QList<int>> &nearWords, qsizetype count) const
{
    TSearchMarks &marks = Marks();
    marks.Fit(m_words.size(), m_rowids.size());
    // Each word of the index that stands for keys gets those keys as bits.
    const qsizetype keyCount = nearWords.size();
    QList<qsizetype> rowsPerKey;
    for (qsizetype k = 0; k < keyCount; ++k) {
        qsizetype rows = 0;
        for (const int id : nearWords[k]) {
            rows += qsizetype(m_rowsOfWord[size_t(id)].size());
            marks.keysOfWord[size_t(id)] |= quint64(1) << k;
        }
        rowsPerKey << rows;
    }
    const auto keysOfRow = [&](int row) {
        quint64 keys = 0;
        for (int at = m_firstWord[size_t(row)]; at < m_firstWord[size_t(row) + 1]; ++at)
            keys |= marks.keysOfWord[size_t(m_text[size_t(at)])];
        return keys;
    };

    TCandidatePlan searched = plan;
    searched.keys = plan.keys.mid(0, keyCount);
    searched.needed = std::min(plan.needed, int(keyCount));
    const TCandidateDraw draw = DrawCandidates(searched, rowsPerKey);
    // A candidate holds `together` of the drawn keys at least: the drawn keys' rows are counted,
    // each row once per key, and a row is judged by all the keys its words stand for when its
    // count reaches `together`. Those that hold the most keys are scored.
    struct Found {
        int held;
        qsizetype lengthApart;
        int row;
    };
    std::vector<Found> found;
    const auto forEachDrawnRow = [&](auto &&visit) {
        for (qsizetype i = 0; i < draw.keys.size(); ++i) {
            for (const int id : std::as_const(nearWords[draw.keys[i]])) {
                for (const int row : m_rowsOfWord[size_t(id)])
                    visit(quint8(i + 1), row);
            }
        }
    };
    forEachDrawnRow([&](quint8 drawn, int row) {
        if (marks.lastDrawn[size_t(row)] == drawn) // a row with two words near the key
            return;
        marks.lastDrawn[size_t(row)] = drawn;
        if (++marks.drawnHeld[size_t(row)] != draw.together)
            return;
        const qsizetype words = m_firstWord[size_t(row) + 1] - m_firstWord[size_t(row)];
        if (!plan.FitsLength(words))
            return;
        const int held = std::popcount(keysOfRow(row));
        if (held >= searched.needed)
            found.push_back({held, std::abs(words - plan.words.size()), row});
    });
    forEachDrawnRow([&](quint8, int row) {
        marks.lastDrawn[size_t(row)] = 0;
        marks.drawnHeld[size_t(row)] = 0;
    });
    for (const QList<int> &near : std::as_const(nearWords)) {
        for (const int id : near)
            marks.keysOfWord[size_t(id)] = 0;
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
