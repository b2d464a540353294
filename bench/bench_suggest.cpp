// The fuzzy memory at size: suggestions for one phrase against a memory of MEMORY translated
// rows, and "auto-translate --fuzzy" of PHRASES untranslated phrases against it. The texts are
// sentences of 3 to 10 made-up words; each phrase is a stored sentence with one word changed.
// Usage: bench_suggest [MEMORY] [PHRASES] [--write-po DIR]   (defaults 1000000 and 10000)
// --write-po writes the memory and the phrases as PO files (memory.po, phrases.pot) for
// Translate Toolkit's pot2po, which bench/suggest_vs_pot2po.sh runs beside it.

#include "WindowState.h"
#include "commands/Dictionary.h"
#include "commands/Suggestions.h"
#include "data/Transaction.h"
#include "exchange/PoFile.h"
#include "translate/StoredTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace lexifold;

namespace {

QStringList Vocabulary(QRandomGenerator &random)
{
    static const char *syllables[] = {"ka",  "lo",  "mi",  "ne",  "ru",  "sa",  "ti",  "vo",
                                      "ze",  "pa",  "qui", "dor", "fen", "gal", "hum", "jor",
                                      "lek", "mun", "nos", "pil", "rak", "sul", "tor", "wen"};
    QStringList words;
    for (int i = 0; i < 6000; ++i) {
        QString w;
        const int n = 1 + int(random.bounded(3));
        for (int k = 0; k < n; ++k)
            w += QLatin1String(syllables[random.bounded(int(std::size(syllables)))]);
        words << w;
    }
    return words;
}

QString Sentence(QRandomGenerator &random, const QStringList &words)
{
    QStringList s;
    const int n = 3 + int(random.bounded(8));
    for (int i = 0; i < n; ++i)
        s << words[int(random.bounded(int(words.size())))];
    s[0][0] = s[0][0].toUpper();
    return s.join(u' ') + u'.';
}

QString ChangeOneWord(QRandomGenerator &random, const QString &sentence)
{
    QStringList s = sentence.split(u' ');
    const int at = int(random.bounded(int(s.size())));
    s[at] = s[at].endsWith(u'.') ? s[at].chopped(1) + QStringLiteral("s.") : s[at] + u's';
    return s.join(u' ');
}

double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString poDir;
    if (const qsizetype at = args.indexOf(QStringLiteral("--write-po")); at >= 0 && at + 1 < args.size()) {
        poDir = args[at + 1];
        args.remove(at, 2);
    }
    const int memory = args.size() > 0 ? args[0].toInt() : 1000000;
    const int phrases = args.size() > 1 ? args[1].toInt() : 10000;
    if (memory < phrases || phrases <= 0) {
        std::fprintf(stderr, "usage: bench_suggest [MEMORY] [PHRASES] [--write-po DIR], MEMORY >= PHRASES > 0\n");
        return 2;
    }

    QRandomGenerator random(42);
    const QStringList words = Vocabulary(random);
    QStringList sources;
    sources.reserve(memory);
    for (int i = 0; i < memory; ++i)
        sources << Sentence(random, words);

    QTemporaryDir dir;
    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(dir.filePath(QStringLiteral("memory.db")));

    QElapsedTimer t;
    t.start();
    qint64 project = 0;
    qint64 file = 0;
    {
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
        project = dm.RunCommand("insert into ProductsList (ProductName, Language) values ('new', 'de')").toLongLong();
        file = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'new.php', '')", {project})
                   .toLongLong();
        transaction.Commit();
    }
    std::printf("memory of %d translated rows stored and indexed: %.1f s\n", memory, Ms(t) / 1000);

    QStringList queries;
    for (int i = 0; i < phrases; ++i)
        queries << ChangeOneWord(random, sources[int(random.bounded(memory))]);

    // One phrase at a time, as the phrase editor asks.
    QList<double> times;
    int found = 0;
    for (int i = 0; i < std::min(200, phrases); ++i) {
        t.restart();
        found += !Suggest(dm, {queries[i], QStringLiteral("de"), 0, 75, 3}).isEmpty();
        times << Ms(t);
    }
    std::sort(times.begin(), times.end());
    std::printf("suggest, %lld phrases one by one: median %.2f ms, 95th percentile %.2f ms, max %.2f ms; %d of them "
                "got a suggestion\n",
                qlonglong(times.size()), times[times.size() / 2], times[times.size() * 95 / 100], times.last(), found);

    {
        Transaction transaction(dm, Transaction::OnError::RollBack);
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
    const TAutoTranslated counts
        = AutoTranslate(state, dictionary, [&](const QString &source, qint64 id) -> std::optional<QString> {
              const QList<TSuggestion> best = Suggest(dm, {source, QStringLiteral("de"), id, 80, 1});
              return best.isEmpty() ? std::nullopt : std::make_optional(best.first().translation);
          });
    std::printf("auto-translate --fuzzy 80 of %d phrases: %.2f s (%d exact, %d fuzzy)\n", phrases, Ms(t) / 1000,
                counts.exact, counts.fuzzy);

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
