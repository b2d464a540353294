// Peak memory of lexifold-cli's extract and translate on one large file, beside the file's
// own size: extract may take at most 3 times the largest file, translate 4 times. The file is a
// PHP language file of a thousand phrases padded with code to the size asked for, written to a
// temporary folder in /tmp; each command runs as a process of its own and its peak resident
// size is what the system reports for it when it ends. translate runs with --save and with
// --stdout, then with --save over a second file of the same size and ten phrases whose
// expression has a context of unbounded length before the token, which only the search through
// the whole text takes.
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

// Runs lexifold-cli with the arguments, its output to the file given, and reads its own peak
// from wait4.
TRun RunCli(const QStringList &arguments, const QByteArray &output = "/dev/null")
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
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

TRun Must(const QStringList &arguments, const QByteArray &output = "/dev/null")
{
    const TRun run = RunCli(arguments, output);
    if (run.status != 0)
        qFatal("lexifold-cli %s failed with %d", qPrintable(arguments.join(u' ')), run.status);
    return run;
}

// The phrases, then lines of code and comments up to the size.
QByteArray LanguageFile(qint64 bytes, int phrases)
{
    QByteArray text = "<?php\n";
    for (int i = 0; i < phrases; ++i)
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
    std::printf("%-37s peak RSS %7.0f MB = %.2f x the file (at most %.0f x): %s\n", command, run.peakMb, ratio, limit,
                ratio <= limit ? "met" : "NOT MET");
}

// A project over dir/NAME/lang/en.php with the stored expression, extracted, and every
// translated-th phrase translated; returns the extraction's run.
TRun AddProject(const QStringList &db, const QString &dir, const QString &name, const QString &expression, int phrases,
                int translated)
{
    Must(db
         + QStringList{"project", "add", name, "--src", dir + "/" + name, "--dst", dir + "/" + name + "-de", "--mask",
                       "*.php", "--expression", expression, "--replace", "en", "--for", "de"});
    Must(db + QStringList{"scan", name});
    const TRun extract = Must(db + QStringList{"extract", name});
    for (int id = 1; id <= phrases; id += translated)
        Must(db + QStringList{"set-translation", QString::number(id), QStringLiteral("Übersetzung %1").arg(id)});
    return extract;
}

// Runs the commands and prints the figures; dir holds big/lang/en.php and whole/lang/en.php and
// is removed at the end.
int Measure(const QString &dir, double fileMb)
{
    const QStringList db{QStringLiteral("--database"), dir + QStringLiteral("/bench.db")};
    const TRun baseline = Must(db + QStringList{"map", "(a)"});
    const TRun extract = AddProject(db, dir, QStringLiteral("big"), QStringLiteral("1"), 1000, 250);
    const TRun translate = Must(db + QStringList{"translate", "big", "--save"});
    const TRun printed = Must(db + QStringList{"translate", "big", "--stdout"});
    // Any run of words before the token: its context has no bound.
    const QString idFile = dir + QStringLiteral("/expression-id");
    Must(db + QStringList{"expression", "add", "unbounded", "(?:\\w+ )*\\$lang\\['([^']*)'\\] = '([^']*)';"},
         QFile::encodeName(idFile));
    QFile id(idFile);
    if (!id.open(QIODevice::ReadOnly))
        qFatal("cannot read the new expression's id");
    AddProject(db, dir, QStringLiteral("whole"), QString::fromLatin1(id.readAll().trimmed()), 10, 3);
    const TRun whole = Must(db + QStringList{"translate", "whole", "--save"});

    std::printf("file: %.0f MB (1000 phrases); lexifold-cli reading no file: %.0f MB\n", fileMb, baseline.peakMb);
    Report("extract", extract, fileMb, 3);
    Report("translate --save", translate, fileMb, 4);
    Report("translate --stdout", printed, fileMb, 4);
    Report("translate --save, whole-text search", whole, fileMb, 4);
    bool written = true;
    for (const char *name : {"big", "whole"}) {
        const bool there = QFile::exists(dir + QStringLiteral("/%1-de/lang/de.php").arg(QLatin1String(name)));
        std::printf("translated copy of %s written: %s\n", name, there ? "yes" : "NO");
        written = written && there;
    }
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
    qint64 size = 0;
    for (const auto &[name, phrases] : {std::pair{"big", 1000}, std::pair{"whole", 10}}) {
        const QString folder = dir.filePath(QStringLiteral("%1/lang").arg(QLatin1String(name)));
        if (!dir.isValid() || !QDir().mkpath(folder))
            qFatal("cannot create a folder under /tmp");
        const QByteArray content = LanguageFile(qint64(megabytes) * 1000 * 1000, phrases);
        QFile file(folder + QStringLiteral("/en.php"));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the language file");
        size = content.size();
    }
    // A child's peak counts what it shared with its parent before it started the program, so
    // the commands are started from this program anew, which never held the file.
    dir.setAutoRemove(false);
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray mebibytes = QByteArray::number(double(size) / (1024.0 * 1024.0));
    execl(self.constData(), self.constData(), "--measure", folder.constData(), mebibytes.constData(),
          static_cast<char *>(nullptr));
    qFatal("cannot start %s again", self.constData());
}
