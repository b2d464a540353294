// The exchange formats: PO, XLIFF 1.2 and TMX 1.4 written and read back, and checked with
// the field's own tools where they are installed.

#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/MemoryExchange.h"
#include "commands/PhraseExchange.h"
#include "exchange/PoFile.h"
#include "exchange/TmxFile.h"
#include "exchange/XliffFile.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;
using namespace lexifold::test;

// Lets a whole list of units travel through the test data tables: QTest::addColumn and QFETCH
// carry values as metatypes, and the "units" column of poRoundTrip is of this type. It stands
// outside the namespaces and spells the name out, as the macro needs.
Q_DECLARE_METATYPE(lexifold::TExchangeUnits)

namespace {

// Builds a unit from the fields nearly every test needs. The obsolete flag and the previous source
// keep their defaults, so a test that wants them sets them afterwards, as Awkward does.
TExchangeUnit Unit(qint64 id, QString file, QString token, QString source, QString translation,
                   TPhraseState state = TPhraseState::Translated)
{
    TExchangeUnit u;
    u.id = id;
    u.file = std::move(file);
    u.token = std::move(token);
    u.source = std::move(source);
    u.translation = std::move(translation);
    u.state = state;
    return u;
}

// What a reader gives back for units written: no ids in PO, and an untranslated unit's
// translation is not carried.
TExchangeUnits AsRead(TExchangeUnits units, bool keepIds)
{
    // The list came in by value, so the caller's units stay as they were written and can still be
    // used, as xliffRoundTrip does to work out the file order.
    for (TExchangeUnit &u : units) {
        if (!keepIds)
            u.id = 0;
        if (u.state == TPhraseState::Untranslated)
            u.translation.clear();
    }
    return units;
}

// Runs a tool of the field on files; skips the test where the tool is not installed.
QString Run(const QString &program, const QStringList &args, int *exitCode)
{
    QProcess p;
    // Merged, so that what a tool prints on stderr is part of the returned text; the callers
    // search that text for "warning" or "Error" and show it when a check fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<did not finish>");
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Has to be used directly in a test function, because QSKIP leaves the function it stands in. The
// argument must be a string literal: it goes into QStringLiteral and is joined to the message at
// compile time.
#define REQUIRE_TOOL(tool) \
    if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty()) \
        QSKIP(tool " is not installed (./setup.sh installs it)");

} // namespace

// Tests at three levels: the writers and readers called directly on units in memory, the command
// line program run on a small project, and the import functions called in process on a seeded
// store. QtTest runs a slot once per row that its partner ending in _data adds.
class tst_Exchange : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the other slots; if it fails or skips, none of them run.
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void poRoundTrip_data();
    void poRoundTrip();
    void poMergesRepeatedPhrases();
    void poReadsWhatGettextWrites();
    void poErrorsNameTheLine_data();
    void poErrorsNameTheLine();
    void poPassesMsgfmtAndMsgcat();
    void translateToolkitReadsOurFiles();
    void xliffRoundTrip();
    void xliffValidatesAgainstSchema();
    void xliffRefusesCharactersXmlCannotCarry();
    void tmxRoundTrip();
    void storeRoundTrips_data();
    void storeRoundTrips();
    void importReportsChangedSources();
    void bulkAndOneByOneImportsAgree_data();
    void bulkAndOneByOneImportsAgree();

private:
    // Shared by the tests that hand files to outside tools, so each of them uses file names of its
    // own. The tests that need a store make a temporary directory for themselves instead.
    QTemporaryDir m_dir;
};

// Ten units with ids 1 to 10 and no token twice, used by the PO, XLIFF and tool tests alike. A
// unit added here must therefore suit both formats, msgfmt and the XLIFF schema. For example,
// source and translation of "lines" both end in a newline, since msgfmt rejects a pair where just
// one does.
static TExchangeUnits Awkward()
{
    // Stands before the changed unit in the list on purpose of order: PO gives obsolete messages
    // back last, so poRoundTrip has to move this one, and XLIFF leaves it out.
    TExchangeUnit obsolete = Unit(9, "lang/en.php", "gone", "Old text", "Alter Text");
    obsolete.obsolete = true;
    TExchangeUnit changed = Unit(10, "lang/en.php", "save", "Save the files", "Dateien speichern",
                                 TPhraseState::NeedsReview);
    // PO is expected to bring this earlier source back, while xliffRoundTrip clears it from what
    // it expects.
    changed.previousSource = QStringLiteral("Save the file");
    return {
        Unit(1, "lang/en.php", "title", "Welcome", "Willkommen"),
        Unit(2, "lang/en.php", "quote", "Say \"hi\" \\ o/", "Sag \"hallo\" \\ o/"),
        Unit(3, "lang/en.php", "lines", "One\nTwo\r\nThree\n", "Eins\nZwei\r\nDrei\n"),
        Unit(4, "lang/en.php", "tab", "\tIndented ", " Eingerückt\t"),
        Unit(5, "lang/en.php", "long",
             "A rather long sentence that goes on and on past the seventy-nine columns of a PO line, "
             "so that it has to be wrapped at blanks",
             "Ein recht langer Satz"),
        Unit(6, "lang/en.php", "open", "Not yet", "", TPhraseState::Untranslated),
        Unit(7, "lang/en.php", "guess", "Copied", "Copied", TPhraseState::NeedsReview),
        Unit(8, "my lang/de fr.php", "space", "File with blanks", "Datei mit Leerzeichen"),
        obsolete,
        changed,
    };
}

void tst_Exchange::poRoundTrip_data()
{
    // clang-format off
    QTest::addColumn<TExchangeUnits>("units");
    QTest::newRow("awkward texts") << Awkward();
    QTest::newRow("empty") << TExchangeUnits{};
    QTest::newRow("cyrillic and emoji") << TExchangeUnits{Unit(1, "a.json", "hello", "Привет 😀", "Hallo 😀")};
    // Both units share token and source, so the second one's context becomes "save #2" in the
    // file, and the test has to undo that before it compares.
    QTest::newRow("same token, other translations")
        << TExchangeUnits{Unit(1, "a.php", "save", "Save", "Speichern"), Unit(2, "b.php", "save", "Save", "Sichern")};
    // clang-format on
}

void tst_Exchange::poRoundTrip()
{
    QFETCH(TExchangeUnits, units);
    const QByteArray po = WritePo(units, {QStringLiteral("Demo"), QStringLiteral("de")});
    const TPoCatalog read = ReadPo(po, QStringLiteral("demo.po"));
    QCOMPARE(read.header.project, QStringLiteral("Demo"));
    QCOMPARE(read.header.language, QStringLiteral("de"));

    // A repeated token's context carries the phrase id; splitting it gives the token back.
    TExchangeUnits back = read.units;
    // Turns "save #2" back into "save" and drops the id, since the expected units carry id 0. A
    // plain context gives no pair and stays as it is.
    for (TExchangeUnit &u : back) {
        if (const auto withId = PoContextWithId(u.token))
            u.token = withId->first;
    }
    TExchangeUnits expected = AsRead(units, false);
    for (TExchangeUnit &u : expected) {
        if (u.obsolete)
            u.file.clear(); // an obsolete message has no reference
    }
    // Live messages come first in the file and obsolete ones after them, each group in its written
    // order. For the awkward texts this puts unit 9 behind unit 10.
    std::stable_partition(expected.begin(), expected.end(), [](const TExchangeUnit &u) { return !u.obsolete; });
    QCOMPARE(back, expected);
    // A line may pass 79 bytes only when it has no blank at which it could be wrapped. The size
    // counts bytes, so a letter outside ASCII weighs more than one.
    for (const QByteArray &line : po.split('\n'))
        QVERIFY2(line.size() <= 79 || !line.contains(' '), line.constData());
}

void tst_Exchange::poMergesRepeatedPhrases()
{
    // Units 1 and 2 agree in token, source and translation and can share one message. Units 3 and
    // 4 differ in translation, and PO does not allow the same msgctxt and msgid twice, so the
    // later one gets its id in the context.
    const QByteArray po = WritePo({Unit(1, "a.php", "ok", "OK", "OK"), Unit(2, "b.php", "ok", "OK", "OK"),
                                   Unit(3, "a.php", "save", "Save", "Speichern"),
                                   Unit(4, "b.php", "save", "Save", "Sichern")},
                                  {});
    QCOMPARE(po.count("msgctxt \"ok\""), 1);
    QVERIFY(po.contains("#: a.php\n#: b.php\nmsgctxt \"ok\""));
    QVERIFY(po.contains("msgctxt \"save\"\nmsgid \"Save\"\nmsgstr \"Speichern\""));
    QVERIFY(po.contains("msgctxt \"save #4\"\nmsgid \"Save\"\nmsgstr \"Sichern\""));
    const TPoCatalog read = ReadPo(po, QStringLiteral("x.po"));
    // Merging loses no phrase: "ok" has two references and yields two units, and "save" and "save
    // #4" yield one each.
    QCOMPARE(read.units.size(), 4); // one unit per reference
    // The split takes the number after " #" as the id; a context without that ending gives
    // nullopt, which is how a reader tells the two kinds apart.
    QCOMPARE(PoContextWithId(QStringLiteral("save #4")),
             std::make_optional(std::make_pair(QStringLiteral("save"), qint64(4))));
    QCOMPARE(PoContextWithId(QStringLiteral("save")), std::nullopt);
}

void tst_Exchange::poReadsWhatGettextWrites()
{
    // Shapes other tools write: no blank line between entries, line numbers on references,
    // plural forms, octal and hex escapes, translator comments, a Latin-1 charset.
    const QByteArray po = "# translator comment\n"
                          "msgid \"\"\n"
                          "msgstr \"\"\n"
                          "\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n"
                          "\"Language: fr\\n\"\n"
                          "\n"
                          "#. extracted\n"
                          "#: src/a.php:12 src/b.php:7\n"
                          "#, fuzzy, php-format\n"
                          "msgctxt \"k\"\n"
                          "msgid \"\"\n"
                          "\"caf\\351 \"\n"
                          "\"\\x41\"\n"
                          "msgstr \"\xe9t\xe9\"\n"
                          "msgctxt \"n\"\n"
                          "msgid \"one file\"\n"
                          "msgid_plural \"%d files\"\n"
                          "msgstr[0] \"un fichier\"\n"
                          "msgstr[1] \"%d fichiers\"\n";
    // The first entry is the header because its msgid is empty and it has no msgctxt; the next one
    // also starts with an empty string but goes on over two more lines. The escapes stand for
    // bytes in the declared charset: octal 351 is 0xE9, é in Latin-1, and hex 41 is A, so the
    // pieces join to "café A".
    const TPoCatalog read = ReadPo(po, QStringLiteral("fr.po"));
    QCOMPARE(read.header.language, QStringLiteral("fr"));
    // The first message has two references and gives two units that differ in file, with the line
    // numbers 12 and 7 dropped; the plural message gives the third.
    QCOMPARE(read.units.size(), 3);
    QCOMPARE(read.units[0].file, QStringLiteral("src/a.php"));
    QCOMPARE(read.units[1].file, QStringLiteral("src/b.php"));
    QCOMPARE(read.units[0].source, QStringLiteral("café A"));
    QCOMPARE(read.units[0].translation, QStringLiteral("été"));
    // The fuzzy flag is what makes this a unit to review, though it shares its line with
    // php-format; the message without the flag comes back as translated.
    QCOMPARE(read.units[0].state, TPhraseState::NeedsReview);
    QCOMPARE(read.units[2].token, QStringLiteral("n"));
    // A unit holds one source and one translation, so of the plural forms msgstr[0] is the one
    // read.
    QCOMPARE(read.units[2].translation, QStringLiteral("un fichier"));
    QCOMPARE(read.units[2].state, TPhraseState::Translated);
}

// Messages start with the file name and a line number counted from 1, blank lines included. The
// charset row is the exception: its error concerns the header as a whole and names no line.
void tst_Exchange::poErrorsNameTheLine_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("po");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown escape") << QByteArray("msgctxt \"a\"\nmsgid \"x\\q\"\nmsgstr \"\"\n")
                                    << QStringLiteral("bad.po:2: unknown escape \\q");
    QTest::newRow("unquoted") << QByteArray("msgid x\nmsgstr \"\"\n")
                              << QStringLiteral("bad.po:1: a string in double quotes was expected: x");
    QTest::newRow("no msgstr") << QByteArray("\nmsgctxt \"a\"\nmsgid \"x\"\n") << QStringLiteral("bad.po:2: msgid without msgstr");
    QTest::newRow("stray line") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nhello\n")
                                << QStringLiteral("bad.po:4: this line is not part of the PO format: hello");
    QTest::newRow("unknown charset") << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NOPE-9\\n\"\n")
                                     << QStringLiteral("bad.po: the charset \"NOPE-9\" of its header is not known");
    // clang-format on
}

void tst_Exchange::poErrorsNameTheLine()
{
    QFETCH(QByteArray, po);
    QFETCH(QString, error);
    // The whole text is compared, so a change of wording in the reader has to be made in the table
    // above too.
    QCOMPARE(ErrorOf([&] { ReadPo(po, QStringLiteral("bad.po")); }), error);
}

void tst_Exchange::poPassesMsgfmtAndMsgcat()
{
    REQUIRE_TOOL("msgfmt");
    const QString path = WriteFile(m_dir.filePath("check.po"),
                                   WritePo(Awkward(), {QStringLiteral("Demo"), QStringLiteral("de")}));
    int status = -1;
    // Warnings count as failures here, and they need a check of their own because msgfmt can print
    // them and still exit with 0. The compiled catalogue itself is thrown away.
    const QString msgfmt = Run(QStringLiteral("msgfmt"),
                               {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), path},
                               &status);
    QVERIFY2(status == 0 && !msgfmt.contains(QLatin1String("warning")), qPrintable(msgfmt));

    const QString catted = m_dir.filePath("catted.po");
    const QString msgcat = Run(QStringLiteral("msgcat"), {path, QStringLiteral("-o"), catted}, &status);
    QVERIFY2(status == 0, qPrintable(msgcat));
    // Both files are compared as units rather than bytes, which leaves msgcat free to wrap and lay
    // out the text its own way while content and order must survive.
    QCOMPARE(ReadPo(ReadFile(catted), catted).units, ReadPo(ReadFile(path), path).units);
}

void tst_Exchange::translateToolkitReadsOurFiles()
{
    // One program stands for the whole toolkit: xliff2po and pofilter come in the same package.
    REQUIRE_TOOL("po2xliff");
    const QString po = WriteFile(m_dir.filePath("tk.po"),
                                 WritePo(Awkward(), {QStringLiteral("Demo"), QStringLiteral("de")}));
    const QString xlf = m_dir.filePath("tk.xlf");
    int status = -1;
    QString out = Run(QStringLiteral("po2xliff"), {po, xlf}, &status);
    QVERIFY2(status == 0 && !out.contains(QLatin1String("Error")), qPrintable(out));
    out = Run(QStringLiteral("xliff2po"), {xlf, m_dir.filePath("back.po")}, &status);
    QVERIFY2(status == 0 && !out.contains(QLatin1String("Error")), qPrintable(out));
    // What pofilter finds and writes is not looked at; the test asks that it can read the file and
    // run through.
    out = Run(QStringLiteral("pofilter"), {po, m_dir.filePath("filtered.po")}, &status);
    QVERIFY2(status == 0 && !out.contains(QLatin1String("Error")), qPrintable(out));

    // Our own XLIFF, read by the toolkit's XLIFF reader.
    const QString ours = WriteFile(m_dir.filePath("ours.xlf"),
                                   WriteXliff(Awkward(), {QStringLiteral("en"), QStringLiteral("de")}));
    out = Run(QStringLiteral("xliff2po"), {ours, m_dir.filePath("ours.po")}, &status);
    QVERIFY2(status == 0 && !out.contains(QLatin1String("Error")), qPrintable(out));
    // A clean run could still yield empty messages, so one translation is looked for in the
    // converted file.
    QVERIFY(ReadFile(m_dir.filePath("ours.po")).contains("msgstr \"Willkommen\""));
}

void tst_Exchange::xliffRoundTrip()
{
    TExchangeUnits units = Awkward();
    // Adds markup characters and quotes, which XML must escape, and a third file to the two in the
    // awkward texts.
    units << Unit(11, "b.xml", "markup", "<b>Bold</b> & \"so\"", "<b>Fett</b> & 'so'");
    const QByteArray xliff = WriteXliff(units, {QStringLiteral("en"), QStringLiteral("de")});
    TExchangeUnits expected;
    // Ids are kept in what is expected, because XLIFF carries them, unlike PO.
    for (const TExchangeUnit &u : AsRead(units, true)) {
        if (!u.obsolete) {
            expected << u;
            expected.last().previousSource.clear(); // XLIFF carries no earlier source
        }
    }
    // Units come back grouped by file, in the order the files first appear.
    std::stable_sort(expected.begin(), expected.end(), [&](const TExchangeUnit &a, const TExchangeUnit &b) {
        // The rank of a file is the position of its first unit in the written list: 0 for
        // lang/en.php, 7 for the file with blanks, 10 for b.xml. So unit 10 moves ahead of unit 8,
        // and the ids come back as 1 to 7, 10, 8, 11. The sort must be stable to keep the order
        // within a file.
        auto rank = [&](const QString &f) {
            return std::find_if(units.begin(), units.end(), [&](auto &u) { return u.file == f; }) - units.begin();
        };
        return rank(a.file) < rank(b.file);
    });
    QCOMPARE(ReadXliff(xliff, QStringLiteral("x.xlf")), expected);
    QVERIFY(xliff.contains("state=\"needs-review-translation\""));
    QCOMPARE(ErrorOf([] { ReadXliff("<xliff version=\"2.0\"/>", QStringLiteral("v2.xlf")); }),
             QStringLiteral("v2.xlf:1: only XLIFF version 1.2 is read"));
    // For a file that breaks off, the file name and line are compared and the rest of the message
    // is left open.
    QVERIFY(ErrorOf([] {
                ReadXliff("<xliff version=\"1.2\"><file>", QStringLiteral("cut.xlf"));
            }).startsWith(QLatin1String("cut.xlf:1: ")));
}

void tst_Exchange::xliffValidatesAgainstSchema()
{
    REQUIRE_TOOL("xmllint");
    const QString schema = QFINDTESTDATA("xliff-core-1.2-subset.xsd");
    // QFINDTESTDATA gives an empty string when it cannot find the file; stopping here keeps that
    // from looking like a fault in the XLIFF.
    QVERIFY(!schema.isEmpty());
    const QString path = WriteFile(m_dir.filePath("valid.xlf"),
                                   WriteXliff(Awkward(), {QStringLiteral("en"), QStringLiteral("de")}));
    int status = -1;
    const QString out = Run(QStringLiteral("xmllint"),
                            {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, path}, &status);
    QVERIFY2(status == 0, qPrintable(out));
    // The schema is no rubber stamp: a state XLIFF 1.2 does not know is refused.
    const QString bad = WriteFile(m_dir.filePath("bad.xlf"),
                                  ReadFile(path).replace("state=\"translated\"", "state=\"done\""));
    Run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, bad}, &status);
    // The status still holds the 0 of the valid file until this run sets it, so the check passes
    // only if xmllint really reported a failure.
    QVERIFY(status != 0);
}

void tst_Exchange::xliffRefusesCharactersXmlCannotCarry()
{
    // XML 1.0 has no way to carry this character, not even as a character reference, so writing
    // must fail. The message gives id and token so that the phrase can be found.
    QCOMPARE(ErrorOf([] { WriteXliff({Unit(5, "a", "bell", QStringLiteral("ding\a"), "")}, {}); }),
             QStringLiteral("Phrase 5 (bell): the character U+0007 cannot be written to XML"));
}

void tst_Exchange::tmxRoundTrip()
{
    // The second unit holds what XML tends to lose: blanks at both ends, markup characters, and a
    // carriage return, which a parser turns into a plain newline unless it was written as a
    // character reference.
    const TMemoryUnits units{{"en", "de", "Save the file", "Datei speichern", "save"},
                             {"en", "de", " Lines\r\nand <tags> & more ", " Zeilen\r\nund <Tags> & mehr ", ""}};
    const QByteArray tmx = WriteTmx(units, QStringLiteral("en"), QStringLiteral("de"));
    QCOMPARE(ReadTmx(tmx, QStringLiteral("m.tmx")), units);
    // A unit written by another tool, target first, in TMX 1.1's lang attribute.
    const QByteArray other
        = "<tmx version=\"1.4\"><header srclang=\"en-US\"/><body>"
          "<tu><tuv lang=\"fr\"><seg>Bonjour</seg></tuv><tuv xml:lang=\"en-US\"><seg>Hello</seg></tuv></tu>"
          "<tu><tuv xml:lang=\"en-US\"><seg>Alone</seg></tuv></tu></body></tmx>";
    // The header's srclang decides which variant is the source, not the order in the unit, so
    // Hello comes first. The unit with a single variant has no translation and is left out. The
    // extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(ReadTmx(other, QStringLiteral("o.tmx")), (TMemoryUnits{{"en-US", "fr", "Hello", "Bonjour", ""}}));
}

namespace {

// The status starts at -1, which no check accepts, so a run that did not finish in time fails the
// test that looks at it.
struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

// Each call is a new process on the same database location under dir, so the calls of a test share
// their state through the store and not through memory.
CliResult Cli(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(LEXIFOLD_CLI),
            QStringList{QStringLiteral("--database"), lexifold::test::StoreLocation(dir + QStringLiteral("/x.db"))}
                + args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A project of two files with a translated, a reviewed, an open and a repeated phrase.
void MakeProject(const QString &dir)
{
    // The expression takes the word before "=" as token and the text up to ";" as source. In
    // "lines" the backslash and n are two characters in the file; a real line break would end the
    // match, as the expression excludes it.
    WriteFile(dir + "/src/a.txt", "title=Hello;\nbye=Good bye;\nok=OK;\n");
    WriteFile(dir + "/src/sub/b.txt", "ok=OK;\nlines=One\\nTwo;\n");
    const QString expression = Cli(dir, {"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).out.trimmed();
    Cli(dir, {"project", "add", "Demo", "--src", dir + "/src", "--dst", dir + "/dst", "--mask", "*.txt", "--expression",
              expression, "--language", "de"});
    Cli(dir, {"scan", "Demo"});
    Cli(dir, {"extract", "Demo"});
    // The numbers are phrase ids and rest on the order of extraction: 1 to 3 are title, bye and ok
    // of a.txt, 4 is ok of sub/b.txt. The fifth, "lines", stays open.
    Cli(dir, {"set-translation", "1", "Hallo"});
    Cli(dir, {"set-translation", "2", "Tschüss", "--review"});
    Cli(dir, {"set-translation", "3", "OK"});
    // Same token and source as phrase 3 but another translation, so that an import has to tell the
    // two files' phrases apart.
    Cli(dir, {"set-translation", "4", "Okay"});
}

} // namespace

void tst_Exchange::storeRoundTrips_data()
{
    // clang-format off
    QTest::addColumn<QString>("format");
    // The value does three jobs: it completes the export and import command names, is the file
    // ending, and picks the edit made to the exported bytes.
    QTest::newRow("PO") << "po";
    QTest::newRow("XLIFF") << "xliff";
    // clang-format on
}

void tst_Exchange::storeRoundTrips()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    MakeProject(dir.path());
    const QString before = Cli(dir.path(), {"phrases", "Demo"}).out;
    QVERIFY(before.contains("Tschüss\tneeds-review"));
    const QString file = dir.filePath("out." + format);
    CliResult r = Cli(dir.path(), {"export-" + format, "Demo", file});
    QVERIFY2(r.status == 0, qPrintable(r.err));

    // Nothing changed outside: importing changes nothing.
    r = Cli(dir.path(), {"import-" + format, "Demo", file});
    QCOMPARE(r.status, 0);
    // The three numbers add up to 4, so the open phrase "lines" is in none of them.
    QVERIFY2(r.out.endsWith("0\t4\t0\n"), qPrintable(r.out)); // the four translated or reviewed phrases stand
    QCOMPARE(Cli(dir.path(), {"phrases", "Demo"}).out, before);

    // A translator's work comes back: a new translation and a review done.
    QByteArray bytes = ReadFile(file);
    if (format == "po") {
        // Puts the new translation on the msgstr line and a "#" at the start of the next, so the
        // rest of the old line, the former translation, turns into a comment. Removing the fuzzy
        // flag marks the review as done; the phrase "bye" is the one that has it.
        bytes.replace("msgid \"Good bye\"\nmsgstr", "msgid \"Good bye\"\nmsgstr \"Auf Wiedersehen\"\n#")
            .replace("#, fuzzy\n", "");
    } else {
        // In XLIFF the translation and its state sit in different places, so both are replaced;
        // setting the text alone would leave the phrase to be reviewed.
        bytes.replace(">Tschüss</target>", ">Auf Wiedersehen</target>").replace("needs-review-translation", "translated");
    }
    WriteFile(file, bytes);
    r = Cli(dir.path(), {"import-" + format, "Demo", file});
    QVERIFY2(r.status == 0, qPrintable(r.err + r.out));
    const QString after = Cli(dir.path(), {"phrases", "Demo"}).out;
    QVERIFY2(after.contains("Good bye\tAuf Wiedersehen\ttranslated"), qPrintable(after));
    QVERIFY(after.contains("ok\tOK\tOkay\ttranslated")); // the other file's "ok" kept its own translation
}

void tst_Exchange::importReportsChangedSources()
{
    QTemporaryDir dir;
    MakeProject(dir.path());
    const QString po = dir.filePath("out.po");
    QCOMPARE(Cli(dir.path(), {"export-po", "Demo", po}).status, 0);
    // Editing the source in the file has the same effect as a script that changed after the
    // export: the two texts no longer agree.
    WriteFile(po, ReadFile(po).replace("msgid \"Hello\"\nmsgstr \"Hallo\"", "msgid \"Hello!\"\nmsgstr \"Hallo!\""));
    const CliResult r = Cli(dir.path(), {"import-po", "Demo", po});
    // Status 1 means that the import ran but left something out; a file that is not there gives 2,
    // as checked below.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(
                 "Not applied: a.txt: title: the source text changed since the export (\"Hello!\", now \"Hello\")"),
             qPrintable(r.err));
    // A refused unit changes nothing: the phrase keeps "Hallo", although the file offered
    // "Hallo!".
    QVERIFY(Cli(dir.path(), {"phrases", "Demo"}).out.contains("title\tHello\tHallo\t"));
    QCOMPARE(Cli(dir.path(), {"import-po", "Demo", dir.filePath("missing.po")}).status, 2);
}

namespace {

// Every row of a table in id order, every column, NULL told apart from the empty text.
QStringList TableRows(TDM &dm, const QString &select)
{
    QStringList rows;
    QSqlQuery q = dm.Select(select);
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
        rows << values.join(u'|');
    }
    return rows;
}

// One import into a store of its own, written in bulk or one statement per row: what it
// reports, the stored phrases, memory and memory index, and the phrase list as the window
// shows it afterwards.
QStringList ImportOutcome(const QString &folder, const QString &format, const QString &file, bool bulk)
{
    QDir().mkpath(folder + "/src");
    WriteFile(folder + "/src/a.txt", "the script the phrases came from");
    TWindowState state;
    TDM &dm = state.DM;
    dm.BulkWrites = bulk;
    // The flag becomes 0 or 1 in the name, so the two runs write to separate stores. They share
    // the folder, which keeps the paths stored in them equal.
    dm.Connect(folder + QStringLiteral("/store-%1.db").arg(bulk));
    // The insert returns the new row's id, which the script and phrase rows below refer to.
    const qint64 project = dm.RunCommand("insert into ProductsList (ProductName, SrcPath) values ('Demo', ?)",
                                         {folder + "/src"})
                               .toLongLong();
    const qint64 script = dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'a.txt', ?)",
                                        {project, folder + "/src/"})
                              .toLongLong();
    const QString phrase = QStringLiteral("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, "
                                          "State, PrevSrcWord, Obsolete) values (?, ?, ?, ?, ?, ?, ?, ?)");
    // The stored phrases cover the cases an import can meet: t1 has no translation yet, t2 and t5
    // get another one and have an earlier source, t3 gets the text it already has, and t4 is
    // obsolete and not in the file.
    dm.RunCommand(phrase, {project, script, "t1", "Hello", "", 0, QVariant(), 0});
    dm.RunCommand(phrase, {project, script, "t2", "Bye", "Tschüss", 1, "Good bye", 0});
    dm.RunCommand(phrase, {project, script, "t3", "OK", "OK-de", 2, QVariant(), 0});
    dm.RunCommand(phrase, {project, script, "t4", "Gone", "", 0, QVariant(), 1});
    dm.RunCommand(phrase, {project, script, "t5", "Later", "Später", 1, "Soon", 0});
    // The imported memory holds this same pair with an empty origin, so the run shows how an
    // existing unit is treated, and TableRows would show a NULL that became an empty text.
    dm.RunCommand("insert into TranslationMemory (SrcLang, DstLang, SrcWord, DstWord, Origin)"
                  " values ('en', 'de', 'Held', 'Gehalten', NULL)");

    QStringList outcome;
    if (format == "tmx") {
        outcome << QString("added %1").arg(AddMemoryUnits(dm, ReadTmx(ReadFile(file), file)));
    } else {
        const TImportResult result = ImportPhrasesFromFile(dm,
                                                           format == "po" ? TExchangeFormat::Po : TExchangeFormat::Xliff,
                                                           QString::number(project), file);
        outcome << QString("changed %1, unchanged %2").arg(result.changed).arg(result.unchanged) << result.notApplied;
    }
    // The ids are among the columns, so both ways of writing must also create their rows in the
    // same order.
    outcome << TableRows(dm, "select * from WordsList order by id")
            << TableRows(dm, "select * from TranslationMemory order by id")
            << TableRows(dm, "select rowid, SrcWord from MemoryIndex order by rowid");
    // The phrase list is read after the projects are opened, and that happens after the import, so
    // it shows what was stored.
    dm.ProductsList.Open();
    Dataset &words = dm.WordsList;
    for (int row = 0; row < words.RecordCount(); ++row) {
        QStringList values;
        for (int c = 0; c < words.FieldNames().size(); ++c)
            values << words.Value(row, c).toString();
        // The prefix tells a row of the window's list from a table row when a comparison fails.
        outcome << "listed " + values.join(u'|');
    }
    return outcome;
}

} // namespace

void tst_Exchange::bulkAndOneByOneImportsAgree_data()
{
    // The ids are 0, so file and token are what tie a unit to its phrase. No stored phrase has the
    // token t6, which gives both runs a unit that cannot be applied.
    TExchangeUnits phrases{Unit(0, "a.txt", "t1", "Hello", "Hallo"),
                           Unit(0, "a.txt", "t2", "Bye", "Auf Wiedersehen", TPhraseState::NeedsReview),
                           Unit(0, "a.txt", "t3", "OK", "OK-de"), Unit(0, "a.txt", "t5", "Later", "Nachher"),
                           Unit(0, "a.txt", "t6", "Unknown", "Unbekannt")};
    TMemoryUnits memory;
    // The texts repeat after 100 units while the origins do not: unit 105 brings "Text 5" again,
    // now from "m105" instead of "m5". Both ways of writing must settle such repeats inside one
    // file alike.
    for (int i = 0; i < 120; ++i)
        memory << TMemoryUnit{"en", "de", QString("Text %1").arg(i % 100), QString("Text-de %1").arg(i % 100),
                              QString("m%1").arg(i)};
    // Two more units make 122: a pair the store already holds, and the same source with its
    // language in capitals and another target language.
    memory << TMemoryUnit{"en", "de", "Held", "Gehalten", ""} << TMemoryUnit{"EN", "fr", "Held", "Tenu", ""};
    // clang-format off
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("PO") << "po" << WritePo(phrases, {"Demo", "de"});
    QTest::newRow("XLIFF") << "xliff" << WriteXliff(phrases, {"en", "de"});
    QTest::newRow("TMX, more units than one statement") << "tmx" << WriteTmx(memory, "en", "de");
    // clang-format on
}

// The imports write in bulk what one statement per row writes, and the window then shows the
// same phrases.
void tst_Exchange::bulkAndOneByOneImportsAgree()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath("in." + format), bytes);
    const QStringList oneByOne = ImportOutcome(dir.path(), format, file, false);
    const QStringList bulk = ImportOutcome(dir.path(), format, file, true);
    // Two imports that did nothing would agree as well, so the first line, the count, must show
    // that something was imported.
    QVERIFY2(oneByOne.first() != "changed 0, unchanged 0" && oneByOne.first() != "added 0",
             qPrintable(oneByOne.first()));
    // Rows are compared before the sizes, so that a failure shows the first row that differs; the
    // size check after the loop catches rows that one side has in addition.
    for (int i = 0; i < qMin(bulk.size(), oneByOne.size()); ++i)
        QCOMPARE(bulk[i], oneByOne[i]);
    QCOMPARE(bulk.size(), oneByOne.size());
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Exchange)
#include "tst_exchange.moc"
