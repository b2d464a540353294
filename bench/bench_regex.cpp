// Compiles and runs an extraction-like expression over a few MB of generated PHP-like
// script text, and times `grep -P -o` with the same pattern on the same file.
// Usage: bench_regex [MEGABYTES] [RUNS]
#include "regex/RegExpr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Group 1 takes the key and group 2 the text, both free of single quotes. The \s* around the
// equals sign accepts any spacing, and a line has to end its text with '; to count. The same
// string goes to TRegExpr and to grep, so both search for exactly the same thing.
const char *const Pattern = R"(\$lang\['([^']*)'\]\s*=\s*'([^']*)';)";

// The size is checked before a line is added, so the result is never cut inside a line and passes
// the size asked for by less than one line.
QByteArray GenerateScript(qint64 bytes)
{
    // Mostly phrase lines, with code and comments between them; some phrases in Cyrillic.
    QByteArray text = "<?php\n// Language file\n";
    for (int n = 0; text.size() < bytes; ++n) {
        const QByteArray id = QByteArray::number(n);
        // Three lines of every five match the pattern: cases 0, 1 and 3, which write the equals
        // sign with one space, none and two. Case 2 and the default line hold no $lang, so the
        // search also has text to skip.
        switch (n % 5) {
        case 0:
            text += "$lang['menu_" + id + "'] = 'Open the file number " + id + " from the list';\n";
            break;
        case 1:
            text += "$lang['title_" + id + "']='" + QByteArray("Сохранить изменения ") + id + "';\n";
            break;
        case 2:
            text += "if ($user->isAdmin()) { $count = $count + " + id + "; } // not a phrase\n";
            break;
        case 3:
            text += "$lang['msg_" + id + "']  =  'Message " + id + ": the quick brown fox jumps';\n";
            break;
        default:
            text += "/* " + id + " */ $config['key'] = array('a' => 1, 'b' => 2);\n";
        }
    }
    return text;
}

double MBps(qint64 bytes, qint64 ns)
{
    // For example, 8388608 bytes in 40000000 ns are 8 MB in 0.04 s, so 200 MB/s. A time of zero
    // gives 0 instead of a division by zero.
    return ns > 0 ? double(bytes) / (1024.0 * 1024.0) / (double(ns) / 1e9) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? atoi(argv[1]) : 8;
    const int runs = argc > 2 ? atoi(argv[2]) : 5;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.php"));
    const QByteArray bytes = GenerateScript(qint64(megabytes) * 1024 * 1024);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    // Closing flushes what QFile still buffers; without it grep, a process of its own, could read
    // a file that lacks its end.
    file.close();
    std::printf("file: %.1f MB of generated script text\npattern: %s\n", double(bytes.size()) / (1024.0 * 1024.0),
                Pattern);

    QElapsedTimer timer; // monotonic
    timer.start();
    const QString text = QString::fromUtf8(bytes);
    const qint64 decodeNs = timer.nsecsElapsed();

    // -1 stands for no run timed yet, so the first run always sets the best time.
    qint64 bestNs = -1;
    int matches = 0;
    qint64 checksum = 0;
    for (int r = 0; r < runs; ++r) {
        timer.restart();
        // A new object in each run, after the timer restarts, makes every time include compiling
        // the expression as well as the scan.
        lexifold::TRegExpr re;
        re.SetExpression(QString::fromLatin1(Pattern));
        matches = 0;
        checksum = 0;
        for (bool ok = re.Exec(text); ok; ok = re.ExecNext()) {
            ++matches;
            checksum += re.Match(1).size() + re.Match(2).size(); // as extraction takes both groups
        }
        // The matches and the checksum start from zero in each run, so the figures printed are
        // those of one pass and not a sum over the runs.
        const qint64 ns = timer.nsecsElapsed();
        if (bestNs < 0 || ns < bestNs)
            bestNs = ns;
    }
    // The rate is taken from the UTF-8 size of the file, not from the length of the UTF-16 text,
    // so that it compares with grep's.
    std::printf("TRegExpr compile+scan  best of %d: %8.1f ms  %7.1f MB/s  %d matches (group chars %lld)\n", runs,
                double(bestNs) / 1e6, MBps(bytes.size(), bestNs), matches, checksum);
    std::printf("  (decoding the file to UTF-16 once: %.1f ms, not included)\n", double(decodeNs) / 1e6);

    qint64 grepBest = -1;
    int grepMatches = -1;
    for (int r = 0; r < runs; ++r) {
        QProcess grep;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the locale settings inherited from the user, so grep reads the Cyrillic
        // phrases as UTF-8 whatever the caller's locale is.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        grep.setProcessEnvironment(env);
        timer.restart();
        grep.start(QStringLiteral("grep"),
                   {QStringLiteral("-P"), QStringLiteral("-o"), QString::fromLatin1(Pattern), path});
        // -1 waits without a time limit. A grep that finds nothing exits with code 1, which is
        // still a normal exit, so it counts as a run with 0 matches.
        if (!grep.waitForFinished(-1) || grep.exitStatus() != QProcess::NormalExit) {
            std::printf("grep -P -o could not run\n");
            return 1;
        }
        const QByteArray out = grep.readAllStandardOutput();
        const qint64 ns = timer.nsecsElapsed();
        // With -o grep prints each match on a line of its own, so the newlines count the matches;
        // the number should equal TRegExpr's.
        grepMatches = int(out.count('\n'));
        if (grepBest < 0 || ns < grepBest)
            grepBest = ns;
    }
    std::printf("grep -P -o             best of %d: %8.1f ms  %7.1f MB/s  %d matches\n", runs, double(grepBest) / 1e6,
                MBps(bytes.size(), grepBest), grepMatches);
    // The ratio is one of speeds, hence grep's time on top: 200 ms for grep and 100 ms for
    // TRegExpr print 2.00, and a value above 1 means TRegExpr was faster.
    std::printf("ratio TRegExpr/grep: %.2f\n", double(grepBest) / double(bestNs));
    return 0;
}
