// Peak memory of lexifold-cli's extract and translate --save on one large file, beside the
// file's own size: extract may take at most 3 times the largest file, translate 4 times.
// The file is a PHP language file of a thousand phrases padded with code to the size asked
// for, written to a temporary folder in /tmp; each command runs as a process of its own and
// its peak resident size is what the system reports for it when it ends.
// Usage: bench_memory [MEGABYTES]   (default 200)

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct TRun {
    int status = -1;
    double peakMb = 0; // the child's peak resident set size
};

// Runs lexifold-cli with the arguments, its output to /dev/null, and reads its own peak from wait4.
TRun RunCli(const QStringList &arguments)
{
    QList<QByteArray> owned{QByteArrayLiteral(LEXIFOLD_CLI)};
    for (const QString &argument : arguments)
        owned << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    TRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", LEXIFOLD_CLI);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        qFatal("cannot wait for %s", LEXIFOLD_CLI);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMb = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return run;
}

TRun Must(const QStringList &arguments)
{
    const TRun run = RunCli(arguments);
    if (run.status != 0)
        qFatal("lexifold-cli %s failed with %d", qPrintable(arguments.join(u' ')), run.status);
    return run;
}

// A thousand phrases, then lines of code and comments up to the size.
QByteArray LanguageFile(qint64 bytes)
{
    QByteArray text = "<?php\n";
    for (int i = 0; i < 1000; ++i)
        text += "$lang['key_" + QByteArray::number(i) + "'] = 'Text number " + QByteArray::number(i) + "';\n";
    const QByteArray filler = "// padding: if ($count > 0) { $total += $count * 2; } else { $total = 0; }\n";
    text.reserve(bytes + filler.size());
    while (text.size() < bytes)
        text += filler;
    return text;
}

void Report(const char *command, const TRun &run, double fileMb, double limit)
{
    const double ratio = run.peakMb / fileMb;
    std::printf("%-22s peak RSS %7.0f MB = %.2f x the file (at most %.0f x): %s\n", command, run.peakMb, ratio, limit,
                ratio <= limit ? "met" : "NOT MET");
}

// Runs the commands and prints the figures; dir holds src/lang/en.php and is removed at the end.
int Measure(const QString &dir, double fileMb)
{
    const QStringList db{QStringLiteral("--database"), dir + QStringLiteral("/bench.db")};
    Must(db
         + QStringList{"project", "add", "Big", "--src", dir + "/src", "--dst", dir + "/dst", "--mask", "*.php",
                       "--expression", "1", "--replace", "en", "--for", "de"});
    Must(db + QStringList{"scan", "Big"});
    const TRun baseline = Must(db + QStringList{"map", "(a)"});
    const TRun extract = Must(db + QStringList{"extract", "Big"});
    for (int id = 1; id <= 1000; id += 250)
        Must(db + QStringList{"set-translation", QString::number(id), QStringLiteral("Übersetzung %1").arg(id)});
    const TRun translate = Must(db + QStringList{"translate", "Big", "--save"});

    std::printf("file: %.0f MB (1000 phrases); lexifold-cli reading no file: %.0f MB\n", fileMb, baseline.peakMb);
    Report("extract", extract, fileMb, 3);
    Report("translate --save", translate, fileMb, 4);
    const bool written = QFile::exists(dir + QStringLiteral("/dst/lang/de.php"));
    std::printf("translated copy written: %s\n", written ? "yes" : "NO");
    QDir(dir).removeRecursively();
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--measure"))
        return Measure(args.value(2), args.value(3).toDouble());
    const int megabytes = args.value(1, QStringLiteral("200")).toInt();
    if (megabytes < 1) {
        std::fprintf(stderr, "usage: bench_memory [MEGABYTES]\n");
        return 2;
    }
    QTemporaryDir dir(QStringLiteral("/tmp/lexifold-bench-memory-XXXXXX"));
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(QStringLiteral("src/lang"))))
        qFatal("cannot create a folder under /tmp");
    const QByteArray content = LanguageFile(qint64(megabytes) * 1000 * 1000);
    QFile file(dir.filePath(QStringLiteral("src/lang/en.php")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the language file");
    file.close();
    // A child's peak counts what it shared with its parent before it started the program, so
    // the commands are started from this program anew, which never held the file.
    dir.setAutoRemove(false);
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray size = QByteArray::number(double(content.size()) / (1024.0 * 1024.0));
    execl(self.constData(), self.constData(), "--measure", folder.constData(), size.constData(),
          static_cast<char *>(nullptr));
    qFatal("cannot start %s again", self.constData());
}
