// Times "Auto translate" of a file's phrases against a large dictionary: the dictionary read,
// the index build, the lookups alone and the whole command, beside a sample of the
// row-by-row lookup (a case-insensitive Locate over the dictionary per phrase).
// Usage: bench_dictionary [PHRASES] [STORED]   (defaults 10000 and 200000)

#include "WindowState.h"
#include "commands/Dictionary.h"
#include "data/Transaction.h"
#include "translate/StoredTranslations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QFile>

#include <cstdio>

using namespace lexifold;

namespace {

void Fill(TDM &dm, int phrases, int stored)
{
    Transaction transaction(dm, Transaction::OnError::RollBack);
    const qint64 project = dm.RunCommand("insert into ProductsList (ProductName) values ('current')").toLongLong();
    const qint64 other = dm.RunCommand("insert into ProductsList (ProductName) values ('others')").toLongLong();
    // No path: the cascade opens the phrase list without loading a file.
    const qint64 file = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'big.php', '')",
                                      {project})
                            .toLongLong();
    const qint64 otherFile
        = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'o.php', '')", {other})
              .toLongLong();
    const QString insert = QStringLiteral(
        "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, ?, ?, ?, ?)");
    // The other project's phrases; the first half of the current file's texts are among them,
    // in capitals, with a translation.
    for (int i = 0; i < stored - phrases; ++i) {
        const QString text = i % 2 == 0 && i / 2 < phrases / 2 ? QStringLiteral("PHRASE NUMBER %1").arg(i / 2)
                                                               : QStringLiteral("Other phrase %1").arg(i);
        dm.RunCommand(insert, {other, otherFile, QStringLiteral("o%1").arg(i), text,
                               QStringLiteral("Übersetzung %1").arg(i), 2});
    }
    for (int i = 0; i < phrases; ++i)
        dm.RunCommand(insert, {project, file, QStringLiteral("t%1").arg(i), QStringLiteral("Phrase number %1").arg(i),
                               QString(), 0});
    transaction.Commit();
}

// The resident memory of this process in kilobytes.
qint64 ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int phrases = args.size() > 1 ? args[1].toInt() : 10000;
    const int stored = args.size() > 2 ? args[2].toInt() : 200000;
    if (phrases <= 0 || stored < phrases) {
        std::fprintf(stderr, "usage: bench_dictionary [PHRASES] [STORED], PHRASES > 0 and STORED >= PHRASES\n");
        return 2;
    }

    QTemporaryDir dir;
    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(dir.filePath("bench.db"));
    QElapsedTimer timer;
    timer.start();
    Fill(dm, phrases, stored);
    std::printf("fixture: %d phrases in the current file, %d stored in all (%lld ms to write)\n", phrases, stored,
                timer.elapsed());
    dm.ProductsList.Open();

    // The lookups as the command does them: one index of the dictionary, one probe per phrase.
    Dataset &words = dm.WordsList;
    QStringList sources;
    for (int row = 0; row < words.RecordCount(); ++row)
        sources << words.Value(row, int(words.FieldNames().indexOf("SrcWord"))).toString();
    {
        const qint64 before = ResidentKb();
        timer.restart();
        const TStoredTranslations dictionary(dm.AllWords, QString());
        const qint64 buildMs = timer.elapsed();
        const qint64 held = ResidentKb() - before;
        std::printf(
            "dictionary memory: %lld kB for %d stored rows, %.0f bytes per stored row (the snapshot of AllWords "
            "and the index, both held while the command runs)\n",
            held, stored, held * 1024.0 / stored);
        timer.restart();
        int found = 0;
        for (const QString &source : sources)
            found += dictionary.Find(source) != nullptr;
        const qint64 lookupUs = timer.nsecsElapsed() / 1000;
        std::printf("dictionary read and indexed (%lld texts): %lld ms; %lld lookups: %lld us (%d found)\n",
                    qlonglong(dictionary.Size()), buildMs, qlonglong(sources.size()), lookupUs, found);

        // The row-by-row lookup, on a sample spread over the file: each phrase walks the
        // dictionary until it matches, and to its end when nothing does.
        const int sample = qMin(100, phrases);
        timer.restart();
        for (int i = 0; i < sample; ++i)
            dm.AllWords.Locate("SrcWord", sources[int(qint64(i) * phrases / sample)]);
        const qint64 sampleMs = timer.elapsed();
        std::printf("row-by-row Locate: %d lookups %lld ms, about %lld ms for all %d\n", sample, sampleMs,
                    sampleMs * phrases / sample, phrases);
    }

    timer.restart();
    const int changed = AutoTranslate(state);
    std::printf("Auto translate, whole command: %lld ms, %d translations changed\n", timer.elapsed(), changed);
    return 0;
}
