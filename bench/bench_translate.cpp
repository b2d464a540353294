// Builds a PHP language file of N entries with its translated copy, extracts it and translates
// it in both "Use token" states, checks the result against the copy and prints the times.
// Usage: bench_translate <folder> <entries>   (writes <folder>/en/lang.php and <folder>/de/lang.php)

#include "WindowState.h"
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

void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString English(int i)
{
    return QStringLiteral("Text number %1 with some words, it\\'s fine").arg(i);
}
QString German(int i)
{
    return QStringLiteral("Text Nummer %1 mit einigen Wörtern, es ist gut").arg(i);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_translate <folder> <entries>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int entries = QString::fromLocal8Bit(argv[2]).toInt();
    QString en = QStringLiteral("<?php\n");
    QString de = en;
    for (int i = 0; i < entries; ++i) {
        const QString key = QStringLiteral("$lang['key_%1'] = '").arg(i, 6, 10, QLatin1Char('0'));
        en += key + English(i) + QStringLiteral("';\n");
        de += key + German(i) + QStringLiteral("';\n");
    }
    Write(folder + "/en/lang.php", en.toUtf8());
    Write(folder + "/de/lang.php", de.toUtf8());
    QFile::remove(folder + "/bench.db");

    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(folder + "/bench.db");
    QSqlQuery q(dm.Conn);
    q.exec("select id, RegExpr from RegExpr where RegExprName='PHP array, single quotes'");
    if (!q.next())
        qFatal("the stored PHP expression is missing");
    const QString regExprId = q.value(0).toString();
    q.finish();
    dm.RunCommand("insert into ProductsList (ProductName, SrcPath, DstPath, RegExprID) values ('bench', ?, ?, ?)",
                  {folder + "/en", folder + "/out", regExprId});
    dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (1, 'lang.php', ?)", {folder + "/en/"});
    dm.ProductsList.Open();

    QElapsedTimer timer;
    timer.start();
    const int added = ExtractPhrases(state);
    const qint64 extractMs = timer.elapsed();
    {
        Transaction guard(dm, Transaction::OnError::RollBack);
        for (int i = 0; i < entries; ++i)
            dm.RunCommand("update WordsList set DstWord=? where id=?", {German(i), i + 1});
        guard.Commit();
    }
    std::printf("entries %d, %.1f MB: extract %d phrases in %lld ms\n", entries, en.toUtf8().size() / 1e6, added,
                extractMs);
    dm.FileName.First(); // reload the file and its phrases, with their translations
    for (const bool useToken : {true, false}) {
        dm.OwnView.UseTokenChecked = useToken;
        timer.restart();
        TranslateScript(state);
        const qint64 ms = timer.elapsed();
        const QString path = SaveTranslated(state);
        const bool same = dm.OwnView.Translation == de;
        std::printf("translate, use token %s: %lld ms, %s\n", useToken ? "on " : "off", ms,
                    same ? "result equals the translated copy" : "RESULT DIFFERS from the translated copy");
        if (!same)
            return 1;
        Q_UNUSED(path);
    }
    return 0;
}
