// The fuzzy memory at size: suggestions for one phrase against a memory of MEMORY translated
// rows, and "auto-translate --fuzzy" of PHRASES untranslated phrases against it. The texts are
// made-up words drawn as natural text's are, of the lengths of programs' messages; each phrase
// is a stored text with one word changed, added or given another ending.
// Usage: bench_suggest [MEMORY] [PHRASES] [--write-po DIR] [--store FILE] [--single | --batch]
// (defaults 1000000 and 10000)
// --write-po writes the memory and the phrases as PO files (memory.po, phrases.pot) for
// Translate Toolkit's pot2po, which bench/suggest_vs_pot2po.sh runs beside it.
// --store keeps the stored memory in FILE and takes a copy of it where FILE exists (storing
// a million rows takes minutes); FILE must have been made with the same MEMORY.
// --single measures the suggestions one phrase at a time only, --batch auto-translate only.

#include "WindowState.h"
#include "commands/Dictionary.h"
#include "commands/Suggestions.h"
#include "data/Transaction.h"
#include "exchange/PoFile.h"
#include "memory/FuzzyScore.h"
#include "translate/StoredTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <vector>

using namespace lexifold;

namespace {

// Made-up words shaped like a European language's: syllables of a consonant cluster, a vowel
// and sometimes a closing consonant, so that their trigrams are as many and as unevenly
// common as real text's. Sorted short first, as frequent words are short.
QStringList Vocabulary(QRandomGenerator &random, int size)
{
    static const char *onsets[] = {"b",  "c",  "d",  "f",  "g",  "h",  "k",   "l",  "m",  "n",  "p",
                                   "r",  "s",  "t",  "v",  "w",  "br", "ch",  "cl", "dr", "fl", "gr",
                                   "pl", "pr", "sh", "sl", "sp", "st", "str", "th", "tr", "wh"};
    static const char *vowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "ai", "ee", "oo", "y"};
    static const char *codas[] = {"", "", "", "n", "r", "s", "t", "l", "nd", "ng", "ck", "st", "m"};
    QSet<QString> seen;
    QStringList words;
    while (words.size() < size) {
        QString w;
        const quint32 roll = random.bounded(100);
        const int syllables = roll < 35 ? 1 : roll < 75 ? 2 : roll < 93 ? 3 : 4;
        for (int k = 0; k < syllables; ++k)
            w += QLatin1String(onsets[random.bounded(int(std::size(onsets)))])
                 + QLatin1String(vowels[random.bounded(int(std::size(vowels)))])
                 + QLatin1String(codas[random.bounded(int(std::size(codas)))]);
        if (!seen.contains(w)) {
            seen.insert(w);
            words << w;
        }
    }
    // Frequent words are short, yet not strictly by length.
    QList<QPair<int, QString>> ranked;
    for (const QString &w : std::as_const(words))
        ranked.append({int(w.size()) + int(random.bounded(4)), w});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    words.clear();
    for (const auto &r : std::as_const(ranked))
        words << r.second;
    return words;
}

// Words drawn by Zipf's law, as in natural text: the word of rank r about 1/r as often as the
// most common one.
class TWordDraw {
public:
    TWordDraw(QRandomGenerator &random, int size) : m_random(random), m_words(Vocabulary(random, size))
    {
        double sum = 0;
        for (int r = 1; r <= size; ++r)
            m_cumulative.push_back(sum += 1.0 / r);
    }
    QString Next()
    {
        const double at = m_random.generateDouble() * m_cumulative.back();
        const auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), at);
        return m_words[std::min(int(it - m_cumulative.begin()), int(m_words.size()) - 1)];
    }

private:
    QRandomGenerator &m_random;
    QStringList m_words;
    std::vector<double> m_cumulative;
};

// Lengths as in programs' message catalogs: many labels of one to three words, most texts a
// short sentence, some long ones.
QString Sentence(QRandomGenerator &random, TWordDraw &draw)
{
    const quint32 roll = random.bounded(100);
    const int n = roll < 15   ? 1
                  : roll < 40 ? 2 + int(random.bounded(2))
                  : roll < 75 ? 4 + int(random.bounded(5))
                  : roll < 90 ? 9 + int(random.bounded(7))
                              : 16 + int(random.bounded(15));
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << draw.Next();
    if (n > 6 && random.bounded(3) == 0)
        s[int(random.bounded(n - 2)) + 1] += u',';
    s[0][0] = s[0][0].toUpper();
    return s.join(u' ') + (n >= 4 ? QStringLiteral(".") : QString());
}

// A stored text changed the ways texts change between versions: a word's ending, a word
// replaced, a word added.
QString ChangeOneWord(QRandomGenerator &random, TWordDraw &draw, const QString &sentence)
{
    QStringList s = sentence.split(u' ');
    const int at = int(random.bounded(int(s.size())));
    const quint32 roll = random.bounded(4);
    if (roll < 2)
        s[at].insert(s[at].size() - (s[at].endsWith(u'.') || s[at].endsWith(u',') ? 1 : 0),
                     roll == 0 ? QStringLiteral("s") : QStringLiteral("ed"));
    else if (roll == 2)
        s[at] = draw.Next();
    else
        s.insert(at + 1, draw.Next());
    return s.join(u' ');
}

double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The bytes the heap holds for the program, small blocks and mapped ones alike.
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const auto option = [&](const char *name) {
        QString value;
        if (const qsizetype at = args.indexOf(QLatin1String(name)); at >= 0 && at + 1 < args.size()) {
            value = args[at + 1];
            args.remove(at, 2);
        }
        return value;
    };
    const QString poDir = option("--write-po");
    const QString store = option("--store");
    const bool singleOnly = args.removeAll(QStringLiteral("--single")) > 0;
    const bool batchOnly = args.removeAll(QStringLiteral("--batch")) > 0;
    const int memory = args.size() > 0 ? args[0].toInt() : 1000000;
    const int phrases = args.size() > 1 ? args[1].toInt() : 10000;
    if (memory < phrases || phrases <= 0) {
        std::fprintf(stderr, "usage: bench_suggest [MEMORY] [PHRASES] [--write-po DIR], MEMORY >= PHRASES > 0\n");
        return 2;
    }

    QRandomGenerator random(42);
    TWordDraw draw(random, 30000);
    QStringList sources;
    sources.reserve(memory);
    qint64 wordCount = 0;
    for (int i = 0; i < memory; ++i) {
        sources << Sentence(random, draw);
        wordCount += sources.last().count(u' ') + 1;
    }

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("memory.db"));
    const bool reused = !store.isEmpty() && QFile::exists(store);
    if (reused && !QFile::copy(store, database)) {
        std::fprintf(stderr, "bench_suggest: cannot copy %s\n", qPrintable(store));
        return 2;
    }
    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(database);

    QElapsedTimer t;
    t.start();
    if (reused) {
        std::printf("memory of %d translated rows taken from %s\n", memory, qPrintable(store));
    } else {
        Transaction transaction(dm, Transaction::OnError::RollBack);
        const qint64 old
            = dm.RunCommand("insert into ProductsList (ProductName, Language) values ('memory', 'de')").toLongLong();
        const qint64 oldFile
            = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'old.php', '')", {old})
                  .toLongLong();
        const QString insert = QStringLiteral(
            "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, ?, ?, ?, 2)");
        for (int i = 0; i < memory; ++i)
            dm.RunCommand(insert,
                          {old, oldFile, QStringLiteral("m%1").arg(i), sources[i], QStringLiteral("Ü ") + sources[i]});
        transaction.Commit();
        std::printf("memory of %d translated rows stored and indexed: %.1f s\n", memory, Ms(t) / 1000);
        if (!store.isEmpty()) {
            QFile::remove(store);
            dm.RunCommand(QStringLiteral("vacuum into ?"), {store});
        }
    }

    std::printf("%.1f words a text on average\n", double(wordCount) / memory);

    // Each phrase is a stored text changed; the score of that text is what the memory holds
    // for it at least (recall: the share of phrases whose best suggestion scores as well).
    QStringList queries;
    QHash<QString, int> expected;
    for (int i = 0; i < phrases; ++i) {
        const QString &original = sources[int(random.bounded(memory))];
        queries << ChangeOneWord(random, draw, original);
        expected[queries.last()] = std::max(expected.value(queries.last()), FuzzyScore(original, queries.last()));
    }
    struct Recall {
        int reachable = 0;
        int found = 0;
        void Count(int expectedScore, int minScore, const QList<TSuggestion> &best)
        {
            if (expectedScore < minScore)
                return;
            ++reachable;
            found += !best.isEmpty() && best.first().score >= expectedScore;
        }
    };

    // One phrase at a time, as the phrase editor asks.
    QList<double> times;
    Recall single;
    for (int i = 0; i < (batchOnly ? 0 : std::min(500, phrases)); ++i) {
        t.restart();
        const QList<TSuggestion> best = Suggest(dm, {queries[i], QStringLiteral("de"), 0, 75, 3});
        times << Ms(t);
        single.Count(expected[queries[i]], 75, best);
    }
    std::sort(times.begin(), times.end());
    if (!batchOnly)
        std::printf(
            "suggest, %lld phrases one by one: median %.2f ms, 95th percentile %.2f ms, max %.2f ms; recall %d of "
            "%d that the memory holds a text for at 75 or more\n",
            qlonglong(times.size()), times[times.size() / 2], times[times.size() * 95 / 100], times.last(),
            single.found, single.reachable);

    if (singleOnly)
        return 0;
    qint64 project = 0;
    {
        Transaction transaction(dm, Transaction::OnError::RollBack);
        project = dm.RunCommand("insert into ProductsList (ProductName, Language) values ('new', 'de')").toLongLong();
        const qint64 file
            = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'new.php', '')", {project})
                  .toLongLong();
        const QString insert = QStringLiteral(
            "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, ?, ?, '', 0)");
        for (int i = 0; i < phrases; ++i)
            dm.RunCommand(insert, {project, file, QStringLiteral("t%1").arg(i), queries[i]});
        transaction.Commit();
    }
    dm.ProductsList.Open();
    dm.ProductsList.Last(); // the cascade opens the new project's file and its phrases
    t.restart();
    const TStoredTranslations dictionary(dm.AllWords, dm.ProjectLanguage());
    std::optional<TBatchSuggestions> memoryIndex(dm);
    Recall batch;
    const TFuzzyLookup lookup{[&](const QList<TFuzzyAsk> &asks) {
                                  QList<TSuggestionQuery> asked;
                                  for (const TFuzzyAsk &ask : asks)
                                      asked.append({ask.source, QStringLiteral("de"), ask.phraseId, 80, 1});
                                  memoryIndex->Prepare(asked);
                              },
                              [&](const TFuzzyAsk &ask) -> std::optional<QString> {
                                  const QList<TSuggestion> best = memoryIndex->Suggest(
                                      {ask.source, QStringLiteral("de"), ask.phraseId, 80, 1});
                                  batch.Count(expected.value(ask.source), 80, best);
                                  return best.isEmpty() ? std::nullopt : std::make_optional(best.first().translation);
                              }};
    const TAutoTranslated counts = AutoTranslate(state, dictionary, lookup);
    std::printf("auto-translate --fuzzy 80 of %d phrases: %.2f s (%d exact, %d fuzzy); recall %d of %d that the "
                "memory holds a text for at 80 or more\n",
                phrases, Ms(t) / 1000, counts.exact, counts.fuzzy, batch.found, batch.reachable);
    // What the batch's word index holds: the heap with it against the heap once it is gone.
    const double heapWith = HeapBytes();
    memoryIndex.reset();
    malloc_trim(0);
    const double indexBytes = heapWith - std::min(heapWith, HeapBytes());
    std::printf("batch word index: %.1f MB for %d rows, %.0f bytes a row\n", indexBytes / 1e6, memory,
                indexBytes / memory);

    if (!poDir.isEmpty()) {
        QDir().mkpath(poDir);
        TExchangeUnits memoryUnits;
        for (int i = 0; i < memory; ++i) {
            TExchangeUnit u;
            u.id = i + 1;
            u.token = QStringLiteral("m%1").arg(i);
            u.source = sources[i];
            u.translation = QStringLiteral("Ü ") + sources[i];
            u.state = TPhraseState::Translated;
            memoryUnits << u;
        }
        TExchangeUnits open;
        for (int i = 0; i < phrases; ++i) {
            TExchangeUnit u;
            u.token = QStringLiteral("t%1").arg(i);
            u.source = queries[i];
            open << u;
        }
        QFile m(QDir(poDir).filePath(QStringLiteral("memory.po")));
        QFile p(QDir(poDir).filePath(QStringLiteral("phrases.pot")));
        if (!m.open(QIODevice::WriteOnly) || !p.open(QIODevice::WriteOnly))
            return 2;
        m.write(WritePo(memoryUnits, {QStringLiteral("memory"), QStringLiteral("de")}));
        p.write(WritePo(open, {QStringLiteral("new"), QStringLiteral("de")}));
    }
    return 0;
}
