// The fuzzy translation memory: scores, adapted suggestions, and what the store offers.

#include "CliRunner.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/Suggestions.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "memory/CandidatePlan.h"
#include "memory/FuzzyScore.h"
#include "memory/SuggestionAdapter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;
using namespace lexifold::test;

namespace {

// The default status of -1 marks a run that gave no result. The tests look for 0 and 2, so a
// default CliResult matches neither.
struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

// Drives the command line program over one database in a folder of its own. Each command is a
// separate process, so whatever one command leaves for the next has to be in the database or the
// files. The tests name phrases by number and rely on a fresh store counting from 1 in the order
// the projects are extracted.
class Store {
public:
    // The database option goes before the caller's arguments, so callers pass only the command and
    // its own options.
    CliResult Run(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral(LEXIFOLD_CLI),
                QStringList{QStringLiteral("--database"), lexifold::test::StoreLocation(m_dir.filePath("m.db"))} + args);
        // A program that fails to start ends up here as well as one that runs past 60 seconds.
        // Both come back as status -1 with empty texts, and the QProcess destructor kills a child
        // that is still running.
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Names the same m.db as Run, so projects and translations set up through Ok are there for the
    // command run on the terminal.
    QString RunOnTerminal(const QStringList &args)
    {
        return RunCliOnTerminal(m_dir.path(), StoreLocation(m_dir.filePath("m.db")), args);
    }
    // A failing command does not end the test here. Its arguments, status and error text are
    // logged, and the returned marker text then fails a comparison made by the caller. Where the
    // caller ignores the result, the log is the trace to look for.
    QString Ok(const QStringList &args)
    {
        const CliResult r = Run(args);
        if (r.status != 0)
            qWarning() << args << r.status << r.err;
        return r.status == 0 ? r.out : QStringLiteral("<failed: %1>").arg(r.err);
    }
    // A project of one file "NAME.txt" holding key=text; pairs, extracted.
    void Project(const QString &name, const QString &language, const QByteArray &pairs)
    {
        // Every project gets a folder of its own named after it, so the "*.txt" mask of one
        // project does not pick up the file of another.
        WriteFile(m_dir.filePath(name + "/" + name + ".txt"), pairs);
        // The expression is added once per store and then shared by its projects. Its first group
        // is the token and its second the text up to the semicolon: "a=Save the file;" gives token
        // "a" and text "Save the file". The printed output is trimmed because it is passed on as
        // the --expression argument, where a line end would not belong.
        if (m_expression.isEmpty())
            m_expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}).trimmed();
        QStringList add{"project",
                        "add",
                        name,
                        "--src",
                        m_dir.filePath(name),
                        "--dst",
                        m_dir.filePath(name + "-out"),
                        "--mask",
                        "*.txt",
                        "--expression",
                        m_expression};
        // An empty language leaves the option out altogether instead of passing an empty value.
        if (!language.isEmpty())
            add << "--language" << language;
        // The order matters: the project must exist before it is scanned, and the scan comes
        // before the extraction that fills its phrases.
        Ok(add);
        Ok({"scan", name});
        Ok({"extract", name});
    }
    // The marker text of a failed command is not JSON, so a failure reads as an empty array, just
    // like having no suggestions. The warning logged by Ok tells the two apart.
    QJsonArray Suggest(const QString &id, const QStringList &more = {})
    {
        return QJsonDocument::fromJson(Ok(QStringList{"--json", "suggest", id} + more).toUtf8()).array();
    }
    QString Path(const QString &name) const { return m_dir.filePath(name); }

private:
    // Holds the database, the source folders and the output folders, and is removed together with
    // the Store.
    QTemporaryDir m_dir;
    // Empty until the first call of Project, then the trimmed output of "expression add".
    QString m_expression;
};

// A store of translated rows held in this process, for asking the memory directly.
class Memory {
public:
    // Builds the least a remembered row needs: one German project and one file in it. The value
    // RunCommand returns for each insert is bound as the parent id of the next, so the project has
    // to come first.
    Memory()
    {
        m_state.DM.Connect(StoreLocation(m_dir.filePath("memory.db")));
        m_project = m_state.DM.RunCommand("insert into ProductsList (ProductName, Language) values ('p', 'de')");
        m_file = m_state.DM.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'p.txt', '')",
                                       {m_project});
    }
    // Writes the rows with State 2, the state in which they are offered; followsTheWritesOfItsRows
    // shows State 0 taking a row out again. The translation is "DE " plus the source, so a test
    // can work out the expected translation from the source alone. Rows are inserted in list
    // order, which makes later calls add newer rows.
    void Add(const QStringList &sources)
    {
        // One transaction covers the whole list, as CommonWordRows passes 16,000 rows that would
        // be slow to commit one by one.
        Transaction transaction(m_state.DM, Transaction::OnError::RollBack);
        for (const QString &source : sources)
            m_state.DM.RunCommand("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State)"
                                  " values (?, ?, 'k', ?, ?, 2)",
                                  {m_project, m_file, source, "DE " + source});
        transaction.Commit();
    }
    // The reference points into m_state, so a batch built on it must not outlive this Memory.
    TDM &DM() { return m_state.DM; }

private:
    // Declared before m_state on purpose: members are destroyed in reverse order, so the connected
    // state goes first and the folder with its database file after it.
    QTemporaryDir m_dir;
    TWindowState m_state;
    QVariant m_project;
    QVariant m_file;
};

// Rows that share the common words of the texts asked for, older than the rows sought: they
// are what a candidate search that stops at the first rows it finds is drowned in.
QStringList CommonWordRows()
{
    // Eight words, picked by i modulo 8. For i = 1 the four rows are "Save the file image1 as
    // folder", "The file image1 could not be saved by message", "Open the file image1 in a new
    // window of printer" and "Save image1".
    static const QStringList others{"report", "image", "folder", "account", "message", "setting", "printer", "backup"};
    QStringList rows;
    // 4,000 rounds of four rows give 16,000; batchTellsWhatItsPrepareWaitsFor counts on that
    // number.
    for (int i = 0; i < 4000; ++i) {
        // The running number keeps the rows distinct although the words repeat: i = 1 gives
        // "image1" and i = 9 gives "image9".
        const QString other = others[i % others.size()] + QString::number(i);
        // The offsets 1, 3 and 5 are not multiples of 8, so the second word of a row is never the
        // one its numbered word was made from.
        rows << QStringLiteral("Save the file %1 as %2").arg(other, others[(i + 1) % others.size()])
             << QStringLiteral("The file %1 could not be saved by %2").arg(other, others[(i + 3) % others.size()])
             << QStringLiteral("Open the file %1 in a new window of %2").arg(other, others[(i + 5) % others.size()])
             << QStringLiteral("Save %1").arg(other);
    }
    return rows;
}

} // namespace

// The tests go from the inside out: first the scoring, adapting and length functions by
// themselves, then suggestions asked of a Memory in this process, and last the command line
// program through a Store. A slot ending in _data fills the table for the slot of the same name,
// which Qt Test runs once per row.
class tst_Memory : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, and a failure or skip here keeps them from
    // running, including those that need no store.
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void scores_data()
    {
        // clang-format off
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("score");
        QTest::newRow("equal") << "Save the file" << "Save the file" << 100;
        QTest::newRow("one letter more") << "Save the file" << "Save the files" << 93;
        // Differences in case or blanks cost one point, not none, so the very same text still
        // ranks above its variants. findsTheVeryShortTextAmongItsOtherCases depends on that.
        QTest::newRow("letter case only") << "Save the file" << "save the File" << 99;
        QTest::newRow("blanks only") << "Save the file" << "Save  the file " << 99;
        // 75 is three shared words out of four, the same figure the length bound cases below stand
        // on.
        QTest::newRow("a word more") << "Save the file" << "Save the new file" << 75;
        QTest::newRow("other words") << "Save the file" << "Open a window" << 6;
        // An empty side has no words to compare, and the answer must still be a plain 0.
        QTest::newRow("empty and text") << "" << "Save" << 0;
        // clang-format on
    }
    void scores()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, score);
        QCOMPARE(FuzzyScore(a, b), score);
        // The score must not depend on which text is the remembered one, so both orders are
        // compared.
        QCOMPARE(FuzzyScore(b, a), score);
    }

    void adaptsNumbersAndPlaceholders_data()
    {
        // clang-format off
        QTest::addColumn<QString>("rememberedSource");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("newSource");
        // The dash stands for an empty optional, put in by value_or in the test.
        QTest::addColumn<QString>("adapted"); // "-" for none
        // The sources differ in the number alone and the translation holds the old number once, so
        // 3 can be replaced by 12.
        QTest::newRow("number") << "You have 3 files" << "Sie haben 3 Dateien" << "You have 12 files" << "Sie haben 12 Dateien";
        QTest::newRow("printf") << "Hello %s" << "Hallo %s" << "Hello %d" << "Hallo %d";
        // The translation has its placeholders in another order than the source. They must be
        // matched by their text, not their place: "%1$s" becomes "%1$d" at the end while "%2$s"
        // stays as it is.
        QTest::newRow("positional") << "%1$s of %2$s" << "%2$s: %1$s" << "%1$d of %2$s" << "%2$s: %1$d";
        QTest::newRow("named") << "Hi {name}, :count new" << "Hallo {name}, :count neu" << "Hi {user}, :total new"
                               << "Hallo {user}, :total neu";
        // The replacements must be made together. One after the other, 3 to 5 would give "Von 5
        // bis 5" and then 5 to 3 would give "Von 3 bis 3".
        QTest::newRow("swapped numbers") << "From 3 to 5" << "Von 3 bis 5" << "From 5 to 3" << "Von 5 bis 3";
        // "have" became "had", so more than a number has changed and the remembered translation
        // may not be passed off as fitting.
        QTest::newRow("other words too") << "You have 3 files" << "Sie haben 3 Dateien" << "You had 4 files" << "-";
        // Nothing differs, so there is nothing to adapt; the result is none, not a copy of the
        // translation.
        QTest::newRow("equal") << "You have 3 files" << "Sie haben 3 Dateien" << "You have 3 files" << "-";
        // One number in the source stands against two in the translation, which leaves open
        // whether both should change.
        QTest::newRow("number twice in translation") << "3 files" << "3 Dateien (3)" << "4 files" << "-";
        // The number is spelled out in the translation, so there is no "3" to put the "4" in place
        // of.
        QTest::newRow("number missing in translation") << "3 files" << "drei Dateien" << "4 files" << "-";
        // clang-format on
    }
    void adaptsNumbersAndPlaceholders()
    {
        QFETCH(QString, rememberedSource);
        QFETCH(QString, translation);
        QFETCH(QString, newSource);
        QFETCH(QString, adapted);
        QCOMPARE(AdaptTranslation(rememberedSource, translation, newSource).value_or(QStringLiteral("-")), adapted);
    }

    void lengthBoundKeepsEveryRowThatReachesTheScore_data()
    {
        // clang-format off
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("minScore");
        QTest::addColumn<bool>("fits");
        // Three words against four can share three at best, and 3/4 is 75: the bound must let the
        // row through at 75 and may drop it at 76.
        QTest::newRow("a word more, 75 reached") << "Save the file" << "Save the new file" << 75 << true;
        QTest::newRow("a word more, 76 out of reach") << "Save the file" << "Save the new file" << 76 << false;
        // The same pair the other way round, since a remembered row can be shorter than the text
        // asked for as well as longer.
        QTest::newRow("a word less, 75 reached") << "Save the new file" << "Save the file" << 75 << true;
        QTest::newRow("a word less, 76 out of reach") << "Save the new file" << "Save the file" << 76 << false;
        // Eight words of ten are exactly 80 and still fit; the eight of eleven in the next case
        // are about 73 and do not.
        QTest::newRow("two words more of eight") << "a b c d e f g h" << "a b c d e f g h i j" << 80 << true;
        QTest::newRow("three words more of eight") << "a b c d e f g h" << "a b c d e f g h i j k" << 80 << false;
        // A least score of 0 rules nothing out, not even five words against one.
        QTest::newRow("any length at 0") << "Save" << "Save the new file now" << 0 << true;
        // clang-format on
    }
    void lengthBoundKeepsEveryRowThatReachesTheScore()
    {
        QFETCH(QString, source);
        QFETCH(QString, other);
        QFETCH(int, minScore);
        QFETCH(bool, fits);
        const TCandidatePlan plan = PlanCandidates(source, minScore);
        // The bound looks at the number of words only, so a row can be dropped without being
        // scored. That makes a bound that is too tight dangerous: it would lose good rows without
        // any sign.
        QCOMPARE(plan.FitsLength(ScoredWords(other).size()), fits);
        if (fits)
            QVERIFY(FuzzyScore(source, other) >= minScore); // the cases stand at the bound
    }

    void findsTheRowAmongManyWithCommonWords_data()
    {
        // clang-format off
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("minScore");
        // "files" and "file" are different words, so what the two texts share outright is "Save
        // the", which thousands of the other rows contain too.
        QTest::newRow("an ending more") << "Save the files" << "Save the file" << 80;
        QTest::newRow("an ending less") << "Save the file" << "Save the files" << 80;
        QTest::newRow("a word more") << "Open the file in a new window" << "Open the file in a window" << 80;
        QTest::newRow("a word replaced") << "The file could not be saved because the disk is full." << "The file could not be saved because the drive is full." << 80;
        QTest::newRow("two words changed") << "The file could not be saved because the disk is full." << "The files could not be saved because the drive is full." << 75;
        // The single word differs in its ending, so no whole word is shared and the row has to be
        // found some other way.
        QTest::newRow("one word, its ending") << "Files" << "File" << 75;
        QTest::newRow("short words only") << "OK" << "Ok" << 75;
        // Folding only the letters A to Z would leave "Ärger" and "ÄRGER" as different words; the
        // full stop must not get in the way either.
        QTest::newRow("letter case beyond ASCII") << "Ärger über Öfen" << "ÄRGER ÜBER ÖFEN." << 75;
        // clang-format on
    }
    void findsTheRowAmongManyWithCommonWords()
    {
        QFETCH(QString, source);
        QFETCH(QString, remembered);
        QFETCH(int, minScore);
        Memory memory;
        memory.Add(CommonWordRows());
        // Added after the 16,000 common rows, so the row sought is the newest in the store.
        memory.Add({remembered});
        // The score worked out directly, without any search, is the yardstick. If it did not reach
        // minScore, an empty answer would be right and the case would prove nothing.
        const int score = FuzzyScore(remembered, source);
        QVERIFY(score >= minScore);

        const QList<TSuggestion> one = Suggest(memory.DM(), {source, "de", 0, minScore, 3});
        // Checked first because first() may not be called on an empty list.
        QVERIFY(!one.isEmpty());
        QCOMPARE(one.first().source, remembered);
        QCOMPARE(one.first().score, score);

        // A batch answers each phrase as if it were its first, whatever it was asked before.
        TBatchSuggestions batch(memory.DM());
        // Another phrase full of common words goes first, so anything the batch keeps from it
        // would show in the answer to the second.
        batch.Suggest({"The file could not be saved by the folder", "de", 0, minScore, 3});
        const QList<TSuggestion> many = batch.Suggest({source, "de", 0, minScore, 3});
        QVERIFY(!many.isEmpty());
        QCOMPARE(many.first().source, remembered);
        QCOMPARE(many.first().translation, "DE " + remembered);
    }

    // A memory holds the shortest texts many times over in other letter cases: the very text
    // asked for is found among them, even where it is the newest.
    void findsTheVeryShortTextAmongItsOtherCases_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("otherCase");
        QTest::newRow("two letters") << "ok" << "OK";
        QTest::newRow("one letter") << "x" << "X";
        // clang-format on
    }
    void findsTheVeryShortTextAmongItsOtherCases()
    {
        QFETCH(QString, text);
        QFETCH(QString, otherCase);
        Memory memory;
        // 300 equal rows come before the one sought. A search that stopped collecting candidates
        // among them would offer the other case and miss the full score of 100.
        memory.Add(QStringList(300, otherCase));
        memory.Add({text});
        const QList<TSuggestion> found = Suggest(memory.DM(), {text, "de", 0, 75, 3});
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.first().source, text);
        QCOMPARE(found.first().score, 100);
    }

    // A store as the release before the word index left it: its remembered rows, phrases and
    // imported units alike, are offered once it is opened.
    void offersTheMemoryOfAnOlderStore_data()
    {
        // clang-format off
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("offered");
        QTest::newRow("a phrase") << "Print the pages" << "Print the page";
        QTest::newRow("an imported unit") << "Close the windows" << "Close the window";
        QTest::newRow("a short text") << "ok" << "OK";
        // clang-format on
    }
    void offersTheMemoryOfAnOlderStore()
    {
        QFETCH(QString, asked);
        QFETCH(QString, offered);
        QTemporaryDir dir;
        const QString location = StoreLocation(dir.filePath("old.db"));
        {
            // The block ends the life of db and q before removeDatabase is called, as Qt wants no
            // connection object or query left in use by then.
            QSqlDatabase db = AddDatabase(location, "old");
            QVERIFY(db.open());
            // Sets the schema up at version 10 only, so the rows below are written without the
            // word index in place.
            EnsureSchema(db, 10);
            QSqlQuery q(db);
            QVERIFY(q.exec("insert into ProductsList (ProductName, Language) values ('p', 'de')"));
            // The id of the project is not known here, so it is selected from the table; with one
            // project this adds exactly one file.
            QVERIFY(q.exec(
                "insert into FileName (ProductID, FileName, FilePath) select id, 'p.txt', '' from ProductsList"));
            QVERIFY(q.exec("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) select"
                           " ProductID, id, 'k', 'Print the page', 'Seite drucken', 2 from FileName"));
            QVERIFY(q.exec("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) select"
                           " ProductID, id, 'o', 'OK', 'OK', 2 from FileName"));
            // Imported units live in a table of their own, so bringing the phrases into the index
            // alone would leave this case failing.
            QVERIFY(q.exec("insert into TranslationMemory (SrcLang, DstLang, SrcWord, DstWord, Origin) values"
                           " ('en', 'de', 'Close the window', 'Fenster schliessen', 'w')"));
            db.close();
        }
        QSqlDatabase::removeDatabase("old");
        TWindowState state;
        // Opening the store is the only step between the old rows and the question, so Connect has
        // to make them findable.
        state.DM.Connect(location);
        const QList<TSuggestion> found = Suggest(state.DM, {asked, "de", 0, 75, 3});
        QCOMPARE(found.isEmpty() ? QString() : found.first().source, offered);
    }

    // The memory's indexes follow each write of a remembered row: a row is offered by the text
    // it has now, of the length it has now, and not once it has left the memory.
    void followsTheWritesOfItsRows_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("offered");
        // Row 1 grows from three words to eleven. With its old length still on record, the length
        // bound would drop it although its text now matches.
        QTest::newRow("source changed, longer") << QStringList{"update WordsList set SrcWord = 'The folder of the project could not be opened for writing' where id = 1"} << "The folder of the project could not be opened for reading" << "The folder of the project could not be opened for writing";
        // The question is close to the text row 1 had before. An empty offer means not offered,
        // and row 2, "Print the document", is too far off to step in.
        QTest::newRow("old source gone") << QStringList{"update WordsList set SrcWord = 'The folder of the project could not be opened for writing' where id = 1"} << "Print the pages" << "";
        QTest::newRow("untranslated") << QStringList{"update WordsList set State = 0 where id = 1"} << "Print the pages" << "";
        // The row leaves the memory and comes back, so entries taken out on the first write must
        // be put in again on the second.
        QTest::newRow("translated again") << QStringList{"update WordsList set State = 0 where id = 1", "update WordsList set State = 2 where id = 1"} << "Print the pages" << "Print the page";
        QTest::newRow("obsolete") << QStringList{"update WordsList set Obsolete = 1 where id = 1"} << "Print the pages" << "";
        QTest::newRow("obsolete, then live") << QStringList{"update WordsList set Obsolete = 1 where id = 1", "update WordsList set Obsolete = 0 where id = 1"} << "Print the pages" << "Print the page";
        QTest::newRow("deleted") << QStringList{"delete from WordsList where id = 1"} << "Print the pages" << "";
        // Deleting row 2, which shares "Print the" with row 1, must leave the entries of row 1
        // alone.
        QTest::newRow("another row deleted") << QStringList{"delete from WordsList where id = 2"} << "Print the pages" << "Print the page";
        // clang-format on
    }
    void followsTheWritesOfItsRows()
    {
        QFETCH(QStringList, writes);
        QFETCH(QString, asked);
        QFETCH(QString, offered);
        Memory memory;
        // In a fresh store these become rows 1 and 2, the ids the writes name.
        memory.Add({"Print the page", "Print the document"});
        // The writes are plain SQL on WordsList, and nothing in the test asks for the indexes to
        // be renewed.
        for (const QString &write : writes)
            memory.DM().RunCommand(write);
        const QList<TSuggestion> found = Suggest(memory.DM(), {asked, "de", 0, 75, 3});
        // An empty QString compares equal to the "" of the table, so one comparison serves both
        // the offered and the not offered cases.
        QCOMPARE(found.isEmpty() ? QString() : found.first().source, offered);
    }

    void preparedBatchAnswersAsOneAskedAlone()
    {
        // Enough phrases that they are searched on several threads, each near some of the rows.
        Memory memory;
        const QStringList rows = CommonWordRows();
        memory.Add(rows);
        QList<TSuggestionQuery> queries;
        // Steps of 29 give 552 phrases. As 29 is odd, the steps pass through all four row patterns
        // and alternate the ending: even rows get " now" and odd ones "s".
        for (qsizetype i = 0; i < rows.size(); i += 29)
            queries.append({rows[i] + (i % 2 ? "s" : " now"), "de", 0, 80, 3});
        TBatchSuggestions prepared(memory.DM());
        prepared.Prepare(queries);
        // Gets no Prepare and is asked phrase by phrase, which makes its answers the reference for
        // the prepared batch.
        TBatchSuggestions alone(memory.DM());
        qsizetype answered = 0;
        for (const TSuggestionQuery &query : std::as_const(queries)) {
            const QList<TSuggestion> expected = alone.Suggest(query);
            answered += !expected.isEmpty();
            const QList<TSuggestion> got = prepared.Suggest(query);
            // The sizes are compared first, so the loop below can index both lists.
            QCOMPARE(got.size(), expected.size());
            for (qsizetype i = 0; i < got.size(); ++i) {
                QCOMPARE(got[i].source, expected[i].source);
                QCOMPARE(got[i].score, expected[i].score);
            }
        }
        // Two empty answers are equal too, so without this check the test would pass on a memory
        // that found nothing.
        QVERIFY(answered > queries.size() / 2); // the phrases are near rows of the memory
    }

    // The first ask of a batch loads the memory and searches it, seconds at a million rows: it
    // tells how far the load is (phrases and imported units alike) and when the search begins.
    void batchTellsWhatItsPrepareWaitsFor()
    {
        Memory memory;
        memory.Add(CommonWordRows()); // 16,000 rows
        {
            Transaction transaction(memory.DM(), Transaction::OnError::RollBack);
            // With 16,000 phrases before them, these units carry the count past 20,000, so that
            // report shows one count running on across both tables.
            for (int i = 0; i < 5000; ++i)
                memory.DM().RunCommand("insert into TranslationMemory (DstLang, SrcWord, DstWord) values ('de', ?, ?)",
                                       {QStringLiteral("Unit %1").arg(i), QStringLiteral("Einheit %1").arg(i)});
            transaction.Commit();
        }
        memory.Add({"One more"}); // 21,001 rows in all: the last report is the whole load
        // Declared before the batch, whose callbacks hold a reference to it, so it outlives them.
        QStringList told;
        TBatchSuggestions batch(memory.DM());
        batch.Loaded = [&told](qint64 rows) { told << QStringLiteral("loaded %1").arg(rows); };
        batch.Searching = [&told](qint64 phrases) { told << QStringLiteral("searching %1").arg(phrases); };
        const QList<TSuggestionQuery> queries{{"Save the file report1 as images", "de", 0, 80, 1},
                                              {"Unit 17 now", "de", 0, 80, 1}};
        batch.Prepare(queries);
        // A report comes every 10,000 rows and once more at the end with the full count. The
        // search is announced after the load, with the number of phrases.
        QCOMPARE(told, (QStringList{"loaded 10000", "loaded 20000", "loaded 21001", "searching 2"}));
        QVERIFY(!batch.Suggest(queries[0]).isEmpty());
        told.clear();
        // The same batch is used again, so no "loaded" report may appear; a new batch would have
        // to load first.
        batch.Prepare({{"Save report2", "de", 0, 80, 1}}); // the memory is loaded already
        QCOMPARE(told, QStringList{"searching 1"});
    }

    void batchSuggestionsKeepToTheLanguage()
    {
        Memory memory;
        memory.Add({"Save the file"});
        TBatchSuggestions batch(memory.DM());
        // The first question loads the German memory; the next must not be answered from those
        // rows.
        QCOMPARE(batch.Suggest({"Save the files", "de", 0, 75, 3}).size(), 1);
        QCOMPARE(batch.Suggest({"Save the files", "fr", 0, 75, 3}).size(), 0); // loaded again for French
        // With an empty language the German row is offered again, so empty means no limit to one
        // language, not a language without rows.
        QCOMPARE(batch.Suggest({"Save the files", "", 0, 75, 3}).size(), 1);
    }

    void suggestsFromTheSameLanguage()
    {
        Store store;
        // The phrases are numbered across projects: 1 to 3 here, 4 in "fr1" and 5 to 7 in "de2".
        store.Project("de1", "de", "a=Save the file;\nb=Open the window;\nc=Close;\n");
        store.Project("fr1", "fr", "a=Save the files;\n");
        store.Project("de2", "de", "x=Save the files;\ny=You have 3 files;\nz=Save the file;\n");
        store.Ok({"set-translation", "1", "Datei speichern"});
        store.Ok({"set-translation", "2", "Fenster öffnen"});
        store.Ok({"set-translation", "4", "Enregistrer les fichiers"});
        store.Ok({"set-translation", "6", "Sie haben 3 Dateien"});

        // Phrase 5 "Save the files" (de): the German "Save the file" scores 93, the French row is
        // of another language, phrase 7 equal in source is untranslated and not offered.
        QJsonArray s = store.Suggest("5");
        QCOMPARE(s.size(), 1);
        // The JSON output carries the score as text, so it is compared as a string.
        QCOMPARE(s[0].toObject()["score"].toString(), QStringLiteral("93"));
        QCOMPARE(s[0].toObject()["source"].toString(), QStringLiteral("Save the file"));
        QCOMPARE(s[0].toObject()["translation"].toString(), QStringLiteral("Datei speichern"));
        QCOMPARE(s[0].toObject()["project"].toString(), QStringLiteral("de1"));
        QCOMPARE(s[0].toObject()["file"].toString(), QStringLiteral("de1.txt"));
        QCOMPARE(s[0].toObject()["token"].toString(), QStringLiteral("a"));

        // The index follows every write: a phrase translated now is offered at once, one set back
        // to untranslated is not, and a phrase is never offered to itself.
        store.Ok({"set-translation", "7", "Die Datei speichern"});
        s = store.Suggest("5");
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0].toObject()["translation"].toString(),
                 QStringLiteral("Datei speichern")); // equal scores: the older row first
        store.Ok({"set-state", "untranslated", "1"});
        s = store.Suggest("5");
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].toObject()["token"].toString(), QStringLiteral("z"));
        // A least score of 0 and a limit of 50 let in whatever the memory holds, so the phrase can
        // be missing only because it was left out on purpose.
        for (const QJsonValue &v : store.Suggest("7", {"--min", "0", "--limit", "50"}))
            QVERIFY(v.toObject()["token"].toString() != QLatin1String("z")); // phrase 7 is never its own suggestion
        // A least score that is no number is a usage error with status 2, not taken as 0.
        QCOMPARE(store.Run({"suggest", "5", "--min", "x"}).status, 2);
    }

    // A suggestion reads the phrase and the memory only: neither its file's text nor the lists
    // of its project, which a file gone from its folder would fail and a large one make slow.
    void suggestsWithoutTheFileOrItsLists_data()
    {
        // clang-format off
        QTest::addColumn<QString>("removed"); // the source file removed before the suggestion
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown"); // the best suggestion's translation, or the error
        // Phrase 1 has no equal source elsewhere, so its best match is "Save the file", phrase 3
        // in the other project.
        QTest::newRow("its file, first project") << "a/a.txt" << "1" << 0 << "Datei speichern";
        // Phrase 4 has the same source as phrase 1, which must win over the merely similar phrase
        // 3.
        QTest::newRow("its file, other project") << "b/b.txt" << "4" << 0 << "Dateien speichern";
        QTest::newRow("no id") << "" << "x" << 2 << "lexifold-cli: No phrase with the id \"x\" (see: lexifold-cli phrases PROJECT)\n";
        QTest::newRow("unknown id") << "" << "99" << 2 << "lexifold-cli: No phrase with the id \"99\" (see: lexifold-cli phrases PROJECT)\n";
        QTest::newRow("obsolete") << "" << "2" << 2 << "lexifold-cli: No phrase with the id \"2\" in its file's phrase list\n";
        // clang-format on
    }
    void suggestsWithoutTheFileOrItsLists()
    {
        QFETCH(QString, removed);
        QFETCH(QString, phrase);
        QFETCH(int, status);
        QFETCH(QString, shown);
        Store store;
        store.Project("a", "de", "s=Save the files;\no=Old words;\n");
        store.Project("b", "de", "s=Save the file;\nt=Save the files;\n");
        // The second extraction no longer finds token "o". Phrase 2 stays in the store as
        // obsolete, which is why its error differs from that of an unknown id.
        WriteFile(store.Path("a/a.txt"), "s=Save the files;\n");
        store.Ok({"extract", "a"}); // phrase 2 is obsolete now
        store.Ok({"set-translation", "1", "Dateien speichern"});
        store.Ok({"set-translation", "3", "Datei speichern"});
        // Removed only now, as the extractions above still needed the file.
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(store.Path(removed)));
        // Run is used in place of Ok because the failing cases compare the status and the error
        // text.
        const CliResult r = store.Run({"--json", "suggest", phrase});
        QCOMPARE(r.status, status);
        if (status != 0) {
            QCOMPARE(r.err, shown);
            return;
        }
        const QJsonArray s = QJsonDocument::fromJson(r.out.toUtf8()).array();
        // Guards the access to s[0] and shows the raw output when there is nothing to read.
        QVERIFY2(!s.isEmpty(), qPrintable(r.out));
        QCOMPARE(s[0].toObject()["translation"].toString(), shown);
    }

    void importedMemoryUnitsAreOffered()
    {
        Store store;
        store.Project("p", "de", "k=You have 12 files;\n");
        // Both units have the same English source and differ in the target language, so the
        // language alone decides which one is offered.
        WriteFile(store.Path("m.tmx"), "<tmx version=\"1.4\"><header srclang=\"en\"/><body>"
                                       "<tu><tuv xml:lang=\"en\"><seg>You have 3 files</seg></tuv>"
                                       "<tuv xml:lang=\"de\"><seg>Sie haben 3 Dateien</seg></tuv></tu>"
                                       "<tu><tuv xml:lang=\"en\"><seg>You have 3 files</seg></tuv>"
                                       "<tuv xml:lang=\"fr\"><seg>Vous avez 3 fichiers</seg></tuv></tu></body></tmx>");
        // The command prints how many units it added.
        QCOMPARE(store.Ok({"import-tmx", store.Path("m.tmx")}), QStringLiteral("2\n"));
        QCOMPARE(store.Ok({"import-tmx", store.Path("m.tmx")}),
                 QStringLiteral("0\n")); // units held already are not added twice
        const QJsonArray s = store.Suggest("1");
        QCOMPARE(s.size(), 1);
        // The unit says 3 and the phrase says 12, so the remembered "Sie haben 3 Dateien" is
        // offered with its number replaced, and "adapted" tells the user so.
        QCOMPARE(s[0].toObject()["translation"].toString(), QStringLiteral("Sie haben 12 Dateien"));
        QCOMPARE(s[0].toObject()["adapted"].toString(), QStringLiteral("yes"));
        // An imported unit belongs to no project, so "TMX" stands in that column.
        QCOMPARE(s[0].toObject()["project"].toString(), QStringLiteral("TMX"));
    }

    void autoTranslateTakesFuzzyMatchesForReview()
    {
        Store store;
        store.Project("old", "de", "a=Save the file;\nb=Delete the file;\n");
        store.Ok({"set-translation", "1", "Datei speichern"});
        store.Ok({"set-translation", "2", "Datei löschen"});
        store.Project("new", "de", "a=Save the files;\nb=Delete the file;\nc=Something else;\n");
        // "Delete the file" is the exact match. "Save the files" is the fuzzy one, with 93 against
        // the least score of 80, and "Something else" reaches nothing.
        QCOMPARE(store.Ok({"auto-translate", "new", "--fuzzy", "80"}), QStringLiteral("exact\tfuzzy\n1\t1\n"));
        const QString phrases = store.Ok({"phrases", "new"});
        // The fuzzy translation is stored as it was remembered, in the singular, which is why it
        // has to be marked for review. The exact match gets the same state.
        QVERIFY2(phrases.contains("Save the files\tDatei speichern\tneeds-review"), qPrintable(phrases));
        QVERIFY2(phrases.contains("Delete the file\tDatei löschen\tneeds-review"), qPrintable(phrases));
        QVERIFY(phrases.contains("Something else\t\tuntranslated"));
        // Scores end at 100, so 101 is turned down as a usage error.
        QCOMPARE(store.Run({"auto-translate", "new", "--fuzzy", "101"}).status, 2);
    }

    // On a terminal, what the command waits for before its first phrase is shown as it goes:
    // the stored translations read, the memory loaded, the search for the file's phrases; then
    // the phrases done of the file's three.
    void autoTranslateFuzzyShowsWhatItPrepares()
    {
        Store store;
        store.Project("old", "de", "a=Save the file;\nb=Delete the file;\n");
        store.Ok({"set-translation", "1", "Datei speichern"});
        store.Ok({"set-translation", "2", "Datei löschen"});
        store.Project("new", "de", "a=Save the files;\nb=Close the file;\nc=Something else;\n");
        const QString shown = store.RunOnTerminal({"auto-translate", "new", "--fuzzy", "80"});
        // Two rows are loaded because only the phrases of "old" are translated. All three phrases
        // of "new" are searched for, as none has an exact match.
        const QStringList steps{"reading the stored translations",
                                "file 1/1",
                                "loading the translation memory: 2 rows",
                                "searching the translation memory for 3 phrases",
                                "phrases done: 1/3",
                                "phrases done: 2/3"};
        qsizetype at = 0;
        for (const QString &step : steps) {
            // Each search starts where the last step was found, so a step shown too early does not
            // count. A miss ends the test at once, before -1 could be used as a start.
            at = shown.indexOf(step, at);
            QVERIFY2(at >= 0, qPrintable(step + " not shown in order: " + shown));
        }
        // The result is checked as well, so that showing the progress cannot stand in for doing
        // the work.
        QVERIFY2(store.Ok({"phrases", "new"}).contains("Save the files\tDatei speichern\tneeds-review"),
                 "the run went on");
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Memory)
#include "tst_memory.moc"
