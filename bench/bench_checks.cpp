// Times the quality checks over a generated project: FILES PHP language files of PHRASES
// entries each (defaults 1000 x 100 = 100,000 phrases), every phrase translated, some with a
// quote that breaks the file, a lost placeholder, a lost end mark or a copy of the source.
// The whole check run (reading every file for "does not fit") and the checks alone are timed;
// then pofilter (Translate Toolkit), the field's peer, runs its seven matching tests on the
// same phrases exported to PO, and the ratio is printed.
// Usage: bench_checks [FILES] [PHRASES]

#include "WindowState.h"
#include "checks/Check.h"
#include "commands/PhraseChecks.h"
#include "data/Transaction.h"
#include "exchange/PoFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace lexifold;

namespace {

// Creates or overwrites the file; its folder must exist already. A short write counts as a failure
// and ends the program, since a truncated fixture would falsify the timings.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The kind of text follows from i modulo 5: numbered sentence, printf placeholders, tags, a final
// colon, no end mark. Phrase 7 of a file gives 7 % 5 = 2, the text with tags. None holds a single
// quote, so each fits the quoted PHP line it is written into.
QString Source(int file, int i)
{
    switch (i % 5) {
    case 0:
        return QStringLiteral("Text %1 of file %2.").arg(i).arg(file);
    case 1:
        return QStringLiteral("Hello %s, you have %d new messages");
    case 2:
        return QStringLiteral("Click <b>here</b> to continue");
    case 3:
        return QStringLiteral("Name:");
    default:
        return QStringLiteral("Save file %1").arg(i);
    }
}

// One phrase in seven has a problem of some kind.
QString Translation(const QString &source, int i)
{
    switch (i % 7) {
    case 0:
        // The unescaped apostrophe would end a single-quoted PHP string early.
        return QStringLiteral("L'utilisateur ") + source; // breaks the file
    case 1:
        // Loses the placeholder just where the source has "%s"; other sources come back unchanged
        // and so count as copies. In file 0, phrase 1 becomes "Hello Freund, you have %d new
        // messages", while phrase 8 stays "Name:".
        return QString(source).replace(QStringLiteral("%s"), QStringLiteral("Freund"));
    case 2:
        return source; // a copy
    default:
        return QStringLiteral("Übersetzt: ") + source;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Text that is not a number converts to 0, so the range test below rejects it along with zero
    // and negative values.
    const int files = args.value(1, QStringLiteral("1000")).toInt();
    const int phrases = args.value(2, QStringLiteral("100")).toInt();
    if (files < 1 || phrases < 1) {
        std::fprintf(stderr, "usage: bench_checks [FILES] [PHRASES]\n");
        return 2;
    }
    // Declared before the window state, so it is destroyed after it: the folder with the store in
    // it is removed once the state is gone.
    QTemporaryDir dir(QStringLiteral("/tmp/lexifold-bench-checks-XXXXXX"));
    if (!dir.isValid())
        qFatal("cannot create a folder under /tmp");
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src);

    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(dir.filePath(QStringLiteral("bench.db")));
    QSqlQuery q(dm.Conn);
    q.exec(QStringLiteral("select id from RegExpr where RegExprName='PHP array, single quotes'"));
    if (!q.next())
        qFatal("the stored PHP expression is missing");
    const QString regExprId = q.value(0).toString();
    // Ends the select before the same connection begins to write.
    q.finish();
    dm.RunCommand(QStringLiteral(
                      "insert into ProductsList (ProductName, SrcPath, DstPath, RegExprID) values ('bench', ?, ?, ?)"),
                  {src, dir.filePath(QStringLiteral("dst")), regExprId});
    // The same phrases are kept in three forms: rows in the store for the whole run, this list for
    // the checks alone, and the units for the PO file. They are filled in one loop so that the
    // timings compare equal work.
    QList<TCheckedPhrase> checked;
    TExchangeUnits units;
    {
        // One transaction holds all the inserts; a commit per row would make building the fixture
        // far slower. The block ends it before the datasets are opened.
        Transaction bulk(dm, Transaction::OnError::RollBack);
        for (int f = 0; f < files; ++f) {
            const QString name = QStringLiteral("lang_%1.php").arg(f);
            // The insert's return value is the new file's id, which its phrases refer to. The
            // literal project id 1 relies on the project above being the first one in a new store.
            const qint64 file
                = dm.RunCommand(QStringLiteral("insert into FileName (ProductID, FileName, FilePath) values (1, ?, ?)"),
                                {name, src + QLatin1Char('/')})
                      .toLongLong();
            QByteArray text = "<?php\n";
            for (int i = 0; i < phrases; ++i) {
                const QString token = QStringLiteral("key_%1_%2").arg(f).arg(i);
                const QString source = Source(f, i);
                // The index runs on across files, while the source uses the index within its file.
                // With 100 phrases per file, phrase 6 of file 1 has index 106: 106 % 7 = 1 drops
                // the "%s" that 6 % 5 = 1 put in. The pairing of texts and problems thus shifts
                // from file to file.
                const QString translation = Translation(source, f * phrases + i);
                // The file on disk gets the source text, not the translation. Key and text go in
                // through one arg call, so nothing in the text can be taken for a marker.
                text += QStringLiteral("$lang['%1'] = '%2';\n").arg(token, source).toUtf8();
                dm.RunCommand(QStringLiteral(
                                  "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State)"
                                  " values (1, ?, ?, ?, ?, 1)"),
                              {file, token, source, translation});
                checked.append({token, source, translation, true, false});
                units.append({0, name, token, source, translation, TPhraseState::Translated, false, {}});
            }
            Write(src + QLatin1Char('/') + name, text);
        }
        bulk.Commit();
    }
    // Opened after the commit and before the timer starts, so opening is not part of the measured
    // run.
    dm.ProductsList.Open();
    // Widened before the multiplication, so a large project does not overflow an int.
    const qint64 total = qint64(files) * phrases;

    QElapsedTimer timer;
    timer.start();
    const TCheckResult result = CheckPhrases(state);
    const qint64 runMs = timer.elapsed();
    std::printf("check over %lld phrases in %d files (files read, \"does not fit\" tried): %lld ms, %lld problems\n",
                static_cast<long long>(total), files, static_cast<long long>(runMs),
                static_cast<long long>(result.Problems.size()));

    // Works on the list in memory, without the store or the files, which separates the cost of the
    // checks from that of reading. A phrase counts once for each check that reports it, so one
    // phrase can add several problems.
    timer.restart();
    qint64 found = 0;
    for (const TCheckedPhrase &phrase : std::as_const(checked)) {
        for (const auto &check : Checks())
            found += check->Problem(phrase).isNull() ? 0 : 1;
    }
    const qint64 checksMs = timer.elapsed();
    std::printf("the seven checks alone over the same phrases: %lld ms, %lld problems\n",
                static_cast<long long>(checksMs), static_cast<long long>(found));

    const QString pofilter = QStandardPaths::findExecutable(QStringLiteral("pofilter"));
    // The peer is optional: without it the run still succeeds, with its own figures printed.
    if (pofilter.isEmpty()) {
        std::printf("pofilter not found (translate-toolkit): no peer figure\n");
        return 0;
    }
    // Written before the timer restarts, so the export is not charged to the peer. The peer's time
    // does include starting its process and reading this file.
    Write(dir.filePath(QStringLiteral("in.po")), WritePo(units, {QStringLiteral("bench"), QStringLiteral("de")}));
    QProcess process;
    timer.restart();
    process.start(pofilter, {QStringLiteral("-t"), QStringLiteral("printf"), QStringLiteral("-t"),
                             QStringLiteral("xmltags"), QStringLiteral("-t"), QStringLiteral("startwhitespace"),
                             QStringLiteral("-t"), QStringLiteral("endwhitespace"), QStringLiteral("-t"),
                             QStringLiteral("newlines"), QStringLiteral("-t"), QStringLiteral("endpunc"),
                             QStringLiteral("-t"), QStringLiteral("untranslated"),
                             dir.filePath(QStringLiteral("in.po")), dir.filePath(QStringLiteral("out.po"))});
    // Waits without a time limit, as a large project can exceed the default one. A program that
    // cannot be started also ends here.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("pofilter failed: %s", process.readAllStandardError().constData());
    const qint64 peerMs = timer.elapsed();
    std::printf("pofilter, its seven matching tests on the same phrases as PO: %lld ms\n",
                static_cast<long long>(peerMs));
    // Above 1 the peer took longer: 5000 ms against 2000 ms prints 2.5. A run too short to measure
    // prints 0.0 instead of dividing by zero.
    std::printf("ratio pofilter / lexifold check run: %.1f\n", runMs > 0 ? double(peerMs) / double(runMs) : 0.0);
    return 0;
}
