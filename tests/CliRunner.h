#pragma once

// Runs the real lexifold-cli (LEXIFOLD_CLI, set by the test's CMake) on a database in a
// temporary folder, for the tests that drive it on real data.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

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

/// Runs the command with its standard error on a terminal of its own, as a person sees it;
/// gives what the terminal received.
inline QString RunCliOnTerminal(const QString &folder, const QString &database, const QStringList &args)
{
    int terminal = -1;
    int side = -1;
    if (::openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0)
        return QStringLiteral("<no terminal>");
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setChildProcessModifier([side] { ::dup2(side, STDERR_FILENO); });
    process.start(QStringLiteral(LEXIFOLD_CLI), QStringList{"--database", database} + args);
    const bool started = process.waitForStarted();
    ::close(side);
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    QByteArray shown;
    const auto take = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
    };
    while (started && !process.waitForFinished(20))
        take();
    take();
    ::close(terminal);
    return QString::fromUtf8(shown);
}

} // namespace lexifold::test
