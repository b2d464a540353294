#pragma once

// A PHP language file of N entries and its translated copy, extracted into a new store with
// every phrase's translation set: what the translation benchmarks run on.

#include "WindowState.h"
#include "commands/Extraction.h"
#include "data/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace lexifold::bench {

inline void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QString English(int i)
{
    return QStringLiteral("Text number %1 with some words, it\\'s fine").arg(i);
}
inline QString German(int i)
{
    return QStringLiteral("Text Nummer %1 mit einigen Wörtern, es ist gut").arg(i);
}

struct TLanguageFile {
    QString Source;     // folder/en/lang.php
    QString Translated; // folder/de/lang.php, what a translation must give
    QString Store;      // folder/bench.db: project 1, file 1, every phrase translated
    qint64 ExtractMs = 0;
    int Extracted = 0;
};

/// Writes the files and the store under folder (each run anew).
inline TLanguageFile MakeLanguageFile(const QString &folder, int entries)
{
    TLanguageFile made;
    made.Source = QStringLiteral("<?php\n");
    made.Translated = made.Source;
    for (int i = 0; i < entries; ++i) {
        const QString key = QStringLiteral("$lang['key_%1'] = '").arg(i, 6, 10, QLatin1Char('0'));
        made.Source += key + English(i) + QStringLiteral("';\n");
        made.Translated += key + German(i) + QStringLiteral("';\n");
    }
    Write(folder + "/en/lang.php", made.Source.toUtf8());
    Write(folder + "/de/lang.php", made.Translated.toUtf8());
    made.Store = folder + "/bench.db";
    QFile::remove(made.Store);

    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(made.Store);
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
    made.Extracted = ExtractPhrases(state);
    made.ExtractMs = timer.elapsed();
    Transaction guard(dm, Transaction::OnError::RollBack);
    for (int i = 0; i < entries; ++i)
        dm.RunCommand("update WordsList set DstWord=? where id=?", {German(i), i + 1});
    guard.Commit();
    return made;
}

} // namespace lexifold::bench
