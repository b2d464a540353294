// How the dictionary commands grow with the number of phrases: each runs on a file of N
// phrases and of FACTOR x N phrases (the "Main" page shown, so a phrase marked on each move
// of the phrase list would show), and the ratio of the times is printed beside FACTOR. A
// command that is linear in rows prints a ratio near FACTOR; one that is quadratic, near
// FACTOR squared.
// Usage: bench_growth [N] [FACTOR] [NAME] [PAGE]   (defaults 20000 and 5; NAME: only the
// commands whose name holds it; PAGE "projects" runs them with the Projects page shown)

#include "WindowState.h"
#include "commands/Dictionary.h"
#include "data/PhraseState.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace lexifold;

namespace {

const char *const kExpression = R"(\$lang\['([^']*)'\]\s*=\s*'([^']*)';)";

struct TFixture {
    QTemporaryDir dir;
    TWindowState state;
    qint64 project = 0;
};

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray Script(int phrases, const QString &token, const QString &text)
{
    QByteArray bytes = "<?php\n";
    for (int i = 0; i < phrases; ++i)
        bytes += QStringLiteral("$lang['%1%2'] = '%3 %2';\n").arg(token).arg(i).arg(text).toUtf8();
    return bytes;
}

bool g_mainPage = true;

// One project with FILES files sharing PHRASES phrases among them; every other phrase has a
// translation stored in a second project, so Auto translate changes half of them.
void Fill(TFixture &f, int phrases, int files)
{
    TDM &dm = f.state.DM;
    dm.Connect(f.dir.filePath("growth.db"));
    Transaction transaction(dm, Transaction::OnError::RollBack);
    const qint64 expression
        = dm.RunCommand("insert into RegExpr (RegExprName, RegExpr) values ('php', ?)", {kExpression}).toLongLong();
    f.project = dm.RunCommand("insert into ProductsList (ProductName, RegExprID) values ('current', ?)", {expression})
                    .toLongLong();
    const qint64 other = dm.RunCommand("insert into ProductsList (ProductName) values ('other')").toLongLong();
    const qint64 otherFile
        = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'o.php', '')", {other})
              .toLongLong();
    const QString insert = QStringLiteral(
        "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < phrases; i += 2)
        dm.RunCommand(insert, {other, otherFile, QStringLiteral("o%1").arg(i), QStringLiteral("PHRASE %1").arg(i),
                               QStringLiteral("Satz %1").arg(i), int(TPhraseState::Translated)});
    const int perFile = phrases / files;
    for (int file = 0; file < files; ++file) {
        const QString name = QStringLiteral("f%1.php").arg(file);
        Write(f.dir.filePath(name), Script(perFile, QStringLiteral("t"), QStringLiteral("Phrase")));
        const qint64 id = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)",
                                        {f.project, name, f.dir.path() + u'/'})
                              .toLongLong();
        for (int i = 0; i < perFile; ++i)
            dm.RunCommand(insert, {f.project, id, QStringLiteral("t%1").arg(i),
                                   QStringLiteral("Phrase %1").arg(file * perFile + i), QString(),
                                   int(TPhraseState::Untranslated)});
    }
    transaction.Commit();
}

using TCommand = std::function<int(TFixture &)>;

// The milliseconds of one command on a fresh fixture of the given size.
qint64 Time(const TCommand &command, int phrases, int files, int &changed)
{
    TFixture f;
    Fill(f, phrases, files);
    f.state.DM.OwnView.MainPage = g_mainPage;
    f.state.DM.ProductsList.Open();
    QElapsedTimer timer;
    timer.start();
    changed = command(f);
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = args.value(1, QStringLiteral("20000")).toInt();
    const int factor = args.value(2, QStringLiteral("5")).toInt();
    if (n < 100 || factor < 2) {
        std::fprintf(stderr, "usage: bench_growth [N] [FACTOR], N >= 100 and FACTOR >= 2\n");
        return 2;
    }

    // A second version of the file for the two file commands: the same tokens translated, and
    // as many new ones.
    const auto translatedCopy = [](TFixture &f, int phrases) {
        const QString path = f.dir.filePath("copy.php");
        Write(path, Script(phrases, QStringLiteral("t"), QStringLiteral("Übersetzt"))
                        + Script(phrases, QStringLiteral("n"), QStringLiteral("Neu")).mid(6));
        return path;
    };
    struct TRow {
        const char *name;
        int files; // the phrases are spread over this many files
        std::function<int(TFixture &, int)> run;
    };
    const TRow rows[] = {
        {"Auto translate (one file)", 1, [](TFixture &f, int) { return AutoTranslate(f.state); }},
        {"Fill the gaps (one file)", 1, [](TFixture &f, int) { return FillGaps(f.state); }},
        {"Import to dictionary (one file)", 1,
         [&](TFixture &f, int phrases) { return ImportTranslations(f.state, translatedCopy(f, phrases)); }},
        {"Add new phrases (one file)", 1,
         [&](TFixture &f, int phrases) { return AddNewPhrases(f.state, translatedCopy(f, phrases)); }},
    };
    std::printf("%-36s %10s %10s %8s %8s\n", "command", "N", "ms", "rows/ms", "growth");
    const QString only = args.value(3);
    g_mainPage = args.value(4) != QStringLiteral("projects");
    std::printf("the %s page shown\n", g_mainPage ? "Main" : "Projects");
    for (const TRow &row : rows) {
        if (!QString::fromLatin1(row.name).contains(only, Qt::CaseInsensitive))
            continue;
        int changed = 0;
        const qint64 small = Time([&](TFixture &f) { return row.run(f, n); }, n, row.files, changed);
        std::printf("%-36s %10d %10lld %8.0f %8s  (%d changed)\n", row.name, n, small,
                    double(n) / qMax<qint64>(small, 1), "", changed);
        const qint64 large = Time([&](TFixture &f) { return row.run(f, n * factor); }, n * factor, row.files, changed);
        std::printf("%-36s %10d %10lld %8.0f %8.1f  (%d changed; x%d rows: %.1f linear, %d quadratic)\n", row.name,
                    n * factor, large, double(n) * factor / qMax<qint64>(large, 1),
                    double(large) / qMax<qint64>(small, 1), changed, factor, double(factor), factor * factor);
        std::fflush(stdout);
    }
    return 0;
}
