// Times "Extract Phrases" over a generated project: FILES PHP language files of PHRASES entries
// each under a temporary folder in /tmp, a fresh database, the stored PHP array expression.
// A second run over the same files stores nothing new and is timed too.
// Usage: bench_extract [FILES] [PHRASES]   (defaults 1000 files, 100 phrases each)

#include "WindowState.h"
#include "commands/Extraction.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace lexifold;

namespace {

// The folder must exist already. A partial write ends the program, because the phrase counts
// checked at the end depend on complete files.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Each arg call fills both places of its marker: entry 7 of file 3 reads $lang['key_3_7'] = 'Text
// 7 of file 3, it\'s fine'; in the file. The escaped quote makes the expression read past a quote
// inside the text. File and entry number together keep every key and text distinct.
QByteArray LanguageFile(int file, int phrases)
{
    QByteArray text = "<?php\n";
    for (int i = 0; i < phrases; ++i)
        text += QStringLiteral("$lang['key_%1_%2'] = 'Text %2 of file %1, it\\'s fine';\n").arg(file).arg(i).toUtf8();
    return text;
}

// For statements that give a single number; a failed query or one without a row ends the program.
qint64 Count(TDM &dm, const QString &sql)
{
    QSqlQuery q(dm.Conn);
    if (!q.exec(sql) || !q.next())
        qFatal("cannot count: %s", qPrintable(sql));
    return q.value(0).toLongLong();
}

// Times the extraction alone; the number of phrases it reports as added goes back through the
// reference.
qint64 TimedExtraction(TWindowState &state, int &added)
{
    QElapsedTimer timer;
    timer.start();
    added = ExtractPhrases(state);
    return timer.elapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int files = args.value(1, QStringLiteral("1000")).toInt();
    const int phrases = args.value(2, QStringLiteral("100")).toInt();
    // An argument that is not a number has become 0 by now and is refused here too.
    if (files < 1 || phrases < 1) {
        std::fprintf(stderr, "usage: bench_extract [FILES] [PHRASES]\n");
        return 2;
    }
    QTemporaryDir dir(QStringLiteral("/tmp/lexifold-bench-extract-XXXXXX"));
    if (!dir.isValid())
        qFatal("cannot create a folder under /tmp");
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src);
    qint64 bytes = 0;
    for (int f = 0; f < files; ++f) {
        const QByteArray text = LanguageFile(f, phrases);
        // Names and folder must match the rows inserted further down, or the extraction would look
        // for other files.
        Write(src + QStringLiteral("/lang_%1.php").arg(f), text);
        bytes += text.size();
    }

    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(dir.filePath(QStringLiteral("bench.db")));
    QSqlQuery q(dm.Conn);
    q.exec(QStringLiteral("select id from RegExpr where RegExprName='PHP array, single quotes'"));
    if (!q.next())
        qFatal("the stored PHP expression is missing");
    const QString regExprId = q.value(0).toString();
    q.finish();
    // The first project of a new store; the file rows below refer to it by the literal id 1.
    dm.RunCommand(QStringLiteral(
                      "insert into ProductsList (ProductName, SrcPath, DstPath, RegExprID) values ('bench', ?, ?, ?)"),
                  {src, dir.filePath(QStringLiteral("dst")), regExprId});
    {
        Transaction bulk(dm, Transaction::OnError::RollBack);
        // The stored folder ends with a separator because folder and name are joined with nothing
        // between. The files are registered in one transaction, outside the timed part.
        for (int f = 0; f < files; ++f)
            dm.RunCommand(QStringLiteral("insert into FileName (ProductID, FileName, FilePath) values (1, ?, ?)"),
                          {QStringLiteral("lang_%1.php").arg(f), src + QLatin1Char('/')});
        bulk.Commit();
    }
    dm.ProductsList.Open();

    int added = 0;
    const qint64 firstMs = TimedExtraction(state, added);
    // Counted before the second run, so it shows what the first one really stored, independently
    // of the number it reported.
    const qint64 stored = Count(dm, QStringLiteral("select count(*) from WordsList"));
    // The rate scales milliseconds to seconds: 100000 phrases in 4000 ms print as 25000 per
    // second. A time of 0 ms prints 0.
    std::printf("Extract Phrases, %d files, %.1f MB: %lld ms, %d phrases added (%.0f per second)\n", files, bytes / 1e6,
                static_cast<long long>(firstMs), added, firstMs > 0 ? added * 1000.0 / firstMs : 0.0);
    int again = 0;
    // The files and the store are unchanged, so this measures reading and matching phrases that
    // are already there.
    const qint64 secondMs = TimedExtraction(state, again);
    std::printf("Extract Phrases again over the same files: %lld ms, %d phrases added\n",
                static_cast<long long>(secondMs), again);
    const qint64 expected = qint64(files) * phrases;
    // Timings count only if the work was right: with the defaults, 1000 * 100 = 100000 phrases
    // must be both reported and stored, and the second run must add none. Otherwise the exit code
    // is 1, which a calling script can test.
    if (added != expected || stored != expected || again != 0) {
        std::printf("UNEXPECTED: %lld phrases expected once, %lld stored, %d added by the second run\n",
                    static_cast<long long>(expected), static_cast<long long>(stored), again);
        return 1;
    }
    std::printf("phrase table holds the %lld expected phrases\n", static_cast<long long>(stored));
    return 0;
}
