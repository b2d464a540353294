/*
 * Runs the command-line program as a separate process and checks its exit status, standard output,
 * standard error and the files it writes. Each test gets its own temporary folder, which holds the
 * sources, the destination and by default the database, so ids can be expected to count from 1. A
 * usual test writes source files, stores an expression and a project, scans, extracts, and then
 * runs the command under test. State passes from one command to the next only through the database
 * and the folder. Some tests start the process themselves, because they kill it midway or limit
 * its memory.
 */
#include "CliRunner.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "data/datamodule.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// lexifold-cli end to end: the real binary on fixture folders and a temporary database.
class tst_Cli : public QObject {
    Q_OBJECT

    struct Result {
        // The program's exit code, or -1 when the run took longer than Run waits. The tests expect
        // 0 for success, 1 when a search finds nothing or a check finds problems, and 2 for a
        // failure.
        int status;
        QString out;
        QString err;
    };

    // Made anew by init and dropped by cleanup, which removes the folder and what the test put in
    // it. Path, Write, Read and Run all depend on it, so they work only inside a test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_expression; // the id of the expression PrepareExtractedProject stored

    QString Path(const QString &name) const { return m_dir->filePath(name); }
    void Write(const QString &name, const QByteArray &bytes) { lexifold::test::WriteFile(Path(name), bytes); }
    QByteArray Read(const QString &name) { return lexifold::test::ReadFile(Path(name)); }
    // childSetup runs in the child before the program starts (limits, another user).
    Result Run(QStringList args, const QByteArray &input = {}, const std::function<void()> &childSetup = {},
               const QString &database = {})
    {
        QProcess process;
        // Relative folders given to a command are resolved against this one, which the tests with
        // "site" and "big" rely on.
        process.setWorkingDirectory(m_dir->path());
        if (childSetup)
            process.setChildProcessModifier(childSetup);
        // The database option stands before the command words, so a test's own arguments follow it
        // unchanged, including an empty list or a second --database.
        process.start(QStringLiteral(LEXIFOLD_CLI),
                      QStringList{"--database",
                                  lexifold::test::StoreLocation(database.isEmpty() ? Path("cli.db") : database)}
                          + args);
        process.write(input);
        // Gives the program an end of input; a command that reads standard input would otherwise
        // wait for more until the time limit.
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            return {-1, {}, QStringLiteral("timed out")};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Runs a command that must succeed and gives its standard output.
    QString Ok(const QStringList &args)
    {
        // A failure does not stop the test here: it is logged, and the returned text carries the
        // error, so a comparison with the expected output fails and shows the reason. Callers that
        // ignore the result, as in setup steps, have only the log line.
        const Result r = Run(args);
        if (r.status != 0)
            qWarning() << args << r.status << r.err;
        return r.status == 0 ? r.out : QStringLiteral("<failed: %1>").arg(r.err);
    }

    // A project with two language files, scanned and ready for extraction.
    void PrepareExtractedProject()
    {
        // Despite the method's name nothing is extracted yet. After an extraction the ids are
        // fixed by the order here: file 1 is en.txt with phrases 1 (title) and 2 (bye), and file 2
        // is help.txt with phrase 3. Many tests use these numbers directly.
        Write("src/en.txt", "title=Hello;\nbye=Good bye;\n");
        Write("src/more/help.txt", "help=Help;\n");
        // Group 1 is the token and group 2 the text, which ends at the first semicolon or line
        // break. That is why a semicolon inside a translation breaks it in the tests below. The
        // command prints the new id with a line break, which is trimmed so that the id can serve
        // as an argument.
        m_expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "Demo", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt", "--expression",
            m_expression});
        Ok({"scan", "Demo"});
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void mapPrintsDiagnosticAndGroups_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        // A first line for the diagnostic, empty when there is none, then one line per group with
        // its text, start and length. Starts count from 1 and the length includes the brackets: in
        // a(b)c group 1 shows b, but starts at 2 and is 3 long.
        QTest::addColumn<QString>("expected");
        QTest::newRow("balanced") << "a(b)c" << "\n$0: a(b)c\t1\t5\n$1: b\t2\t3\n";
        // Brackets round the whole expression are taken as $0 itself: the text loses them, the
        // length of 4 still counts them, and no $1 is listed.
        QTest::newRow("one outer group") << "(ab)" << "\n$0: ab\t1\t4\n";
        // The group that never closes is still listed, with empty text and zeros for its place.
        QTest::newRow("unclosed") << "(a" << "Not enough \")\"\n$0: (a\t1\t2\n$1: \t0\t0\n";
        QTest::newRow("unexpected") << "a)b" << "Unexpected \")\". Doubleclick here!\n$0: a)b\t1\t3\n";
        // clang-format on
    }
    void mapPrintsDiagnosticAndGroups()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(Ok({"map", expression}), expected);
    }

    void tryOnStandardInputAndFiles()
    {
        // Places are first and last character, counted from 1. A group that took no part in the
        // match is reported as not found instead of being left out, so the numbering stays
        // aligned.
        QCOMPARE(Run({"try", "(a)?(b)"}, "b").out, QString("$0 [1 - 1]: b\n$1 not found!\n$2 [1 - 1]: b\n"));
        Write("sample.txt", "aXa");
        QCOMPARE(Ok({"try", "a", Path("sample.txt"), "--all"}), QString("$0 [1 - 1]: a\n\n$0 [3 - 3]: a\n"));
        QCOMPARE(Ok({"try", "a", Path("sample.txt")}), QString("$0 [1 - 1]: a\n"));
        // An empty match ends one before it starts, hence 1 - 0 and 2 - 1. The search has to step
        // on by a character after each, or it would find the same empty match forever; none is
        // reported after the final b.
        QCOMPARE(Run({"try", "x*", "--all"}, "ab").out, QString("$0 [1 - 0]: \n\n$0 [2 - 1]: \n"));
    }

    // A sample read as a windows-1251 project reads it, \xNN as that code page's bytes.
    void tryWithTheProjectsCodePage()
    {
        Write("ru.txt", "hi=\xCF\xF0\xE8\xE2\xE5\xF2;"); // "Привет"
        // Places count characters: h and i are 1 and 2, the equals sign is 3, the six letters are
        // 4 to 9 and the semicolon is 10.
        QCOMPARE(Ok({"try", "=([\\xC0-\\xFF]+);", Path("ru.txt"), "--encoding", "windows-1251"}),
                 QString::fromUtf8("$0 [3 - 10]: =Привет;\n$1 [4 - 9]: Привет\n"));
        // Without it the sample is windows-1252 and the range U+00C0 to U+00FF.
        QCOMPARE(Ok({"try", "=([\\xC0-\\xFF]+);", Path("ru.txt")}),
                 QString::fromUtf8("$0 [3 - 10]: =\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2;\n$1 [4 - 9]: "
                                   "\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2\n"));
    }

    void tryExitStatus()
    {
        // No match and a broken expression must be told apart by a calling script: 1 for the
        // first, with nothing on standard output, and 2 for the second.
        const Result none = Run({"try", "z"}, "abc");
        QCOMPARE(none.status, 1);
        QCOMPARE(none.out, QString());
        QVERIFY(none.err.contains("Regexpr. not found in string."));
        const Result bad = Run({"try", "a(b"}, "abc");
        QCOMPARE(bad.status, 2);
        QVERIFY2(bad.err.startsWith("lexifold-cli: Error: \"TRegExpr(comp): "), qPrintable(bad.err));
        QCOMPARE(Run({"try", "a", Path("missing.txt")}).err,
                 "lexifold-cli: Cannot open file " + Path("missing.txt") + "\n");
    }

    void usageErrorsAndFailures_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("args");
        // Compared as the start of standard error, so a row needs only as much of the message as
        // tells its case from the others.
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << "Usage: lexifold-cli";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "lexifold-cli: unknown command";
        QTest::newRow("missing argument") << QStringList{"project", "add"} << "lexifold-cli: usage: lexifold-cli project add NAME";
        QTest::newRow("unknown option") << QStringList{"scan", "x", "--bogus"} << "lexifold-cli: Unknown option 'bogus'";
        QTest::newRow("unknown project") << QStringList{"files", "Nope"} << "lexifold-cli: No project with the id or name \"Nope\"";
        QTest::newRow("unknown expression") << QStringList{"project", "add", "p", "--expression", "42"}
                                            << "lexifold-cli: No stored expression with the id \"42\"";
        QTest::newRow("unknown code page") << QStringList{"project", "add", "p", "--encoding", "klingon"}
                                           << "lexifold-cli: Unknown code page \"klingon\"";
        QTest::newRow("delete without file") << QStringList{"delete-phrases", "p"} << "lexifold-cli: delete-phrases needs --file";
        // Run has already given a database, so this later, empty value must be noticed and refused
        // rather than ignored in favour of the first.
        QTest::newRow("empty database value") << QStringList{"--database=", "project", "list"}
                                              << "lexifold-cli: --database needs a file name";
        // The same option is refused in two ways, depending on its place: before the command it is
        // a program option that this command cannot use, after the command it is looked up among
        // that command's own options.
        QTest::newRow("json before a command that lists nothing") << QStringList{"--json", "set-translation", "1", "x"}
                                                                  << "lexifold-cli: --json is an option of the listing commands only";
        QTest::newRow("json after a command that lists nothing") << QStringList{"set-translation", "1", "x", "--json"}
                                                                 << "lexifold-cli: Unknown option 'json'";
        // clang-format on
    }
    void usageErrorsAndFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = Run(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    }

    void helpForProgramAndCommands()
    {
        const Result program = Run({"--help"});
        QCOMPARE(program.status, 0);
        QVERIFY(program.out.contains("project add"));
        const Result scan = Run({"scan", "--help"});
        QCOMPARE(scan.status, 0);
        QVERIFY(scan.out.startsWith("Usage: lexifold-cli scan PROJECT"));
        QVERIFY(scan.out.contains("--no-subfolders"));
    }

    // Every command's help lists each of its arguments whole, with what it is, and only those:
    // the command's own words are no argument.
    void helpDescribesEveryArgument()
    {
        const QString program = Ok({"--help"});
        // The command list is the block between its heading and the next blank line, so a new
        // command is covered without touching this test.
        const QStringList lines = program.section("Commands:\n", 1).section("\n\n", 0, 0).split('\n');
        // Guards the loop: if the heading or layout changed, the list would shrink to almost
        // nothing and the test would pass without looking at any command.
        QVERIFY(lines.size() > 10);
        for (const QString &line : lines) {
            // Two or more spaces part a command from its description, while a single space belongs
            // to it, as in "project add".
            const QString command = line.trimmed().section(QRegularExpression("\\s{2,}"), 0, 0);
            const Result help = Run(command.split(' ') + QStringList{"--help"});
            QCOMPARE(help.status, 0);
            const QString usagePrefix = "Usage: lexifold-cli " + command;
            QVERIFY2(help.out.startsWith(usagePrefix), qPrintable(help.out));
            // What is left of the usage line after the command words. For "Usage: lexifold-cli
            // scan PROJECT [options]" this gives PROJECT and [options].
            const QStringList names
                = help.out.section('\n', 0, 0).mid(usagePrefix.size()).split(' ', Qt::SkipEmptyParts);
            QCOMPARE(names.last(), QString("[options]"));
            const QString section = help.out.section("\nArguments:\n", 1);
            QStringList listed;
            for (const QString &argument : section.split('\n', Qt::SkipEmptyParts)) {
                const QString name = argument.trimmed().section(QRegularExpression("\\s{2,}"), 0, 0);
                const QString text = argument.trimmed().section(QRegularExpression("\\s{2,}"), 1);
                QVERIFY2(!text.isEmpty(), qPrintable(command + ": " + argument));
                listed << name;
            }
            // Names and order must both agree, with the closing [options] taken off, since that is
            // no argument.
            QCOMPARE(listed, names.mid(0, names.size() - 1));
        }
    }

    // Leaving --encoding out is not the same as naming windows-1252: the help says how.
    void encodingDefaultIsWhatItsHelpSays()
    {
        const QString help = Ok({"project", "add", "--help"});
        QVERIFY2(!help.contains("default windows-1252"), qPrintable(help));
        QVERIFY2(help.simplified().contains(
                     "a plain-ASCII script counts as UTF-8: its translation is written in UTF-8"),
                 qPrintable(help));
        Write("src/en.txt", "title=Hello;\n");
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        // Two projects over the same plain-ASCII source, one leaving the code page out and one
        // naming it, so that the written bytes can differ by that choice alone.
        for (const QString &encoding : {QString(), QString("windows-1252")}) {
            const QString name = encoding.isEmpty() ? "Default" : "Named";
            QStringList add{"project",  "add",    name,    "--src",        Path("src"), "--dst",
                            Path(name), "--mask", "*.txt", "--expression", expression};
            if (!encoding.isEmpty())
                add << "--encoding" << encoding;
            Ok(add);
            Ok({"scan", name});
            Ok({"extract", name});
        }
        // Each project extracted one phrase, so phrase 1 belongs to Default and phrase 2 to Named.
        // The é is the character that tells the encodings apart: two bytes, C3 A9, in UTF-8 and
        // the single byte E9 in windows-1252.
        Ok({"set-translation", "1", QString::fromUtf8("Ol\u00e9")});
        Ok({"set-translation", "2", QString::fromUtf8("Ol\u00e9")});
        Ok({"translate", "Default", "--save"});
        Ok({"translate", "Named", "--save"});
        QCOMPARE(Read("Default/en.txt"), QByteArray("title=Ol\xC3\xA9;\n"));
        QCOMPARE(Read("Named/en.txt"), QByteArray("title=Ol\xE9;\n"));
    }

    void projectsAndListings()
    {
        const QString expression
            = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);", "--description", "key=value;\tlines"}).trimmed();
        QVERIFY(!expression.isEmpty());
        // Adding prints the id of the new project and nothing else, so a script can capture it.
        QCOMPARE(Ok({"project", "add", "Demo", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt",
                     "--expression", expression, "--encoding", "windows-1251"}),
                 QString("1\n"));
        QCOMPARE(Ok({"project", "list"}),
                 QString("id\tname\tsource\tdestination\tmask\texpression\tencoding\tlanguage\n"
                         "1\tDemo\t%1\t%2\t*.txt\t%3\twindows-1251\t\n")
                     .arg(Path("src"), Path("dst"), expression));
        // Options not given keep their values, and the language tag is brought to its usual form:
        // pt_br comes back as pt-BR. Later commands must use the new name.
        Ok({"project", "set", "Demo", "--mask", "*.inc", "--name", "Renamed", "--language", "pt_br"});
        const QJsonArray projects = QJsonDocument::fromJson(Ok({"--json", "project", "list"}).toUtf8()).array();
        QCOMPARE(projects.size(), 1);
        QCOMPARE(projects[0].toObject()["name"].toString(), QString("Renamed"));
        QCOMPARE(projects[0].toObject()["mask"].toString(), QString("*.inc"));
        QCOMPARE(projects[0].toObject()["language"].toString(), QString("pt-BR"));
        const Result badLanguage = Run({"project", "set", "Renamed", "--language", "Brazilian"});
        QCOMPARE(badLanguage.status, 2);
        QVERIFY2(badLanguage.err.contains("\"Brazilian\" is not a language tag"), qPrintable(badLanguage.err));
        // Backslashes and line breaks inside a field keep each record on one line.
        const QString multi = Ok({"expression", "add", "multi", "a\\b\nc"}).trimmed();
        // The stored text is a, backslash, b, line break, c. The listing doubles the backslash and
        // writes the line break as backslash and n, so a reader that splits on lines and tabs can
        // restore the field exactly.
        QVERIFY(Ok({"expression", "list"}).split('\n').contains(multi + "\tmulti\ta\\\\b\\nc\tnone"));
        // The library's expressions name their escaping rule; an unknown rule is refused.
        QVERIFY(Ok({"expression", "list"}).split('\n').value(5).endsWith("\tjson"));
        const QString escaped = Ok({"expression", "add", "xml", "<(\\w+)>([^<]*)<", "--escaping", "xml"}).trimmed();
        QVERIFY(Ok({"expression", "list"}).split('\n').contains(escaped + "\txml\t<(\\\\w+)>([^<]*)<\txml"));
        // The expression itself is well formed, so the refusal can only come from the unknown
        // rule.
        QCOMPARE(Run({"expression", "add", "bad", "(a)(b)", "--escaping", "yaml"}).status, 2);
    }

    // A bulk command whose commit fails says so and exits 2; nothing it did is listed as stored.
    void failedCommitExitsTwo_data()
    {
        // clang-format off
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("listing");   // the listing that shows what the command stores
        QTest::addColumn<int>("rows");          // its rows after the failure
        QTest::newRow("scan") << "scan" << "files" << 0;
        QTest::newRow("extract") << "extract" << "phrases" << 0;
        QTest::newRow("fill-gaps") << "fill-gaps" << "phrases" << 3000; // none with a translation
        // clang-format on
    }
    void failedCommitExitsTwo()
    {
        // A server's failed commit is tried in tst_data (a deferred constraint).
        LEXIFOLD_SQLITE_ONLY("a full disk under the file");
        QFETCH(QString, command);
        QFETCH(QString, listing);
        QFETCH(int, rows);
        QByteArray script;
        // The amount matters: the phrases must need far more than the 64 KB the limited run may
        // write, or the command would succeed.
        for (int i = 0; i < 3000; ++i)
            script += QStringLiteral("key%1=Some phrase number %1;\n").arg(i, 4, 10, QChar('0')).toUtf8();
        Write("src/lang.txt", script);
        // Empty files with long names make the scan alone write more than the limit, because their
        // names and paths are what it stores.
        for (int i = 0; i < 2000; ++i)
            Write(QStringLiteral("src/a_file_with_a_rather_long_name_%1.txt").arg(i), "");
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "Demo", "--src", Path("src"), "--mask", "*.txt", "--expression", expression});
        // The steps before the tested command run without a limit, so the failure falls in that
        // command and its starting state is whole.
        if (command != "scan")
            Ok({"scan", "Demo"});
        if (command == "fill-gaps")
            Ok({"extract", "Demo"});

        // A file-size limit makes every write past it fail, as a full disk does, even for root.
        const Result failed = Run({command, "Demo"}, {}, [] {
            // By default this signal ends the process. Ignored, a write past the limit returns an
            // error instead, which the program can report; the setting lasts through the start of
            // the new program.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered, to 65536 bytes. It applies to the child alone, so
            // the listing run afterwards is not affected.
            limit.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(failed.status, 2);
        // The message must name the database file, so the cause is not looked for in the project's
        // own files.
        QVERIFY2(failed.err.contains("lexifold-cli: " + Path("cli.db") + ": "), qPrintable(failed.err));
        QVERIFY2(failed.err.contains("(nothing the command changed was stored)"), qPrintable(failed.err));
        // The first line is the header. What is left is 0 rows for the scan and the extraction,
        // and the 3000 phrases of the earlier extraction for fill-gaps.
        const QStringList shown = Ok({listing, "Demo"}).split('\n', Qt::SkipEmptyParts).mid(1);
        QCOMPARE(shown.size(), rows);
        for (const QString &row : shown)
            QCOMPARE(row.section('\t', 4, 4), QString()); // no translation stored
    }

    // A database whose file or folder can only be read: listings work, a write fails clearly.
    // Root may write whatever the permissions say, so the program then runs as nobody.
    void readOnlyDatabase_data()
    {
        // clang-format off
        QTest::addColumn<QFile::Permissions>("folder");
        QTest::addColumn<QFile::Permissions>("file");
        const QFile::Permissions read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        const QFile::Permissions enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        // The database file itself may be written here. SQLite also has to create its journal
        // beside it, so a folder without write permission is enough to make a change fail.
        QTest::newRow("folder") << (read | enter) << (read | write);
        QTest::newRow("file") << (read | write | enter) << read;
        // clang-format on
    }
    void readOnlyDatabase()
    {
        LEXIFOLD_SQLITE_ONLY("a file's permissions");
        QFETCH(QFile::Permissions, folder);
        QFETCH(QFile::Permissions, file);
        const QString database = Path("ro/lexifold.db");
        QVERIFY(QDir().mkpath(Path("ro")));
        // The database is made, with one project in it, while everything can still be written; the
        // permissions are taken away only afterwards.
        QCOMPARE(Run({"project", "add", "Demo"}, {}, {}, database).status, 0);
        // The temporary folder is open to its owner only. Another user must be able to pass
        // through it to reach the database at all, or the listing would fail for the wrong reason.
        QVERIFY(QFile::setPermissions(m_dir->path(),
                                      QFile::permissions(m_dir->path()) | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(database, file));
        QVERIFY(QFile::setPermissions(Path("ro"), folder));
        const auto nobody = [] {
            // Groups go first and the user last, since after giving up root the process may no
            // longer change its groups. Without root nothing is switched, because the permissions
            // already apply. On failure _exit leaves the forked child at once, without running the
            // parent's exit handlers, and 99 shows as the status.
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(99);
        };
        const Result list = Run({"project", "list"}, {}, nobody, database);
        // Reading has to work in both rows, so opening the database must not itself insist on a
        // write.
        QVERIFY2(list.status == 0, qPrintable(list.err));
        QVERIFY2(list.out.contains("\tDemo\t"), qPrintable(list.out));
        const Result add = Run({"project", "add", "Other"}, {}, nobody, database);
        QCOMPARE(add.status, 2);
        QCOMPARE(add.err,
                 "lexifold-cli: " + database
                     + ": attempt to write a readonly database: the file or its folder can only be read, so nothing "
                       "can be changed\n");
        QVERIFY(QFile::setPermissions(Path("ro"), folder | QFile::WriteOwner)); // so the folder can be removed
    }

    void scanAndFiles()
    {
        Write("src/a.txt", "a=1;");
        Write("src/sub/b.txt", "b=2;");
        // Lies in the scanned folder but outside the mask, so the first scan must pass it over.
        // The last scan picks it up with a mask of its own.
        Write("src/skip.bin", "");
        Ok({"project", "add", "Demo", "--src", Path("src"), "--mask", "*.txt"});
        const Result scan = Run({"scan", "Demo"});
        QCOMPARE(scan.status, 0);
        // The table on standard output is for scripts; the sentence for people goes to standard
        // error, so the two can be checked and used apart.
        QCOMPARE(scan.out, QString("files\tfolders\n2\t0\n"));
        QVERIFY(scan.err.contains("Scan: 2 files and 0 folders added"));
        QCOMPARE(Ok({"scan", "1"}), QString("files\tfolders\n0\t0\n")); // a rescan adds nothing
        QCOMPARE(Ok({"files", "Demo"}), QString("id\tpath\tname\n1\t%1/\ta.txt\n2\t%1/sub/\tb.txt\n").arg(Path("src")));
        // The mask given here replaces the project's for this run. It finds skip.bin, which joins
        // the two files already listed, hence 3 in the JSON listing.
        QCOMPARE(Ok({"scan", "Demo", "--mask", "*.bin", "--no-subfolders"}), QString("files\tfolders\n1\t0\n"));
        QCOMPARE(QJsonDocument::fromJson(Ok({"files", "Demo", "--json"}).toUtf8()).array().size(), 3);
    }

    void scanTakesTheChosenProjectsMask_data()
    {
        // clang-format off
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("listed"); // files of each project afterwards
        QTest::newRow("the second by name") << "Second" << "First: 0, Second: 1 b.bin";
        QTest::newRow("the second by id") << "2" << "First: 0, Second: 1 b.bin";
        QTest::newRow("the first") << "First" << "First: 1 a.txt, Second: 0";
        // clang-format on
    }
    // The scan reads the chosen project's own mask and source folder and lists the files under
    // that project, whichever project the list shows first.
    void scanTakesTheChosenProjectsMask()
    {
        QFETCH(QString, project);
        QFETCH(QString, listed);
        // Each folder holds a file for either mask. Taking the wrong project's mask or folder
        // would therefore still find one file, and only the names and owners compared at the end
        // would show it.
        for (const char *folder : {"one", "two"}) {
            Write(QString("%1/a.txt").arg(folder), "a=1;");
            Write(QString("%1/b.bin").arg(folder), "");
        }
        Ok({"project", "add", "First", "--src", Path("one"), "--mask", "*.txt"});
        Ok({"project", "add", "Second", "--src", Path("two"), "--mask", "*.bin"});
        QCOMPARE(Ok({"scan", project}), QString("files\tfolders\n1\t0\n"));
        QStringList seen;
        for (const QString &name : {QString("First"), QString("Second")}) {
            QStringList rows = Ok({"files", name}).split('\n', Qt::SkipEmptyParts).mid(1);
            // Builds one text per project from its count and file names, such as "Second: 1
            // b.bin", so both projects are compared at once and a file listed under the wrong one
            // is seen.
            QString line = QString("%1: %2").arg(name).arg(rows.size());
            for (const QString &row : rows)
                line += " " + row.section('\t', 2);
            seen << line;
        }
        QCOMPARE(seen.join(", "), listed);
    }

    void partialScanFails()
    {
        Ok({"project", "add", "Gone", "--src", Path("missing"), "--mask", "*.txt"});
        const Result scan = Run({"scan", "Gone"});
        QCOMPARE(scan.status, 2); // what was found is listed and stored, but scripts must notice
        // The counts are printed even though the run failed, so a script gets the same table in
        // either case and must go by the status.
        QCOMPARE(scan.out, QString("files\tfolders\n0\t0\n"));
        QVERIFY2(scan.err.contains("stopped at " + Path("missing") + ", which cannot be listed"), qPrintable(scan.err));
    }

    // A script states the translation it read: the write happens only while the store still
    // holds it; otherwise the stored text is printed and nothing changes.
    void setTranslationExpectingWhatItRead_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("stored");
        QTest::newRow("still as read") << "Tschüs" << 0 << "" << "" << "Auf Wiedersehen";
        // On a mismatch the stored text is the only thing on standard output, so a script can read
        // it, merge and try again.
        QTest::newRow("changed since") << "Ciao" << 2 << "Tschüs\n" << "lexifold-cli: Changed by someone else since you opened it (phrase 2)\n" << "Tschüs";
        // An empty expectation is still an expectation: it means "not translated yet", and does
        // not switch the comparison off.
        QTest::newRow("empty expected, translated stored") << "" << 2 << "Tschüs\n" << "lexifold-cli: Changed by someone else since you opened it (phrase 2)\n" << "Tschüs";
        QTest::newRow("letter case counts") << "tschüs" << 2 << "Tschüs\n" << "lexifold-cli: Changed by someone else since you opened it (phrase 2)\n" << "Tschüs";
        // clang-format on
    }
    void setTranslationExpectingWhatItRead()
    {
        QFETCH(QString, expected);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, stored);
        PrepareExtractedProject();
        Ok({"extract", "Demo"});
        // Puts a known translation in place, which each row's expected text is then compared with.
        Ok({"set-translation", "2", "Tschüs"});
        const Result r = Run({"set-translation", "2", "Auf Wiedersehen", "--expect", expected});
        // The whole error text is compared, so a successful write must also be silent.
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, out);
        QCOMPARE(r.status, status);
        QCOMPARE(Ok({"phrases", "Demo", "--file", "1"}).split('\n').value(2).section('\t', 4, 4), stored);
    }

    void extractAndEditPhrases()
    {
        PrepareExtractedProject();
        const Result extract = Run({"extract", "Demo"});
        QCOMPARE(extract.status, 0);
        QCOMPARE(extract.out, QString("3\n"));
        QCOMPARE(Ok({"extract", "Demo"}), QString("0\n")); // a re-run adds no copies
        // The last column stays empty while a phrase has no translation, because there is nothing
        // to try in the file.
        QCOMPARE(Ok({"phrases", "Demo"}),
                 QString("id\tfile\ttoken\tsource\ttranslation\tstate\tfits\n"
                         "1\t1\ttitle\tHello\t\tuntranslated\t\n2\t1\tbye\tGood bye\t\tuntranslated\t\n"
                         "3\t2\thelp\tHelp\t\tuntranslated\t\n"));
        QCOMPARE(Ok({"set-translation", "2", "Auf Wiedersehen"}), QString());
        QCOMPARE(Ok({"phrases", "Demo", "--file", "1"}).split('\n').value(2),
                 QString("2\t1\tbye\tGood bye\tAuf Wiedersehen\ttranslated\tyes"));
        // A translation that ends the match early is stored, with a warning, and listed as not fitting.
        const Result cut = Run({"set-translation", "2", "Auf; Wiedersehen"});
        // The text is stored as asked, so this counts as success and the warning alone tells of
        // the trouble. Put into the file, it would be read back as "Auf", since the expression
        // stops at the semicolon.
        QCOMPARE(cut.status, 0);
        QCOMPARE(cut.err,
                 QString("lexifold-cli: phrase 2: the translation does not fit the file (see: lexifold-cli check)\n"));
        QCOMPARE(Ok({"phrases", "Demo", "--file", "1"}).split('\n').value(2),
                 QString("2\t1\tbye\tGood bye\tAuf; Wiedersehen\ttranslated\tno"));
        // Puts the fitting text back, because later steps compare phrase 2 again.
        QCOMPARE(Ok({"set-translation", "2", "Auf Wiedersehen"}), QString());
        QCOMPARE(Ok({"set-translation", "1", "Hallo?", "--review"}), QString());
        QCOMPARE(Ok({"phrases", "Demo", "--file", "1"}).split('\n').value(1),
                 QString("1\t1\ttitle\tHello\tHallo?\tneeds-review\tyes"));
        QCOMPARE(Run({"set-translation", "99", "x"}).status, 2);
        // After "--" every word is an argument, "--json" too.
        QCOMPARE(Ok({"set-translation", "1", "--review", "--", "--json"}), QString());
        QCOMPARE(QJsonDocument::fromJson(Ok({"phrases", "Demo", "--json"}).toUtf8())
                     .array()[0]
                     .toObject()["translation"]
                     .toString(),
                 QString("--json"));
        // Copies the source into phrases without a translation and prints how many it filled. The
        // result is marked as needing review, since nobody has confirmed that the source may
        // stand.
        QCOMPARE(Ok({"fill-gaps", "Demo", "--file", "2"}), QString("1\n"));
        QCOMPARE(Ok({"phrases", "Demo", "--file", "2"}).split('\n').value(1),
                 QString("3\t2\thelp\tHelp\tHelp\tneeds-review\tyes"));
        // Reviewed: the copied source is what the translation should be.
        QCOMPARE(Ok({"set-state", "translated", "3", "1"}), QString("2\n"));
        // Only real changes are counted: the phrase already has this state, so the answer is 0 and
        // the command still succeeds.
        QCOMPARE(Ok({"set-state", "translated", "3"}), QString("0\n"));
        const QJsonArray listed = QJsonDocument::fromJson(Ok({"phrases", "Demo", "--json"}).toUtf8()).array();
        QCOMPARE(listed.size(), 3);
        for (const QJsonValue &phrase : listed)
            QCOMPARE(phrase.toObject()["state"].toString(), QString("translated"));
        // Changes the state and leaves the text alone: the translation is still listed below, now
        // as untranslated.
        QCOMPARE(Ok({"set-state", "untranslated", "2"}), QString("1\n"));
        QCOMPARE(Ok({"phrases", "Demo", "--file", "1"}).split('\n').value(2),
                 QString("2\t1\tbye\tGood bye\tAuf Wiedersehen\tuntranslated\tyes"));
        const Result badState = Run({"set-state", "fuzzy", "1"});
        QCOMPARE(badState.status, 2);
        QVERIFY2(badState.err.contains("\"fuzzy\" is no state"), qPrintable(badState.err));
        QCOMPARE(Run({"set-state", "translated", "99"}).status, 2);
        // Removes the file's phrases but not the file, which can still be asked for and then lists
        // a header only.
        QCOMPARE(Ok({"delete-phrases", "Demo", "--file", "2"}), QString());
        QCOMPARE(Ok({"phrases", "Demo", "--file", "2"}),
                 QString("id\tfile\ttoken\tsource\ttranslation\tstate\tfits\n"));
    }

    void importAutoTranslateAndNewPhrases()
    {
        PrepareExtractedProject();
        Ok({"extract", "Demo"});
        // TITLE has to find the token title, so tokens are compared without regard to letter case.
        // The unknown token has no phrase to go to and is passed over, which leaves 2 of the 3
        // lines.
        Write("de.txt", "TITLE=Hallo;\nbye=Tschuess;\nunknown=x;\n");
        QCOMPARE(Ok({"import-translations", "Demo", "--file", "1", Path("de.txt")}), QString("2\n"));
        // A second project with the same phrase takes its translation from the dictionary.
        Write("other/page.txt", "greeting=hello;\n");
        Ok({"project", "add", "Other", "--src", Path("other"), "--mask", "*.txt", "--expression", m_expression});
        Ok({"scan", "Other"});
        Ok({"extract", "Other"});
        // The source hello finds the translation stored for Hello, so letter case is no obstacle
        // here either. A translation taken from another phrase comes in as needing review.
        QCOMPARE(Ok({"auto-translate", "Other"}), QString("1\n"));
        QCOMPARE(Ok({"phrases", "Other"}).split('\n').value(1).section('\t', 2),
                 QString("greeting\thello\tHallo\tneeds-review\tyes"));
        // Two of the three tokens are already in the file's phrases, so only the third is added,
        // with its source and no translation.
        Write("newer.txt", "title=Hello;\nbye=Good bye;\nnew=Brand new;\n");
        QCOMPARE(Ok({"add-new-phrases", "Demo", "--file", "1", Path("newer.txt")}), QString("1\n"));
        QVERIFY(Ok({"phrases", "Demo", "--file", "1"}).contains("\tnew\tBrand new\t\tuntranslated\t\n"));
        QCOMPARE(Run({"import-translations", "Demo", Path("de.txt")}).status, 2); // --file is needed
    }

    void autoTranslateOfAProjectSaysWhichFilesAreDone()
    {
        PrepareExtractedProject();
        Ok({"extract", "Demo"});
        Write("other/page.txt", "a=hello;\nb=help;\n");
        Ok({"project", "add", "Other", "--src", Path("other"), "--mask", "*.txt", "--expression", m_expression});
        Ok({"scan", "Other"});
        Ok({"extract", "Other"});
        // Demo has phrases 1 to 3, so these two belong to Other. They offer a translation for a
        // phrase in each of Demo's files, so a phrase left untranslated later is due to the stop
        // and not to a missing entry.
        Ok({"set-translation", "4", "Hallo"});
        Ok({"set-translation", "5", "Hilfe"});
        // The second file is gone: the run stops there, and keeps what it did before.
        QVERIFY(QFile::remove(Path("src/more/help.txt")));
        const Result r = Run({"auto-translate", "Demo"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("Cannot open file") && r.err.contains("auto-translate stopped at file 2 of 2 (id 2, ")
                     && r.err.contains("the files before it are done and stored"),
                 qPrintable(r.err));
        QCOMPARE(Ok({"phrases", "Demo", "--file", "1"}).split('\n').value(1),
                 QString("1\t1\ttitle\tHello\tHallo\tneeds-review\tyes"));
        // The match "help" was there to be used, but its file was never reached.
        QCOMPARE(Ok({"phrases", "Demo", "--file", "2"}).split('\n').value(1),
                 QString("3\t2\thelp\tHelp\t\tuntranslated\t"));
    }

    // On a terminal each command shows how far it is in its own unit, done of all: files for
    // the extraction, phrases for the dictionary and the translation, and for the scan, whose
    // length nobody knows, what it found so far.
    void progressLineCountsWhatTheCommandDoes_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("phrasesPerFile");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QStringList>("shown"); // in this order
        // "/5" stands for a total larger than the real 4. "phrase " with a space catches a line
        // that names a phrase, and does not match "phrases done".
        QTest::addColumn<QStringList>("notShown");
        // clang-format off
        QTest::newRow("scan") << 4 << 1 << QStringList{} << QStringList{"scan", "P"} << QStringList{"files and folders found: 1"} << QStringList{"/101", "phrase "};
        // With 150 files the count is shown again at 100, still without a total, since a scan
        // cannot know one in advance.
        QTest::newRow("scan of many") << 150 << 1 << QStringList{} << QStringList{"scan", "P"} << QStringList{"files and folders found: 1", "files and folders found: 100"} << QStringList{"/101", "phrase "};
        QTest::newRow("extract") << 4 << 1 << QStringList{"scan"} << QStringList{"extract", "P"} << QStringList{"files done: 1/4", "files done: 2/4", "files done: 3/4"} << QStringList{"/5", "phrase "};
        // One file with four phrases, so the progress must be counted in phrases; counted in files
        // it would jump from nothing to done.
        QTest::newRow("auto-translate") << 1 << 4 << QStringList{"scan", "extract"} << QStringList{"auto-translate", "P"} << QStringList{"file 1/1", "phrases done: 1/4", "phrases done: 2/4", "phrases done: 3/4"} << QStringList{"/5", "phrase "};
        QTest::newRow("fill-gaps") << 1 << 4 << QStringList{"scan", "extract"} << QStringList{"fill-gaps", "P"} << QStringList{"phrases done: 1/4", "phrases done: 3/4"} << QStringList{"/5", "phrase "};
        QTest::newRow("translate --stdout") << 1 << 3 << QStringList{"scan", "extract"} << QStringList{"translate", "P", "--stdout"} << QStringList{"phrases done: 1/3", "phrases done: 2/3", "phrases done: 3/3"} << QStringList{"/4", "phrase "};
        // clang-format on
    }

    void progressLineCountsWhatTheCommandDoes()
    {
        QFETCH(int, files);
        QFETCH(int, phrasesPerFile);
        QFETCH(QStringList, before);
        QFETCH(QStringList, command);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        for (int f = 0; f < files; ++f) {
            QByteArray pairs;
            for (int i = 0; i < phrasesPerFile; ++i)
                pairs += QByteArray("k%1=Text %1;\n").replace("%1", QByteArray::number(i));
            // Padded to three digits, so f002 sorts before f010 and the names keep the order they
            // were written in.
            Write(QStringLiteral("src/f%1.txt").arg(f, 3, 10, QLatin1Char('0')), pairs);
        }
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "P", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt", "--expression",
            expression});
        for (const QString &step : std::as_const(before))
            Ok({step, "P"});
        // The line appears only on a terminal, so the command is run on one instead of through
        // pipes as Run does.
        const QString terminal = lexifold::test::RunCliOnTerminal(m_dir->path(),
                                                                  lexifold::test::StoreLocation(Path("cli.db")),
                                                                  command);
        qsizetype at = 0;
        for (const QString &line : std::as_const(shown)) {
            // Each search begins where the previous one hit, so a text that appears only before
            // its predecessor is not found. Other output may stand in between.
            at = terminal.indexOf(line, at);
            QVERIFY2(at >= 0, qPrintable(line + " not shown in order: " + terminal));
        }
        for (const QString &line : std::as_const(notShown))
            QVERIFY2(!terminal.contains(line), qPrintable(line + " shown: " + terminal));
    }

    void goneFirstFileFailsOnlyWhatReachesIt_data()
    {
        // clang-format off
        QTest::addColumn<QString>("project"); // the project whose first file is gone: One is listed first
        QTest::addColumn<QStringList>("args"); // P: the project, KEPT: its other file, PHRASE: that file's phrase,
                                               // GONE-ID, GONE-PHRASE: the gone file and its phrase, COPY: a translated copy of it
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a part of the output
        QTest::addColumn<QString>("err"); // a line of the errors (none when empty); GONE: the gone file's path
        // Every case runs twice, since a command that looked at the first listed project instead
        // of the chosen one would go unnoticed when both are the same.
        for (const QString project : {"One", "Two"}) {
            // Puts the project's name before the row's name and fills the first column, so each
            // row below states only what differs.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(project + ": " + name)) << project; };
            row("files") << QStringList{"files", "P"} << 0 << "\tkept.txt\n" << "";
            row("phrases") << QStringList{"phrases", "P"} << 0 << "\tKept\t" << "";
            row("stats") << QStringList{"stats", "P"} << 0 << "total\t" << "";
            row("purge-obsolete") << QStringList{"purge-obsolete", "P"} << 0 << "0\n" << "";
            row("project set") << QStringList{"project", "set", "P", "--encoding", "utf-8"} << 0 << "" << "";
            row("set-state of the other file's phrase") << QStringList{"set-state", "translated", "PHRASE"} << 0 << "1\n" << "";
            row("translate the other file") << QStringList{"translate", "P", "--file", "KEPT"} << 0 << "k=Kept;\n" << "";
            row("set-state of the gone file's phrase") << QStringList{"set-state", "translated", "GONE-PHRASE"} << 0 << "1\n" << "";
            row("set-translation of the gone file's phrase") << QStringList{"set-translation", "GONE-PHRASE", "Weg"} << 0 << "" << "";
            row("stats of the gone file") << QStringList{"stats", "P", "--file", "GONE-ID"} << 0 << "\t1\t0\t0\t1\t1\n" << "";
            row("purge-obsolete of the gone file") << QStringList{"purge-obsolete", "P", "--file", "GONE-ID"} << 0 << "0\n" << "";
            row("import-translations into the gone file") << QStringList{"import-translations", "P", "--file", "GONE-ID", "COPY"} << 0 << "1\n" << "Reg.expr found:\n";
            row("delete-phrases of the gone file") << QStringList{"delete-phrases", "P", "--file", "GONE-ID"} << 0 << "" << "";
            // Status 1 means the check ran and found something. A phrase without a translation
            // needs no look into the file, so the gone file is not an error here.
            row("check of the gone file, nothing to fit") << QStringList{"check", "P", "--file", "GONE-ID"} << 1 << "\tuntranslated\tno translation\n" << "";
            row("auto-translate") << QStringList{"auto-translate", "P"} << 2 << "" << "lexifold-cli: Cannot open file GONE\n";
            row("translate the gone file") << QStringList{"translate", "P", "--file", "GONE-ID"} << 2 << "" << "lexifold-cli: Cannot open file GONE\n";
            // One file failing does not hold back the other: it is written and its path printed,
            // and the status tells that something is missing.
            row("translate --save") << QStringList{"translate", "P", "--save"} << 2 << "dst/kept.txt\n" << "lexifold-cli: Cannot open file GONE\n";
            row("extract") << QStringList{"extract", "P"} << 2 << "" << "lexifold-cli: Cannot open file GONE\n";
        }
        // clang-format on
    }
    // A project's first file that is gone fails the commands that need its text, naming it, and
    // no other command about the project or that file's phrases, whether the project is listed
    // first or not.
    void goneFirstFileFailsOnlyWhatReachesIt()
    {
        QFETCH(QString, project);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        for (const QString name : {"One", "Two"}) {
            Write(name + "/src/gone.txt", "g=Gone;\n");
            Ok({"project", "add", name, "--src", Path(name + "/src"), "--dst", Path(name + "/dst"), "--mask", "*.txt",
                "--expression", expression});
            Ok({"scan", name});
            // Written only after the first scan, so gone.txt is sure to be listed first. In one
            // scan the order would be left to the folder's listing.
            Write(name + "/src/kept.txt", "k=Kept;\n");
            Ok({"scan", name}); // listed second
            Ok({"extract", name});
        }
        const QStringList files = Ok({"files", project}).split('\n');
        // Confirms the order the whole test rests on before anything is removed.
        QVERIFY2(files.value(1).endsWith("\tgone.txt") && files.value(2).endsWith("\tkept.txt"),
                 qPrintable(files.join('|')));
        const QString phrase = Ok({"phrases", project, "--file", files[2].section('\t', 0, 0)}).split('\n').value(1);
        const QString gonePhrase = Ok({"phrases", project, "--file", files[1].section('\t', 0, 0)}).split('\n').value(1);
        // Removed after the extraction, so the store still knows the file and its phrase while the
        // text is gone from disk.
        QVERIFY(QFile::remove(Path(project + "/src/gone.txt")));
        Write("copy.txt", "g=Weg;\n");
        // The anchors make the pattern match a whole argument. Without them the P would also be
        // replaced inside KEPT, PHRASE and GONE-PHRASE.
        args.replaceInStrings(QRegularExpression("^P$"), project);
        args.replaceInStrings(QRegularExpression("^KEPT$"), files[2].section('\t', 0, 0));
        args.replaceInStrings(QRegularExpression("^GONE-ID$"), files[1].section('\t', 0, 0));
        args.replaceInStrings(QRegularExpression("^PHRASE$"), phrase.section('\t', 0, 0));
        args.replaceInStrings(QRegularExpression("^GONE-PHRASE$"), gonePhrase.section('\t', 0, 0));
        args.replaceInStrings(QRegularExpression("^COPY$"), Path("copy.txt"));
        const Result r = Run(args);
        // An empty column asks for no error output whatsoever, not merely for a missing message.
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(QString(err).replace("GONE", Path(project + "/src/gone.txt"))), qPrintable(r.err));
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        QCOMPARE(r.status, status);
    }

    void killedSaveLeavesEachFileOldOrNew_data()
    {
        // clang-format off
        QTest::addColumn<int>("killAfterMs"); // -1: the run is not killed; -2: at its first temporary file
        // The delays are spread because the moment the writing starts depends on the machine; no
        // single one is sure to hit it.
        for (const int ms : {0, 100, 300, 700, 1500})
            QTest::newRow(qPrintable(QString("killed after %1 ms").arg(ms))) << ms;
        QTest::newRow("killed once it writes") << -2;
        QTest::newRow("not killed") << -1;
        // clang-format on
    }
    // However a save run ends, each destination file is either as it was or wholly new, and the
    // temporary files of a killed run are gone after the next run.
    void killedSaveLeavesEachFileOldOrNew()
    {
        QFETCH(int, killAfterMs);
        const int files = 400;
        // Old and new texts both carry the file's number, so a half-written file, or one holding
        // another file's text, equals neither.
        const auto oldText = [](int i) { return QByteArray("old copy of file ") + QByteArray::number(i) + '\n'; };
        const auto newText = [](int i) {
            return QByteArray("title=Hello ") + QByteArray::number(i) + ";\nbye=Good bye;\n";
        };
        // No extraction follows, so there are no phrases and each copy must equal its source.
        for (int i = 0; i < files; ++i) {
            Write(QString("src/f%1.txt").arg(i), newText(i)); // no translations: the copy is the source
            Write(QString("dst/f%1.txt").arg(i), oldText(i));
        }
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "P", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt", "--expression",
            expression});
        Ok({"scan", "P"});

        QProcess process;
        // Started directly and not through Run, which returns only after the process has ended.
        process.start(QStringLiteral(LEXIFOLD_CLI),
                      {"--database", lexifold::test::StoreLocation(Path("cli.db")), "translate", "P", "--save"});
        QVERIFY(process.waitForStarted());
        QSignalSpy finished(&process, &QProcess::finished);
        QTimer watch;
        if (killAfterMs >= 0)
            QTimer::singleShot(killAfterMs, &process, [&] { process.kill(); });
        if (killAfterMs == -2) {
            connect(&watch, &QTimer::timeout, &process, [&] {
                // Every destination file exists already, so more than 400 entries means a
                // temporary file is there at this moment. Hidden names are counted too, in case
                // temporary files have them.
                if (QDir(Path("dst")).entryList(QDir::Files | QDir::Hidden).size() > files)
                    process.kill();
            });
            watch.start(0);
        }
        // Waits in an event loop, which the kill timers need in order to fire; a blocking
        // waitForFinished would hold them up.
        QVERIFY(finished.wait(120000));
        watch.stop();
        int renewed = 0;
        for (int i = 0; i < files; ++i) {
            const QByteArray bytes = Read(QString("dst/f%1.txt").arg(i));
            // The heart of the test: whatever the moment of the kill, no third content is allowed.
            // A copy written in place could be caught cut short.
            QVERIFY2(bytes == oldText(i) || bytes == newText(i),
                     qPrintable(QString("f%1.txt: %2").arg(i).arg(QString(bytes))));
            renewed += bytes == newText(i);
        }
        // The 400 known files are always there, so anything above that number is a temporary file
        // that was left behind.
        const qsizetype left = QDir(Path("dst")).entryList(QDir::Files | QDir::Hidden).size() - files;
        qInfo("%d of %d files new, %d temporary files left", renewed, files, int(left));
        // Only an undisturbed run has a fixed outcome. How many files a killed one renewed depends
        // on timing, so that is just logged.
        if (killAfterMs == -1) {
            QCOMPARE(process.exitCode(), 0);
            QCOMPARE(renewed, files);
            QCOMPARE(left, 0); // no temporary file is left
        }
        // The next run into the folder removes what the killed one left.
        QCOMPARE(Run({"translate", "P", "--save"}).status, 0);
        // Exactly the known files remain, so the leftovers were removed and none were added by
        // this run.
        QCOMPARE(QDir(Path("dst")).entryList(QDir::Files | QDir::Hidden).size(), files);
        for (int i = 0; i < files; ++i)
            QCOMPARE(Read(QString("dst/f%1.txt").arg(i)), newText(i));
    }

    void killedExtractionKeepsWholeFiles_data()
    {
        // clang-format off
        QTest::addColumn<int>("killAfterMs"); // -1: the run is not killed
        // Shorter steps than for saving, meant to fall at different points of the extraction.
        for (const int ms : {0, 50, 80, 110, 140, 200})
            QTest::newRow(qPrintable(QString("killed after %1 ms").arg(ms))) << ms;
        QTest::newRow("not killed") << -1;
        // clang-format on
    }
    // However an extraction ends, the store is whole and holds each file's phrases all or none;
    // the extraction run again stores the rest, each phrase once.
    void killedExtractionKeepsWholeFiles()
    {
        if (lexifold::test::OnPostgres())
            QSKIP("the server rolls a killed client's transaction back (tst_server)");
        QFETCH(int, killAfterMs);
        const int files = 120;
        const int phrases = 501; // so the statements of 50 rows run across the files
        // Each phrase names its own file, while the tokens k0 to k500 repeat in every file.
        for (int i = 0; i < files; ++i) {
            QByteArray text;
            for (int j = 0; j < phrases; ++j)
                text += "k" + QByteArray::number(j) + "=Phrase " + QByteArray::number(j) + " of file "
                        + QByteArray::number(i) + ";\n";
            Write(QString("src/f%1.txt").arg(i), text);
        }
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "P", "--src", Path("src"), "--mask", "*.txt", "--expression", expression});
        Ok({"scan", "P"});

        QProcess process;
        process.start(QStringLiteral(LEXIFOLD_CLI), {"--database", Path("cli.db"), "extract", "P"});
        QVERIFY(process.waitForStarted());
        QSignalSpy finished(&process, &QProcess::finished);
        if (killAfterMs >= 0)
            QTimer::singleShot(killAfterMs, &process, [&] { process.kill(); });
        QVERIFY(finished.wait(120000));
        // Gives the number of complete files as text, or a description of what is broken. The
        // caller tells them apart by whether the text converts to a number.
        const auto wholeFiles = [&] {
            lexifold::TDM dm;
            dm.Connect(Path("cli.db"));
            QSqlQuery q(dm.Conn);
            if (!q.exec("pragma integrity_check") || !q.next() || q.value(0).toString() != "ok")
                return QString("integrity check: %1").arg(q.value(0).toString());
            int whole = 0;
            // Both counts must be 501: fewer rows mean a file stored in part, and fewer distinct
            // tokens mean a phrase stored twice. A file with no rows forms no group, and so counts
            // as not stored, which is allowed.
            q.exec("select FileNameID, count(*), count(distinct Token) from WordsList group by FileNameID");
            while (q.next()) {
                if (q.value(1).toInt() != phrases || q.value(2).toInt() != phrases)
                    return QString("file %1: %2 rows").arg(q.value(0).toString(), q.value(1).toString());
                ++whole;
            }
            return QString::number(whole);
        };
        const QString stored = wholeFiles();
        bool counted = false;
        stored.toInt(&counted);
        QVERIFY2(counted, qPrintable(stored));
        qInfo("%s of %d files stored", qPrintable(stored), files);
        if (killAfterMs < 0) {
            QCOMPARE(process.exitCode(), 0);
            QCOMPARE(stored, QString::number(files));
        }
        // The second run must add exactly what is missing. With 40 files stored that is 80 times
        // 501, or 40080 phrases; any other number would mean copies or gaps.
        QCOMPARE(Ok({"extract", "P"}), QString("%1\n").arg((files - stored.toInt()) * phrases));
        QCOMPARE(wholeFiles(), QString::number(files));
    }

    // A run over many files reports them in file order, whichever file its workers finish first:
    // the paths written, a file that cannot be read and a translation that does not read back,
    // each named at its place; the others are written and the command exits 2.
    void saveReportsFilesInFileOrder()
    {
        const int files = 60;
        // The file name has two digits and the text does not: f07.txt holds "Hello 7". The
        // conversions between name and text below depend on this.
        for (int i = 0; i < files; ++i)
            Write(QString("src/f%1.txt").arg(i, 2, 10, QChar('0')), QString("k=Hello %1;\n").arg(i).toUtf8());
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "P", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt", "--expression",
            expression});
        Ok({"scan", "P"});
        Ok({"extract", "P"});
        QStringList order; // the files in the project's order, by their number
        // Takes the two digits out of a name such as f17.txt. The listing is the reference for the
        // order, so the test does not assume that it is alphabetical.
        for (const QString &line : Ok({"files", "P"}).split('\n').mid(1, files))
            order << line.section('\t', 2, 2).mid(1, 2);
        QCOMPARE(order.size(), files);
        for (const QString &line : Ok({"phrases", "P"}).split('\n').mid(1, files)) {
            // Drops "Hello " from the source, which leaves the file's number.
            const QString number = line.section('\t', 3, 3).mid(6);
            // f17 and f41 get a translation that reads back as two phrases.
            Ok({"set-translation", line.section('\t', 0, 0),
                number == "17" || number == "41" ? "a;z=b" : "Hallo " + number});
        }
        // Gone only after the extraction, so its phrase is translated and only reading the source
        // fails.
        QVERIFY(QFile::remove(Path("src/f29.txt")));
        const Result r = Run({"translate", "P", "--save"});
        QCOMPARE(r.status, 2);
        QString out;
        QStringList refused;
        for (const QString &number : std::as_const(order)) {
            const QString name = "f" + number + ".txt";
            // Two refused translations and one unreadable file: "k=a;z=b;" matches the expression
            // twice, as k=a and z=b, so it does not read back as the one phrase.
            if (number == "17" || number == "41" || number == "29") {
                refused << name;
                continue;
            }
            out += Path("dst/" + name) + "\n";
            // toInt turns "07" into 7, as the text in the file has it.
            QCOMPARE(Read("dst/" + name), QString("k=Hallo %1;\n").arg(number.toInt()).toUtf8());
        }
        QCOMPARE(r.out, out);
        QStringList named; // the refused files in the order the errors name them
        for (const QString &line : r.err.split('\n', Qt::SkipEmptyParts)) {
            // A line may name a file anywhere in its text or not at all; only the seven characters
            // of the name are kept, in the order the errors appear.
            const qsizetype at = line.indexOf(QRegularExpression("f\\d\\d\\.txt"));
            if (at >= 0)
                named << line.mid(at, 7);
        }
        QCOMPARE(named, refused);
        QVERIFY2(r.err.contains("Cannot open file " + Path("src/f29.txt")), qPrintable(r.err));
        QCOMPARE(Read("dst/f17.txt"), QByteArray("<missing>"));
        // 60 files less the three refused ones leaves 57.
        QCOMPARE(QDir(Path("dst")).entryList(QDir::Files | QDir::Hidden).size(), files - 3); // no temporary file left
    }

    void changedAndObsoletePhrases()
    {
        PrepareExtractedProject();
        Ok({"extract", "Demo"});
        Ok({"set-translation", "2", "Auf Wiedersehen"});
        // Same token with a new text: the old phrase 2 becomes obsolete and a new phrase 4 takes
        // its place, linked to the earlier source.
        Write("src/en.txt", "title=Hello;\nbye=Good bye, friend;\n");
        // Here the token changes and the text stays. It counts as a new phrase beside an obsolete
        // one, and not as a changed one, so the listing of changes below has a single row.
        Write("src/more/help.txt", "assist=Help;\n");
        QCOMPARE(Ok({"extract", "Demo"}), QString("2\n"));
        // The earlier translation is carried over to the new phrase, but marked for review because
        // it was made for a different source. The changes column shows the added words between {+
        // and +}.
        QCOMPARE(
            Ok({"phrases", "Demo", "--changed"}),
            QString(
                "id\tfile\ttoken\tprevious source\tsource\tchanges\ttranslation\tstate\tfits\n"
                "4\t1\tbye\tGood bye\tGood bye, friend\tGood bye{+, friend+}\tAuf Wiedersehen\tneeds-review\tyes\n"));
        // An obsolete phrase is no longer in its file: whether it fits is not known.
        QCOMPARE(Ok({"phrases", "Demo", "--obsolete"}), QString("id\tfile\ttoken\tsource\ttranslation\tstate\tfits\n"
                                                                "2\t1\tbye\tGood bye\tAuf Wiedersehen\ttranslated\t\n"
                                                                "3\t2\thelp\tHelp\t\tuntranslated\t\n"));
        QCOMPARE(Ok({"phrases", "Demo"}).count('\n'), 4); // the header and the three live phrases
        // With --file only that file's obsolete phrase goes. The second call covers the project
        // and finds the one still left in file 1.
        QCOMPARE(Ok({"purge-obsolete", "Demo", "--file", "2"}), QString("1\n"));
        QCOMPARE(Ok({"purge-obsolete", "Demo"}), QString("1\n"));
        QCOMPARE(Ok({"phrases", "Demo", "--obsolete"}), QString("id\tfile\ttoken\tsource\ttranslation\tstate\tfits\n"));
        QCOMPARE(Run({"purge-obsolete", "Demo", "--file", "99"}).status, 2);
    }

    void translateToTheDestinationFolder()
    {
        PrepareExtractedProject();
        // The replacement applies to the destination's file name and ignores letter case: EN turns
        // en.txt into de.txt, and help.txt, which does not contain it, keeps its name.
        Ok({"project", "set", "Demo", "--replace", "EN", "--for", "de"});
        Ok({"extract", "Demo"});
        Ok({"set-translation", "1", "Hallo"});
        // Phrases without a translation keep their source text, so the output is always a complete
        // file.
        QCOMPARE(Ok({"translate", "Demo", "--file", "1"}), QString("title=Hallo;\nbye=Good bye;\n"));
        QCOMPARE(Ok({"translate", "Demo", "--save"}),
                 QString("%1\n%2\n").arg(Path("dst/de.txt"), Path("dst/more/help.txt")));
        QCOMPARE(Read("dst/de.txt"), QByteArray("title=Hallo;\nbye=Good bye;\n"));
        QCOMPARE(Read("dst/more/help.txt"), Read("src/more/help.txt")); // no translation: written unchanged
        // By phrase text instead of token: every "Hello" in the expression's context changes.
        Write("src/en.txt", "title=Hello;\nagain=Hello;\n");
        QCOMPARE(Ok({"translate", "Demo", "--file", "1", "--no-token"}), QString("title=Hallo;\nagain=Hallo;\n"));
        // By token only title changes. The line "again" was never extracted, so no translation
        // belongs to its token, though its text is the same.
        QCOMPARE(Ok({"translate", "Demo", "--file", "1"}), QString("title=Hallo;\nagain=Hello;\n"));
        QCOMPARE(Run({"translate", "Demo"}).status, 2); // two files: --stdout needs --file
        // A run that fails is a failure, not the untranslated text.
        const QString one = Ok({"expression", "add", "one group", "(\\w+)=[^;]*;"}).trimmed();
        Ok({"project", "set", "Demo", "--expression", one});
        // The expression now has one group, so there is no second group that could mark the text
        // to replace.
        const Result failed = Run({"translate", "Demo", "--file", "1", "--no-token"});
        QCOMPARE(failed.status, 2);
        QCOMPARE(failed.out, QString());
        QVERIFY2(failed.err.contains("no group 2"), qPrintable(failed.err));
    }

    // A failed search is a failed command, and the message names the file.
    void extractFailsWhenTheExpressionFails()
    {
        PrepareExtractedProject();
        // The bracket is never closed. Storing such an expression is accepted; it fails when a
        // command first uses it.
        const QString bad = Ok({"expression", "add", "bad", "(\\w+="}).trimmed();
        Ok({"project", "set", "Demo", "--expression", bad});
        const Result r = Run({"extract", "Demo"});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains("The expression failed on " + Path("src/en.txt") + ": TRegExpr(comp): "),
                 qPrintable(r.err));
    }

    // A file larger than the memory the program may take is named; the files after it are stored.
    void fileTooLargeToHoldIsNamed()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
#endif
#if defined(__SANITIZE_THREAD__)
        QSKIP("ThreadSanitizer reserves more address space than the limit leaves");
#endif
        PrepareExtractedProject();
        QFile big(Path("src/big.txt"));
        // 2 to the power of 30 is 1073741824 bytes, which the message gives as 1074 MB, counted in
        // millions. Only the size is set and nothing is written.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30)); // sparse: costs no disk
        big.close();
        Ok({"scan", "Demo"});
        // Added after the scan that found the large file, so it is listed behind it and shows that
        // the run goes on.
        Write("src/zz/after.txt", "after=After;\n");
        Ok({"scan", "Demo"});
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        // The shell sets the limit on address space, in units of 1024 bytes, and exec then
        // replaces it, so the exit status is the program's own. The paths are handed over as $0
        // and $1 and need no quoting inside the command text.
        process.start("/bin/sh", {"-c", "ulimit -v 1500000 && exec \"$0\" --database \"$1\" extract Demo", LEXIFOLD_CLI,
                                  lexifold::test::StoreLocation(Path("cli.db"))});
        QVERIFY(process.waitForFinished(120000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The program has to end by itself with a message; running out of memory must not bring it
        // down.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        QVERIFY2(err.contains("Cannot read file " + Path("src/big.txt")
                              + ": at 1074 MB it is too large to be held in memory."),
                 qPrintable(err));
        // Three phrases come from the prepared files and one from after.txt, with the header as
        // the fifth line.
        QCOMPARE(Ok({"phrases", "Demo"}).count('\n'), 5); // the header and all four phrases of the other files
    }

    // A FIFO as the project's first file hangs nothing and blocks no command: extract and
    // translate skip it, name it and do the other files.
    void fifoFirstBlocksNothing()
    {
        QVERIFY(QDir().mkpath(Path("src")));
        // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody
        // does here, so a command that simply opened it would hang until Run's time limit.
        QCOMPARE(mkfifo(QFile::encodeName(Path("src/fifo.txt")).constData(), 0600), 0);
        const QString pairs = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "Demo", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt", "--expression",
            pairs});
        // Scanned while it is alone in the folder, which makes the FIFO file 1, ahead of en.txt.
        Ok({"scan", "Demo"});
        Write("src/en.txt", "title=Hello;\n");
        Ok({"scan", "Demo"}); // listed second
        const Result extract = Run({"extract", "Demo"});
        // Skipping a file that is no regular file is not a failure as long as there were others to
        // do; the errors only mention it.
        QCOMPARE(extract.status, 0);
        QCOMPARE(extract.out, QString("1\n"));
        QVERIFY2(extract.err.contains(Path("src/fifo.txt") + " (a FIFO)"), qPrintable(extract.err));
        Ok({"set-translation", "1", "Hallo"});
        const Result translate = Run({"translate", "Demo", "--save"});
        QCOMPARE(translate.status, 0);
        QCOMPARE(translate.out, Path("dst/en.txt") + "\n");
        QVERIFY2(translate.err.contains("translate skipped " + Path("src/fifo.txt") + " (a FIFO)"),
                 qPrintable(translate.err));
        QCOMPARE(Read("dst/en.txt"), QByteArray("title=Hallo;\n"));
        // Asked for alone, the FIFO is not translated: a failure, not an empty success.
        const Result printed = Run({"translate", "Demo", "--stdout", "--file", "1"});
        QCOMPARE(printed.status, 2);
        QCOMPARE(printed.out, QString());
        QVERIFY2(printed.err.contains("translate skipped " + Path("src/fifo.txt") + " (a FIFO)"),
                 qPrintable(printed.err));
    }

    void savedPathsAreEscapedAsListings()
    {
        Write("src/line\nbreak.txt", "k=v;\n");
        const QString pairs = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        Ok({"project", "add", "Odd", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt", "--expression",
            pairs});
        Ok({"scan", "Odd"});
        // The printed path writes the line break as backslash and n, so each file stays on one
        // line of output. The file on disk has the real line break in its name, as the next check
        // shows.
        QCOMPARE(Ok({"translate", "Odd", "--save"}), Path("dst/line") + "\\nbreak.txt\n");
        QCOMPARE(Read("dst/line\nbreak.txt"), QByteArray("k=v;\n"));
    }

    void relativeFoldersAreTakenFromTheCurrentFolder()
    {
        Write("site/lang/en.php", "<?php\n$lang['title'] = 'Welcome';\n");
        // Expression 1 is already in a new database, so it can be used without adding it first.
        QCOMPARE(Ok({"project", "add", "Site", "--src", "site", "--dst", "site-de", "--mask", "*.php", "--expression",
                     "1", "--replace", "en", "--for", "de"}),
                 QString("1\n"));
        // The folders are stored in full, resolved against the folder the command ran in, so later
        // commands find them from anywhere.
        QVERIFY(Ok({"project", "list"}).contains("\t" + Path("site") + "\t" + Path("site-de") + "\t"));
        Ok({"scan", "Site"});
        QCOMPARE(Ok({"extract", "Site"}), QString("1\n")); // the stored PHP array expression
        Ok({"set-translation", "1", "Willkommen"});
        QCOMPARE(Ok({"translate", "Site", "--save"}), Path("site-de/lang/de.php") + "\n");
        QCOMPARE(Read("site-de/lang/de.php"), QByteArray("<?php\n$lang['title'] = 'Willkommen';\n"));
    }

    void checkListsTheProblems()
    {
        PrepareExtractedProject();
        Ok({"extract", "Demo"});
        Ok({"set-translation", "1", "Hallo"});
        Ok({"set-translation", "2", "Auf Wiedersehen"});
        Ok({"set-translation", "3", "Hilfe"});
        // A check without findings prints just the header and exits 0, so it can serve as a
        // condition in a script.
        const Result clean = Run({"check", "Demo"});
        QCOMPARE(clean.status, 0);
        QCOMPARE(clean.out, QString("id\tfile\ttoken\tcheck\tdetail\n"));
        // One translation with two separate problems, each listed in a row of its own: the
        // semicolon cuts the match short, and the full stop at the end has no counterpart in
        // "Hello".
        Run({"set-translation", "1", "Hallo; Welt."});
        Ok({"set-translation", "3", "Help"});
        const Result found = Run({"check", "Demo"});
        QCOMPARE(found.status, 1);
        QCOMPARE(found.out,
                 QString("id\tfile\ttoken\tcheck\tdetail\n"
                         "1\t1\ttitle\tdoes not fit\tthe file would not read back the translation as its phrase\n"
                         "1\t1\ttitle\tend punctuation\tthe translation ends in \".\", the source does not\n"));
        // Help for Help set as translated is meant so; still to review, it is untranslated.
        Ok({"set-translation", "3", "Help", "--review"});
        // Read through Run, because problems make the command exit with 1 and Ok would then hand
        // back its failure text instead of the JSON.
        const QJsonArray problems
            = QJsonDocument::fromJson(Run({"check", "Demo", "--file", "2", "--json"}).out.toUtf8()).array();
        QCOMPARE(problems.size(), 1);
        const QJsonObject problem = problems[0].toObject();
        // QJsonObject gives its keys sorted, so this compares which keys there are and not the
        // order in which they were printed.
        QCOMPARE(problem.keys(), QStringList({"check", "detail", "file", "id", "token"}));
        QCOMPARE(problem["check"].toString(), QString("untranslated"));
        QCOMPARE(problem["id"].toString(), QString("3"));
        // A file that cannot be read is an error, after the listing of what could be checked.
        QVERIFY(QFile::remove(Path("src/en.txt")));
        // An unreadable file outranks the problems found: the status is 2, not 1.
        const Result missing = Run({"check", "Demo"});
        QCOMPARE(missing.status, 2);
        QVERIFY2(missing.err.contains("Cannot open file") && missing.err.contains("en.txt"), qPrintable(missing.err));
        QCOMPARE(Run({"check", "Demo", "--file", "99"}).status, 2);
    }

    // A file whose translation does not read back is refused with its token and line; the
    // other files are written and the command exits 2.
    // --stdout prints a large text in pieces; a character of two UTF-16 units across a piece's
    // end comes out whole.
    void translateStdoutPrintsALargeTextWhole()
    {
        QByteArray text = "<?php\n$lang['k'] = 'v';\n";
        const QByteArray smiley = "\xF0\x9F\x98\x80"; // two UTF-16 units, the first at a piece's last place
        // The x characters fill the text to 1048575 units, so the first half of the smiley is the
        // last unit of the first 2 to the power of 20 and the second half begins the next piece.
        // Everything before it is ASCII, so bytes and units count alike.
        text += QByteArray((1 << 20) - 1 - text.size(), 'x') + smiley + "\n";
        Write("big/en.php", text);
        Ok({"project", "add", "Big", "--src", "big", "--dst", "out", "--mask", "*.php", "--expression", "1"});
        Ok({"scan", "Big"});
        Ok({"extract", "Big"});
        Ok({"set-translation", "1", "w"});
        // The text has 'v' in quotes only once, so the replacement gives the source with just the
        // translated phrase changed.
        QCOMPARE(Ok({"translate", "Big", "--stdout"}), QString::fromUtf8(text).replace("'v'", "'w'"));
    }

    void translateRefusesWhatDoesNotReadBack()
    {
        Write("site/lang/en/a.php", "<?php\n$lang['user'] = 'User';\n$lang['out'] = 'Log out';\n");
        Write("site/lang/en/b.php", "<?php\n$lang['hi'] = 'Hello';\n");
        Ok({"project", "add", "Site", "--src", "site", "--dst", "out", "--mask", "*.php", "--expression", "1"});
        Ok({"scan", "Site"});
        QCOMPARE(Ok({"extract", "Site"}), QString("3\n"));
        // The bare quote ends the PHP string early, so phrase 1 cannot be read back. Phrase 2 of
        // the same file stays without a translation, and phrase 3 is alone in b.php.
        Ok({"set-translation", "1", "L'utilisateur"});
        Ok({"set-translation", "3", "Bonjour"});
        const Result refused = Run({"translate", "Site", "--save"});
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.out, Path("out/lang/en/b.php") + "\n");
        // The message has to lead to the spot: the file, the line in it, the token and the text as
        // it would have been written.
        QVERIFY2(refused.err.contains("a.php was not written")
                     && refused.err.contains("line 2, token \"user\": not read back")
                     && refused.err.contains("'L'utilisateur'"),
                 qPrintable(refused.err));
        // The refused file is not created at all, not even with the phrases that would have been
        // fine.
        QCOMPARE(Read("out/lang/en/a.php"), QByteArray("<missing>"));
        QCOMPARE(Read("out/lang/en/b.php"), QByteArray("<?php\n$lang['hi'] = 'Bonjour';\n"));
        QCOMPARE(Run({"translate", "Site", "--file", "1"}).status, 2); // --stdout refuses it too
        QCOMPARE(Run({"translate", "Site", "--file", "1"}).out, QString());
        // Escape for the file: the quote gets its backslash, once.
        QCOMPARE(Run({"set-translation", "1", "L'utilisateur", "--escape"}).err, QString());
        // This text already has its backslash, and --escape must leave it as it is.
        QCOMPARE(Run({"set-translation", "2", "Se d\\'connecter", "--escape"}).err, QString());
        // The store holds one backslash before each quote; the listing doubles it, and the C++
        // literal doubles it again.
        QCOMPARE(Ok({"phrases", "Site", "--file", "1"}).section('\n', 1, 2),
                 QString("1\t1\tuser\tUser\tL\\\\'utilisateur\ttranslated\tyes\n2\t1\tout\tLog out\tSe "
                         "d\\\\'connecter\ttranslated\tyes"));
        QCOMPARE(Ok({"translate", "Site", "--file", "1"}),
                 QString("<?php\n$lang['user'] = 'L\\'utilisateur';\n$lang['out'] = 'Se d\\'connecter';\n"));
    }
};

// The tests open no window, so they run with a core application, which still provides the event
// loop that the timers and process signals need.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
