#pragma once

// Runs the real lexifold-cli (LEXIFOLD_CLI, set by the test's CMake) on a database in a
// temporary folder, for the tests that drive it on real data.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lexifold::test {

struct TCliResult {
    int status;
    QString out;
    QString err;
};

inline TCliResult RunCli(const QString &folder, const QString &database, const QStringList &args)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(LEXIFOLD_CLI), QStringList{"--database", database} + args);
    if (!process.waitForFinished(240000))
        return {-1, {}, QStringLiteral("timed out")};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

/// The command's output, or "<failed>" (with its error as a warning) when it did not exit 0.
inline QString CliOutputOrFailed(const QString &folder, const QString &database, const QStringList &args)
{
    const TCliResult r = RunCli(folder, database, args);
    if (r.status != 0)
        qWarning("lexifold-cli %s: %s", qPrintable(args.join(' ')), qPrintable(r.err));
    return r.status == 0 ? r.out : QStringLiteral("<failed>");
}

} // namespace lexifold::test
