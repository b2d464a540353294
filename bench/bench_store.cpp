// The same work on both engines the store runs on: a PHP language file of N entries and a
// second project whose phrases translate half of them; Extract Phrases, Auto translate and a
// translation run, timed on a SQLite file and on a PostgreSQL server (a throwaway cluster on
// a Unix socket unless an address is given), with the ratio SQLite : PostgreSQL.
// Usage: bench_store [ENTRIES] [postgresql://...]   (default 20000 entries)

#include "PgCluster.h"
#include "WindowState.h"
#include "commands/Dictionary.h"
#include "commands/Extraction.h"
#include "commands/Translation.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <cstdio>

using namespace lexifold;

namespace {

// Milliseconds of the three timed steps on one engine; main divides them field by field.
struct TTimes {
    qint64 extract = 0;
    qint64 autoTranslate = 0;
    qint64 translate = 0;
};

// Creates the missing parent folders first, as the en folder doesn't exist yet in the new
// temporary folder. A short write ends the program just as a failed open does.
void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Fills the database at the location, a SQLite path or a server address, then times the three
// commands on it. Both engines get the same rows and read the same source file, so the times
// differ by the store.
TTimes Run(const QString &location, const QString &folder, int entries)
{
    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(location);
    QSqlQuery q = dm.Select("select id from RegExpr where RegExprName='PHP array, single quotes'");
    if (!q.next())
        qFatal("the stored PHP expression is missing");
    const QString regExprId = q.value(0).toString();
    {
        // The other project: half of the texts, translated.
        Transaction fill(dm, Transaction::OnError::RollBack);
        // All the rows go in under one transaction, which spares a commit for each of the
        // thousands of inserts.
        const QVariant other = dm.RunCommand("insert into ProductsList (ProductName) values ('others')");
        const QVariant otherFile
            = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'o.php', '')", {other});
        // Only even numbers get a translation: 20000 entries give 10000 rows, 5 entries give 3 (0,
        // 2 and 4). The source text has to stay the same, word for word, as the one main writes
        // into lang.php, or Auto translate would find no equal phrase.
        for (int i = 0; i < entries; i += 2)
            dm.RunCommand("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, "
                          "?, ?, ?, ?, 2)",
                          {other, otherFile, QStringLiteral("o%1").arg(i),
                           QStringLiteral("Text number %1 with some words").arg(i),
                           QStringLiteral("Text Nummer %1 mit einigen Wörtern").arg(i)});
        // This project is inserted after the other one because the code below picks it as the last
        // of the list.
        const QVariant project
            = dm.RunCommand("insert into ProductsList (ProductName, SrcPath, DstPath, RegExprID) values ('bench', ?, "
                            "?, ?)",
                            {folder + "/en", folder + "/out", regExprId});
        // The file is entered by hand, so no scan is needed before the extraction.
        dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'lang.php', ?)",
                      {project, folder + "/en/"});
        // The commit comes before the lists are opened and the timer starts, so filling the
        // database is not part of any time.
        fill.Commit();
    }
    dm.ProductsList.Open();
    dm.ProductsList.Last(); // the bench project and its file
    TTimes times;
    QElapsedTimer timer;
    timer.start();
    // The order matters: Auto translate works on the phrases the extraction has just stored, and
    // the translation run uses the translations Auto translate has filled in. The timer restarts
    // between them, so each time stands alone.
    const int added = ExtractPhrases(state);
    times.extract = timer.elapsed();
    timer.restart();
    const int changed = AutoTranslate(state);
    times.autoTranslate = timer.elapsed();
    timer.restart();
    TranslateScript(state);
    times.translate = timer.elapsed();
    // The driver name tells the engines' lines apart, and the two counts show whether both did the
    // same work.
    std::printf("%s: extract %d phrases %lld ms, auto translate %d %lld ms, translation run %lld ms\n",
                qPrintable(dm.Conn.driverName()), added, times.extract, changed, times.autoTranslate, times.translate);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int entries = args.size() > 1 ? args[1].toInt() : 20000;
    if (entries <= 0) {
        std::fprintf(stderr, "usage: bench_store [ENTRIES] [postgresql://...]\n");
        return 2;
    }
    QString server = args.value(2);
    // Without an address the shared test cluster serves, with a database made for this run; where
    // it isn't running, the reason is printed and nothing is timed.
    if (server.isEmpty()) {
        test::TPgCluster &cluster = test::TPgCluster::Shared();
        if (!cluster.Running()) {
            std::fprintf(stderr, "bench_store: no PostgreSQL server: %s%s\n", qPrintable(cluster.MissingPackage()),
                         qPrintable(cluster.Problem()));
            return 2;
        }
        server = cluster.CreateDatabase(QStringLiteral("bench"));
    }
    QTemporaryDir dir;
    const QString folder = dir.path();
    QString en = QStringLiteral("<?php\n");
    // The key is padded to six digits while the text has the plain number: entry 42 becomes
    // key_000042 with 'Text number 42 with some words'.
    for (int i = 0; i < entries; ++i)
        en += QStringLiteral("$lang['key_%1'] = 'Text number %2 with some words';\n")
                  .arg(i, 6, 10, QLatin1Char('0'))
                  .arg(i);
    Write(folder + "/en/lang.php", en.toUtf8());
    try {
        const TTimes file = Run(folder + "/bench.db", folder, entries);
        const TTimes pg = Run(server, folder, entries);
        // SQLite's time is scaled to 1: 400 ms against 1000 ms prints 1 : 2.50, and a figure below
        // 1 means PostgreSQL was faster. A step too short to measure counts as 1 ms, which avoids
        // dividing by zero.
        const auto ratio = [](qint64 a, qint64 b) {
            return QStringLiteral("1 : %1").arg(double(b) / qMax<qint64>(a, 1), 0, 'f', 2);
        };
        std::printf("SQLite : PostgreSQL (time) -- extract %s, auto translate %s, translation run %s\n",
                    qPrintable(ratio(file.extract, pg.extract)),
                    qPrintable(ratio(file.autoTranslate, pg.autoTranslate)),
                    qPrintable(ratio(file.translate, pg.translate)));
    } catch (const Error &e) {
        std::fprintf(stderr, "bench_store: %s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
