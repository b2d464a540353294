/*
 * Checks how source texts are translated, from building a search pattern with a stored token or
 * phrase written into its group, through finding and replacing its matches, to saving the result
 * below the destination folder. Each data row runs between init() and cleanup(), with its own
 * temporary directory, store and window state. Tests that work on files store the project's
 * settings and files first, then open the project, choose a file if needed, translate and save,
 * because opening already loads a file with the settings of that moment. The faster ways of
 * working, such as the chunked replacer, the slot patterns and the worker threads, are held
 * against the plain sequential search or the window's own run, which serve as the reference.
 */
#include "Error.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/Extraction.h"
#include "commands/FilesTranslation.h"
#include "commands/OrderedWorkers.h"
#include "commands/PhraseLocator.h"
#include "commands/Translation.h"
#include "regex/RegExpr.h"
#include "text/SaveRun.h"
#include "text/ScriptFile.h"
#include "translate/ChunkStarts.h"
#include "translate/PhrasePattern.h"
#include "translate/PhraseReplacer.h"
#include "translate/PinnedContext.h"
#include "translate/TranslatedPath.h"
#include "workbench/SubExprMap.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace lexifold;
using lexifold::test::ErrorOf;
using lexifold::test::ReadFile;
using lexifold::test::WriteFile;

namespace {

// One stored phrase in the order the brace lists below rely on: token, source text, translation.
// An empty dst means not translated yet; the row is still stored, and a run keeps the source text
// for it.
struct TPhrase {
    QString token, src, dst;
};

// Group 1 takes the token and group 2 the phrase, which ends at the first ";". In "a=x;b=y;" it
// matches "a=x;" at offset 0 and "b=y;" at offset 4, each 4 characters long; many expected
// positions below rest on this.
const QString kKeyValue = QStringLiteral("(\\w+)=([^;]*);");
// Its context is unbounded, so only the sequential search takes it.
const QString kUnbounded = QStringLiteral(".*?(\\w+)=([^;]*);");

// Words that stand in tokens, phrases and translations, so that they meet each other.
QString Word(QRandomGenerator &random)
{
    // Delimiters, an escaped quote, a parenthesis and a line break stand among the plain words on
    // purpose: joined at random they give tokens and phrases that contain pieces of the patterns'
    // own syntax. Words such as "a", "ab", "key" and "key1" are prefixes of one another, so a
    // match of too little or too much shows.
    static const QStringList words{"a", "ab", "key", "key1", "title", "x", "it\\'s", "=", ";", "(", "y z", "\n", "b"};
    return words[random.bounded(int(words.size()))];
}

// Joins between 0 and most words, both included, so the result can be empty. Callers depend on
// that to get empty tokens, phrases and translations now and then.
QString Words(QRandomGenerator &random, int most)
{
    QString text;
    // The count is drawn once, before the loop; drawing it in the condition would change both the
    // length and the random sequence that a seed stands for.
    for (int n = random.bounded(most + 1); n > 0; --n)
        text += Word(random);
    return text;
}

// Ends the test program with a message when the guarded code has not returned in time, so a
// search that loops fails the test instead of hanging it.
class TWatchdog {
public:
    // The thread starts while the object is still being constructed and uses the mutex, the
    // condition and the flag at once, so these have to exist before it does.
    TWatchdog(int seconds, const char *what)
        : m_thread([this, seconds, what] {
              std::unique_lock lock(m_mutex);
              // The predicate covers a wake-up without a reason and also the case where the
              // destructor has set m_done before this thread begins to wait: then wait_for returns
              // true at once instead of sleeping through the whole time.
              if (!m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
                  qFatal("%s did not end within %d s: it keeps finding the same match", what, seconds);
          })
    {}
    // Sets the flag, wakes the thread and waits for it to end. Without the join, the destructor of
    // a still joinable std::thread would terminate the program, and the thread could go on using
    // members that are gone.
    ~TWatchdog()
    {
        {
            // The flag changes under the lock, so the change cannot fall between the thread's test
            // of the predicate and its going to sleep, where the notification would be lost. The
            // lock ends with its block, before notify_one, so the woken thread can take the mutex.
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }
    TWatchdog(const TWatchdog &) = delete;
    TWatchdog &operator=(const TWatchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    // Has to stay the last member: members are initialised in the order of their declaration, and
    // the running thread reads the three above.
    std::thread m_thread;
};

} // namespace

// Lets a list of phrases be a column of a data table and be read back with QFETCH. It has to stand
// at global scope, after TPhrase is complete.
Q_DECLARE_METATYPE(QList<TPhrase>)

class tst_Translate : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is also destroyed before it, the same order that cleanup()
    // keeps: the store's database lies in that directory.
    std::unique_ptr<TWindowState> m_state;
    // Row id of the project that init() inserts; AddFile() ties files and phrases to it.
    qint64 m_project = 0;

    // A reference into the state of the current data row. It ends with cleanup(), so it must not
    // be kept from one test to the next.
    TPlainView &View() { return m_state->DM.OwnView; }
    TDM &DM() { return m_state->DM; }
    QString Src() const { return m_dir->filePath("src"); }
    QString Dst() const { return m_dir->filePath("dst"); }
    // Runs one statement with its values bound in order and gives the result as a number. After an
    // insert the callers use it as the new row's id; after an update they ignore it.
    qint64 Add(const QString &sql, const QVariantList &values = {})
    {
        return DM().RunCommand(sql, values).toLongLong();
    }
    // A file of the project in a folder below the source folder ("" = the source folder itself).
    qint64 AddFile(const QString &folder, const QString &name, const QByteArray &content,
                   const QList<TPhrase> &phrases = {})
    {
        // The stored folder ends in "/", so path and name can be joined without another separator:
        // folder "sub" and name "b.txt" give the source folder followed by "/sub/b.txt".
        const QString dir = folder.isEmpty() ? Src() + "/" : Src() + "/" + folder + "/";
        WriteFile(dir + name, content);
        const qint64 file = Add("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)",
                                {m_project, name, dir});
        // The rows go in by list order and nothing here drops duplicates, so a test can store the
        // same token and text twice and can decide which phrase comes first.
        for (const TPhrase &p : phrases)
            Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (?, ?, ?, ?, ?)",
                {m_project, file, p.token, p.src, p.dst});
        return file;
    }
    // Sets the expression before the project list opens, because opening goes on to load a file
    // and, with the matching options, to locate a phrase or translate at once. Files, phrases,
    // project settings and view options must therefore be in place before this call.
    void Open(const QString &expression)
    {
        View().Expression = expression;
        DM().ProductsList.Open();
    }
    // Choosing a file loads its text, so this can raise when the file cannot be read. A failed
    // QVERIFY leaves only this helper, not the test that called it.
    void Choose(qint64 file) { QVERIFY(DM().FileName.Locate("id", QString::number(file))); }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    // Qt Test calls this before each test function and once more for each data row, so no row sees
    // the files, stored phrases or view settings of another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = std::make_unique<TWindowState>();
        // The directory has to exist by now because the database file is placed in it, and the
        // connection has to stand before the project row can be inserted.
        DM().Connect(lexifold::test::StoreLocation(m_dir->filePath("translate.db")));
        m_project = Add("insert into ProductsList (ProductName, SrcPath, DstPath) values ('p', ?, ?)", {Src(), Dst()});
    }
    void cleanup()
    {
        // The state goes first, so the store is let go before the directory holding its database
        // is removed.
        m_state.reset();
        m_dir.reset();
    }

    void escapePhrase_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("all metacharacters") << "$()*+-.?[\\]^{|}" << "\\$\\(\\)\\*\\+\\-\\.\\?\\[\\\\\\]\\^\\{\\|\\}";
        // Blanks and "#" stay as they are. They have a meaning only where a pattern switches on
        // (?x), and the slot tests below expect such patterns not to count as exact.
        QTest::newRow("others unchanged") << "a/b #c d\r\n\t=;'\"" << "a/b #c d\r\n\t=;'\"";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("worked example") << "Hello (world)?" << "Hello \\(world\\)\\?";
        // clang-format on
    }
    void escapePhrase()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(EscapePhrase(text), escaped);
    }

    void buildPhrasePattern_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<QString>("pattern");
        // What stands between the parentheses of the chosen group is replaced and the rest of the
        // expression is kept, so the other group still matches whatever it matched before.
        QTest::newRow("token pinned") << kKeyValue << "title" << "Hello \\(world\\)\\?" << true << "(title)=([^;]*);";
        QTest::newRow("phrase pinned") << kKeyValue << "title" << "Hello \\(world\\)\\?" << false
                                       << "(\\w+)=(Hello \\(world\\)\\?);";
        // When one group encloses the others, the token is the group inside it, not the enclosing
        // one: here "\w+" gives way to "a" and the outer parentheses remain. In the next row the
        // phrase is accordingly the third group.
        QTest::newRow("enclosing group, token") << "((\\w+)=([^;]*))" << "a" << "b" << true << "((a)=([^;]*))";
        QTest::newRow("enclosing group, phrase") << "((\\w+)=([^;]*))" << "a" << "b" << false << "((\\w+)=(b))";
        // Replacing the phrase's group removes the groups nested in it, which shifts the numbers
        // behind it: "(z)" is group 4 of the expression and group 3 of the pattern. Group numbers
        // of the one must not be used with the other.
        QTest::newRow("nested groups vanish") << "(\\w+)=((x)|y);(z)" << "a" << "b" << false << "(\\w+)=(b);(z)";
        // With no group there is nothing to pin and the expression comes back unchanged, without
        // an error.
        QTest::newRow("no group") << "\\w+=\\w+" << "a" << "b" << true << "\\w+=\\w+";
        QTest::newRow("one group, token") << "(\\w+)=" << "a" << "b" << true << "(a)=";
        // An empty phrase gives "()", which matches only an empty value such as the one in "b=;",
        // not any value.
        QTest::newRow("empty phrase") << kKeyValue << "a" << "" << false << "(\\w+)=();";
        // clang-format on
    }
    void buildPhrasePattern()
    {
        QFETCH(QString, expression);
        QFETCH(QString, token);
        QFETCH(QString, phrase);
        QFETCH(bool, useToken);
        QFETCH(QString, pattern);
        QCOMPARE(BuildPhrasePattern(expression, token, phrase, useToken), pattern);
    }

    void oneGroupWithoutTokenIsAnError()
    {
        // One group is enough to pin a token, as the rows above show, but not a phrase. The
        // message has to name the group that is lacking.
        const QString message = ErrorOf([] { BuildPhrasePattern("(\\w+)=", "a", "b", false); });
        QVERIFY2(message.contains("group 2"), qPrintable(message));
    }

    void workedPatternsMatchTheScript_data()
    {
        // clang-format off
        QTest::addColumn<bool>("useToken");
        QTest::newRow("token") << true;
        QTest::newRow("phrase") << false;
        // clang-format on
    }
    void workedPatternsMatchTheScript()
    {
        QFETCH(bool, useToken);
        // A reference to the state's own engine, so the expression set here replaces whatever that
        // engine held before.
        TRegExpr &engine = m_state->FRegExpr;
        engine.SetExpression(BuildPhrasePattern(kKeyValue, "title", EscapePhrase("Hello (world)?"), useToken));
        QVERIFY(engine.Exec("title=Hello (world)?;"));
        QCOMPARE(engine.MatchPos(0), 1);
        // Positions count from 1. "title=" takes 6 characters, so group 2 begins at 7; "Hello
        // (world)?" has 14, and with the closing ";" the whole match has 6 + 14 + 1 = 21. Pinning
        // either group must give the same four numbers.
        QCOMPARE(engine.MatchLen(0), 21);
        QCOMPARE(engine.MatchPos(2), 7);
        QCOMPARE(engine.MatchLen(2), 14);
    }

    void locatePhrase_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<int>("start"); // -1: nothing changes
        QTest::addColumn<int>("length");
        QTest::newRow("by token") << kKeyValue << "a=x;b=y;" << "b" << "y" << true << 4 << 4;
        // The token is not held to whole words: "(a)=([^;]*);" first fits inside "ba=1;", at
        // offset 1, and the search stops there, before the real "a=2;" at offset 5.
        QTest::newRow("token inside a longer word") << kKeyValue << "ba=1;a=2;" << "a" << "2" << true << 1 << 4;
        // With the token pinned the stored phrase plays no part, so "b=new;" is found, with 6
        // characters, although the store still says "old".
        QTest::newRow("changed phrase found by token") << kKeyValue << "a=x;b=new;" << "b" << "old" << true << 4 << 6;
        // With the phrase pinned the token plays no part: the first "y" belongs to b at offset 4
        // and is selected although c was asked for.
        QTest::newRow("phrase of another token") << kKeyValue << "a=x;b=y;c=y;" << "c" << "y" << false << 4 << 4;
        // The phrase is escaped before the search, so its parentheses, dot and dollar sign stand
        // for themselves. The match is "a=" plus 19 characters plus ";", which makes 22, and it is
        // found under a although the token given is b.
        QTest::newRow("metacharacters literal") << kKeyValue << "a=Total (net): 5.00$?;b=Total xnetx: 5000$?;"
                                                << "b" << "Total (net): 5.00$?" << false << 0 << 22;
        QTest::newRow("empty phrase") << kKeyValue << "a=x;b=;" << "b" << "" << false << 4 << 3;
        QTest::newRow("enclosing group") << "((\\w+)=([^;]*);)" << "a=x;b=y;" << "b" << "y" << true << 4 << 4;
        QTest::newRow("token not in text") << kKeyValue << "a=x;" << "q" << "x" << true << -1 << 0;
        // An empty token ends the attempt before any search, even by phrase: the pattern for "x"
        // would have matched at offset 0.
        QTest::newRow("empty token") << kKeyValue << "a=x;" << "" << "x" << false << -1 << 0;
        QTest::newRow("empty expression") << "" << "a=x;" << "a" << "x" << true << -1 << 0;
        // Nothing can be pinned without a group, so the expression itself is searched and its
        // first match "a=" gets selected, whichever phrase was chosen.
        QTest::newRow("no group selects first match") << "\\w+=" << "a=x;b=y;" << "b" << "y" << true << 0 << 2;
        // clang-format on
    }
    void locatePhrase()
    {
        QFETCH(QString, expression);
        QFETCH(QString, source);
        QFETCH(QString, token);
        QFETCH(QString, phrase);
        QFETCH(bool, useToken);
        QFETCH(int, start);
        QFETCH(int, length);
        View().Expression = expression;
        View().Source = source;
        // Values that no matching row expects together. They let the rows with start -1 prove that
        // selection and caret were left alone, rather than set to zero.
        View().SourceSelStart = 2;
        View().SourceSelLength = 1;
        View().Translation = source;
        View().TranslationCaret = 3;
        LocatePhrase(*m_state, token, phrase, useToken);
        QCOMPARE(View().SourceSelStart, start < 0 ? 2 : start);
        QCOMPARE(View().SourceSelLength, start < 0 ? 1 : length);
        // The caret in the translation goes to the offset found in the source; the translation
        // itself is not searched for the phrase.
        QCOMPARE(View().TranslationCaret, start < 0 ? 3 : start);
    }

    void locateErrorsReachTheCaller()
    {
        View().Source = "a=x;";
        // One group is too few for locating by phrase, while the second expression has an unclosed
        // parenthesis and fails when the engine compiles it. Both errors must come out of
        // LocatePhrase, and neither call may leave a selection behind.
        View().Expression = "(\\w+)=";
        QVERIFY(ErrorOf([&] { LocatePhrase(*m_state, "a", "x", false); }).contains("group 2"));
        View().Expression = "(\\w+)=([^;]*;";
        QVERIFY(ErrorOf([&] { LocatePhrase(*m_state, "a", "x", true); }).startsWith("TRegExpr(comp): "));
        QCOMPARE(View().SourceSelLength, 0);
    }

    void choosingAPhraseOnTheMainPageLocatesIt()
    {
        AddFile("", "f.php", "a=x;b=y;", {{"a", "x", ""}, {"b", "y", ""}});
        // Has to be set before the project opens, since the selection follows the phrase list only
        // while the main page is shown. Next() then moves from a to b, whose match "b=y;" begins
        // at offset 4.
        View().MainPage = true;
        Open(kKeyValue);
        DM().WordsList.Next();
        QCOMPARE(View().SourceSelStart, 4);
        QCOMPARE(View().SourceSelLength, 4);
    }

    void replacePhrase_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<QString>("result");
        // With "Use token" an occurrence takes the phrase whose token and source text it carries.
        QTest::newRow("every occurrence of token and text") << kKeyValue << "a=x;b=y;a=z;a=x;" << "a" << "x" << "X1" << true
                                                            << "a=X1;b=y;a=z;a=X1;";
        // Searching by phrase ignores the token, here one that is not in the text at all, and
        // replaces "x" under both a and b while "z" stays.
        QTest::newRow("by phrase") << kKeyValue << "a=x;b=x;a=z;" << "q" << "x" << "X1" << false << "a=X1;b=X1;a=z;";
        QTest::newRow("metacharacters") << kKeyValue << "a=(1+1)?[x].\\;b=(1+1)?[x].\\;" << "" << "(1+1)?[x].\\" << "two"
                                        << false << "a=two;b=two;";
        // The search resumes behind the inserted text. If it resumed at the start of it, the "x"
        // within "xx" could be replaced again and the text would grow without end.
        QTest::newRow("translation holds the phrase") << kKeyValue << "a=x;b=x;" << "" << "x" << "xx" << false << "a=xx;b=xx;";
        // "longer text" is 10 characters longer than "x", so the second match has moved by 10 and
        // the third by 20 when they are reached; positions taken from the old text would miss
        // them.
        QTest::newRow("growing") << kKeyValue << "a=x;a=x;a=x;" << "a" << "x" << "longer text" << true
                                 << "a=longer text;a=longer text;a=longer text;";
        QTest::newRow("shrinking") << kKeyValue << "a=long one;b=1;a=long one;" << "a" << "long one" << "s" << true
                                   << "a=s;b=1;a=s;";
        QTest::newRow("to empty") << kKeyValue << "a=x;a=x;" << "" << "x" << "" << false << "a=;a=;";
        // The pattern "(a)(=\w+)?;" first matches "a;", where group 2 takes no part, so there is
        // no place to write to. The search ends there instead of going on, which is why the later
        // "a=1;" keeps its text too.
        QTest::newRow("group 2 not set ends the search") << "(\\w+)(=\\w+)?;" << "a;a=1;" << "a" << "=1" << "T" << true
                                                         << "a;a=1;";
        // A translation's line breaks are written as those of the place it goes to.
        QTest::newRow("LF translation into a CR LF file") << kKeyValue << "a=x;\r\nb=y;\r\n" << "a" << "x" << "1\n2\r\n3"
                                                          << true << "a=1\r\n2\r\n3;\r\nb=y;\r\n";
        // The last line has no break behind it, so the LF before it decides, and the CR LF in the
        // translation is written as LF.
        QTest::newRow("CR LF translation into an LF file") << kKeyValue << "a=x;\nb=y;" << "b" << "y" << "1\r\n2" << true
                                                           << "a=x;\nb=1\n2;";
        // A lone CR counts as a line break of its own and is not turned into LF or CR LF.
        QTest::newRow("last line: the break before it") << kKeyValue << "a=x;\rb=y;" << "b" << "y" << "1\n2" << true
                                                        << "a=x;\rb=1\r2;";
        // Here two kinds of break compete: the CR inside the phrase being replaced wins over the
        // LF that follows the match.
        QTest::newRow("a phrase's own breaks first") << kKeyValue << "a=x\ry;\n" << "a" << "x\ry" << "1\n2" << true
                                                     << "a=1\r2;\n";
        QTest::newRow("a text without breaks keeps the translation's")
            << kKeyValue << "a=x;" << "a" << "x" << "1\n2" << true << "a=1\n2;";
        QTest::newRow("empty expression") << "" << "a=x;" << "a" << "x" << "X" << true << "a=x;";
        // The text "x" is there, but under a. With the token pinned it must not be taken for b's
        // phrase.
        QTest::newRow("no match") << kKeyValue << "a=x;" << "b" << "x" << "X" << true << "a=x;";
        // clang-format on
    }
    void replacePhrase()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(QString, src);
        QFETCH(QString, translation);
        QFETCH(bool, useToken);
        QFETCH(QString, result);
        View().Expression = expression;
        // The order of the arguments is text, source phrase, translation, token. All four are
        // strings, so a swap would compile without complaint.
        QCOMPARE(ReplacePhrase(*m_state, text, src, translation, token, useToken), result);
    }

    // An empty group 2 at the place the search resumes, replaced by an empty translation, leaves
    // the text as it was: the search goes on one character further, and later matches still count.
    void emptyGroupAtTheStartOfAMatchMovesOn_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("src");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("fast"); // the pattern lets the replacer work
        QTest::addColumn<QString>("result");
        // Pattern "()()": an empty match at every place, each replaced by nothing.
        QTest::newRow("empty token and text") << "([a-z]*)(\\d*)" << "a1b22" << "" << "" << true << "" << false << "a1b22";
        QTest::newRow("empty token, nothing to drop") << "([a-z]*)(\\d*)" << "ab" << "" << "" << true << "" << false << "ab";
        // One enclosing group: the engine's group 2 is the digits before the pinned phrase "ab".
        QTest::newRow("enclosing group, pinned phrase") << "((\\d*)(\\w+))" << "ab;1ab;ab;22ab" << "" << "ab" << false
                                                        << "" << true << "ab;ab;ab;ab";
        // The digits before the phrase are already empty and are replaced by nothing, so the text
        // stays as it is. The search then has to stop at the end of the text rather than look past
        // it.
        QTest::newRow("enclosing group, at the end") << "((\\d*)(\\w+))" << "x;ab" << "" << "ab" << false << "" << true << "x;ab";
        // Something inserted in an empty group 2 at the start of a match: the search from right
        // after it would find the same match again before the same character, for ever.
        QTest::newRow("inserted before every character") << "([a-z]?)()" << "b=c;" << "" << "" << true << "\n" << false
                                                         << "\nb\n=\nc\n;";
        // The pattern is "((\d*)(ab))". At offset 0 the digits are empty and "9" goes in, giving
        // "9ab;ab". From offset 1 the same "ab" would match with empty digits again, so the search
        // moves on one more character and finds the second "ab" at offset 4.
        QTest::newRow("inserted before the pinned phrase") << "((\\d*)(\\w+))" << "ab;ab" << "" << "ab" << false << "9"
                                                           << true << "9ab;9ab";
        // clang-format on
    }
    void emptyGroupAtTheStartOfAMatchMovesOn()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(QString, src);
        QFETCH(bool, useToken);
        QFETCH(QString, translation);
        QFETCH(bool, fast);
        QFETCH(QString, result);
        View().Expression = expression;
        // Lives until the end of the function, so its 10 seconds cover both the sequential search
        // and the replacer.
        const TWatchdog watchdog(10, "A phrase replacement");
        QCOMPARE(ReplacePhrase(*m_state, text, src, translation, token, useToken), result);
        const TPhrasePattern built = BuildTranslationPattern(expression, EscapePhrase(token), EscapePhrase(src),
                                                             useToken);
        const QString &pattern = built.Pattern;
        const int pinned = built.PinnedStart;
        // The replacer gets the literal as it stands in the text, while the pattern holds its
        // escaped form. In the rows of this table that expect no fast search, this literal is
        // empty and gives nothing to look for.
        const QString &literal = useToken ? token : src;
        TPhraseReplacer replacer(text);
        // Two steps can refuse: Accepts judges the pattern and the strings without a search, and
        // Replace may still decline. The second runs only after the first has agreed.
        const bool accepted = TPhraseReplacer::Accepts(pattern, pinned, literal, translation)
                              && replacer.Replace(m_state->FRegExpr, pattern, pinned, literal, translation);
        QCOMPARE(accepted, fast);
        // A refusal is no error: the work is then left to the sequential search, so only an
        // accepted replacement has a text to compare.
        if (accepted)
            QCOMPARE(replacer.Text(), result);
    }

    void workedExample_data()
    {
        // clang-format off
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<QStringList>("steps");
        // Each entry is the text after one phrase. The first turns only "a=x" into X1, the second
        // has no translation and changes nothing, and the third reaches "a=z" without touching
        // "a=X1", which carries the same token but another text.
        QTest::newRow("use token") << true << QStringList{"a=X1;b=y;a=z;", "a=X1;b=y;a=z;", "a=X1;b=y;a=Z1;"};
        QTest::newRow("use phrase") << false << QStringList{"a=X1;b=y;a=z;", "a=X1;b=y;a=z;", "a=X1;b=y;a=Z1;"};
        // clang-format on
    }
    void workedExample()
    {
        QFETCH(bool, useToken);
        QFETCH(QStringList, steps);
        const QList<TPhrase> phrases{{"a", "x", "X1"}, {"b", "y", ""}, {"a", "z", "Z1"}};
        View().Expression = kKeyValue;
        QString text = "a=x;b=y;a=z;";
        for (int i = 0; i < phrases.size(); ++i) {
            const TPhrase &p = phrases[i];
            // The text goes from phrase to phrase, so each search works on the result of those
            // before it. An untranslated phrase is replaced by itself, which keeps the text.
            text = ReplacePhrase(*m_state, text, p.src, p.dst.isEmpty() ? p.src : p.dst, p.token, useToken);
            QCOMPARE(text, steps[i]);
        }
        // The whole run over the stored phrases gives the last step.
        AddFile("", "f.php", "a=x;b=y;a=z;", phrases);
        // The option is set before the project opens, and the run must then end in the same text
        // as the steps done by hand.
        View().UseTokenChecked = useToken;
        Open(kKeyValue);
        TranslateFile(*m_state);
        QCOMPARE(View().Translation, steps.last());
        QCOMPARE(View().ProgressMaximum, 2);
        QCOMPARE(View().Progress, 0);
        // A run marks itself as busy and has to take the mark back, or later runs would be
        // refused.
        QVERIFY(!DM().FBusy);
    }

    void pinnedContext_data()
    {
        // clang-format off
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<bool>("bounded");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("quoteLimit"); // copies of ' the context can hold; "" = any number
        const QString php = "\\$lang\\['([^'\\\\]*)'\\]\\s*=\\s*'(([^'\\\\]|\\\\.)*)';";
        // The context is what can stand in a match before the pinned group. Before the token that
        // is "$lang['", 7 characters with one quote. Before the phrase the token and the blanks
        // add any length, given as -1, but neither can hold a quote, so at most 3 occur.
        QTest::newRow("php token") << php << true << true << 7 << "1";
        QTest::newRow("php phrase") << php << false << true << -1 << "3";
        QTest::newRow("key=value token") << kKeyValue << true << true << 0 << "0";
        QTest::newRow("key=value phrase") << kKeyValue << false << true << -1 << "0";
        // The pinned group is repeated, so earlier rounds of the literal itself belong to the
        // context: with three rounds, two copies of "ab" stand before the last one, which makes 4
        // characters.
        QTest::newRow("literal repeated") << "(ab){2,3}=(y)" << true << true << 4 << "0";
        // With the phrase pinned, ".*" stands before it and can take in anything, so neither the
        // length nor the number of quotes has a limit.
        QTest::newRow("any character before") << "(.*)=([^;]*);" << false << false << -1 << "";
        QTest::newRow("anchored") << "^(\\w+)=(\\w*)" << true << false << -1 << "";
        QTest::newRow("optional literal") << "(\\w+)?=(\\w*)" << true << false << -1 << "";
        QTest::newRow("literal in an alternative") << "(\\w+)=(\\w*)|z" << true << false << -1 << "";
        QTest::newRow("switches") << "(?i)(\\w+)=(\\w*)" << true << false << -1 << "";
        QTest::newRow("back-reference") << "'(\\w+)\\1'(\\w*)" << false << false << -1 << "";
        // Lengths count UTF-16 units, as QString does. The character is a surrogate pair and the
        // quantifier applies to the pair as a whole, so three of them make 6.
        QTest::newRow("pair repeated") << "\U0001F600{3}(\\w+)=(\\w*)" << true << true << 6 << "0";
        // The limit of one quote is the literal one in front. It holds only because "\S" inside a
        // set is not read as a class of non-blank characters, which would let in quotes without
        // number.
        QTest::newRow("escaped capital in a set") << "'[\\S]*(\\w+)=(\\w*)" << true << true << -1 << "1";
        // A dash before a class is no range. The quote comes directly after "&" in the character
        // table, so a range starting at "&" would let the set match quotes; the limit of 2 counts
        // only the two written outside it.
        QTest::newRow("class after a dash in a set") << "'[&-\\s]{0,2}'(\\w+)=(\\w*)" << true << true << 6 << "2";
        // clang-format on
    }

    // The engine finds each match, and the context before its group 1 stays within what the
    // analysis of the same expression allows: both read escapes, sets and quantifiers alike.
    void pinnedContextHoldsTheMatch_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("matchPos");
        // Hexadecimal escapes are resolved before characters are counted: "\x3b" is ";" and
        // "\x{27}" is a quote. The match starts at the second character and its context is the
        // three characters ";", line break and quote.
        QTest::newRow("escaped characters") << "\\x3b\\n\\x{27}(\\w+)=" << "a;\n'key=" << 2;
        QTest::newRow("class after a dash") << ";[=-\\s]*(k\\w*)=" << "x;\n \r\nkey=" << 2;
        QTest::newRow("escaped capital in a set") << "[\\S;]{2}(k)" << "S;k" << 1;
        QTest::newRow("pair repeated") << "\U0001F600{3}(k)" << "a\U0001F600\U0001F600\U0001F600k" << 2;
        // Four quotes stand before "k" and at most three are allowed. From the first quote "k" is
        // not reached, so the match starts at position 2 and the lazy quantifier has to stretch to
        // its upper bound.
        QTest::newRow("lazy braces") << "'{2,3}?(k)" << "''''k" << 2;
        // The first "=" is followed by a line break, which the set excludes, so the match begins
        // at the second "=", position 5, with the context "=cd".
        QTest::newRow("negated set") << "=[^\\n;]{0,4}(k)" << "=\nab=cdk" << 5;
        QTest::newRow("class in a set") << "[\\s;]+(k)" << "a; \n;k" << 2;
        QTest::newRow("word boundary") << "\\b;{1,}\\s?(k)" << "a;; k" << 2;
        // clang-format on
    }
    void pinnedContextHoldsTheMatch()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(int, matchPos);
        TRegExpr engine;
        engine.SetExpression(expression);
        QVERIFY(engine.Exec(text));
        QCOMPARE(engine.MatchPos(0), matchPos);
        // Match positions count from 1 and mid() from 0, hence the one subtraction; the length is
        // a difference of two positions and needs none. In the row with lazy braces the positions
        // are 2 and 5, which gives the three characters from offset 1.
        const QString context = text.mid(engine.MatchPos(0) - 1, engine.MatchPos(1) - engine.MatchPos(0));
        TSubExprMap map;
        BuildSubExprMap(expression, map);
        // The map tells where in the expression the content of group 1 begins; the analysis is
        // asked about what can stand before that place.
        const TPinnedContext bound = AnalyzePinnedContext(expression, map[1].Start);
        QVERIFY(bound.Bounded);
        // A negative length means that no longest context is known, so only the limits for single
        // characters can be checked.
        if (bound.MaxLength >= 0)
            QVERIFY2(context.size() <= bound.MaxLength, qPrintable(QString("at most %1").arg(bound.MaxLength)));
        for (const auto &limit : bound.CharLimits)
            QVERIFY2(context.count(limit.Char) <= limit.Limit,
                     qPrintable(QString("at most %1 of U+%2")
                                    .arg(limit.Limit)
                                    .arg(limit.Char.unicode(), 4, 16, QLatin1Char('0'))));
    }
    void pinnedContext()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, useToken);
        QFETCH(bool, bounded);
        QFETCH(int, maxLength);
        QFETCH(QString, quoteLimit);
        TSubExprMap map;
        BuildSubExprMap(pattern, map);
        // The map numbers the pattern's own groups, and the analysis needs the position of the
        // pinned one: group 1 for a token, group 2 for a phrase.
        const TPinnedContext context = AnalyzePinnedContext(pattern, map[useToken ? 1 : 2].Start);
        QCOMPARE(context.Bounded, bounded);
        QCOMPARE(context.MaxLength, maxLength);
        // Stays empty unless the quote has an entry, which keeps "any number" apart from a limit
        // of "0".
        QString quotes;
        for (const auto &limit : context.CharLimits) {
            if (limit.Char == u'\'')
                quotes = QString::number(limit.Limit);
        }
        QCOMPARE(quotes, quoteLimit);
    }

    // The context read once from the slot pattern is the one of every phrase's own pattern, or
    // none where the literals' characters count in it.
    void slotContextIsEveryPhrasesContext_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<bool>("same"); // one context for all phrases
        QTest::newRow("php array, token") << "\\$lang\\['([^'\\\\]*)'\\]\\s*=\\s*'(([^'\\\\]|\\\\.)*)';" << true << true;
        QTest::newRow("php array, phrase") << "\\$lang\\['([^'\\\\]*)'\\]\\s*=\\s*'(([^'\\\\]|\\\\.)*)';" << false << true;
        QTest::newRow("key=value") << QString(kKeyValue) << true << true;
        // In the second round of "(\w+){2}" the token itself stands in the context, so its length
        // and characters differ from token to token and no single context can serve them.
        QTest::newRow("repeated token") << "(\\w+){2}=([^;]*);" << true << false;
        QTest::newRow("phrase in a repeated group") << "(\\w+)=(([^;]*),){3}" << false << false;
        // Sharing a context does not need a bounded one: that it is unbounded is equally true for
        // each literal.
        QTest::newRow("unbounded") << ".*?(\\w+)=([^;]*);" << true << true;
        // clang-format on
    }
    void slotContextIsEveryPhrasesContext()
    {
        QFETCH(QString, expression);
        QFETCH(bool, useToken);
        QFETCH(bool, same);
        const TSlotPattern form = BuildSlotPattern(expression, useToken);
        QCOMPARE(form.Context.has_value(), same);
        if (!same)
            return;
        // Literals of other lengths, with delimiters, give the context read once.
        for (const auto &[token, src] : {std::pair<QString, QString>{"k", "v"}, {"key_1;='\"", "it's, (one) [two]\n"}}) {
            // The second pair holds delimiters, quotes, parentheses and a line break. If any of
            // the literal's characters were counted into the context, its limits would differ from
            // those of the short pair "k" and "v".
            const TPhrasePattern built = BuildTranslationPattern(expression, EscapePhrase(token), EscapePhrase(src),
                                                                 useToken);
            const TPinnedContext own = AnalyzePinnedContext(built.Pattern, built.PinnedStart);
            QCOMPARE(form.Context->Bounded, own.Bounded);
            QCOMPARE(form.Context->MaxLength, own.MaxLength);
            // The sizes are compared first because a mismatch leaves the function here, before the
            // loop would index a shorter list.
            QCOMPARE(form.Context->CharLimits.size(), own.CharLimits.size());
            for (int k = 0; k < own.CharLimits.size(); ++k) {
                QCOMPARE(form.Context->CharLimits[k].Char, own.CharLimits[k].Char);
                QCOMPARE(form.Context->CharLimits[k].Limit, own.CharLimits[k].Limit);
            }
        }
    }

    // One compiled form stands for every phrase's pattern only where a literal written into its
    // group would match exactly its own characters.
    // The replacer's chunk starts after many size changes: every start, and the piece at every
    // position, as summing the sizes from the front gives them (empty pieces included).
    void chunkStartsFollowEverySizeChange_data()
    {
        // clang-format off
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("one piece") << QList<int>{5};
        // The starts are 0, 3, 3, 3, 7 and 7. Position 3 belongs to the last piece starting there,
        // the one with index 3 that holds 4 characters, and not to the two empty ones before it.
        QTest::newRow("empty pieces between") << QList<int>{3, 0, 0, 4, 0, 2};
        // With starts 0, 0, 2 and 5, position 5 is the end of the text and falls to the empty last
        // piece.
        QTest::newRow("empty pieces at both ends") << QList<int>{0, 2, 3, 0};
        QTest::newRow("a power of two of pieces") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("one past a power of two") << QList<int>{4, 4, 4, 4, 4, 4, 4, 4, 1};
        // clang-format on
    }
    void chunkStartsFollowEverySizeChange()
    {
        QFETCH(QList<int>, sizes);
        std::vector<int> current(sizes.cbegin(), sizes.cend());
        TChunkStarts starts;
        starts.Reset(current);
        // A fixed seed makes the same changes come in each run, so a failure can be repeated.
        QRandomGenerator random(7);
        // The checks come before the change, so the first round tests what Reset alone has built.
        for (int change = 0; change <= 200; ++change) {
            int sum = 0;
            for (int i = 0; i < int(current.size()); ++i) {
                QCOMPARE(starts.Start(i), sum);
                sum += current[size_t(i)];
            }
            // Goes one position beyond both ends on purpose: before the text the first piece is
            // expected, and behind it the last one.
            for (int pos = -1; pos <= sum + 1; ++pos) {
                int expected = 0; // the last piece starting at or before pos
                // Walks through the pieces without leaving early, so among several pieces with the
                // same start the last one wins.
                for (int i = 0, start = 0; i < int(current.size()); start += current[size_t(i++)]) {
                    if (start <= pos)
                        expected = i;
                }
                QCOMPARE(starts.PieceAt(pos), expected);
            }
            const int piece = random.bounded(int(current.size()));
            // The lower bound is included and the upper one is not: a piece of size 5 changes by
            // -5 to 5. It can shrink to nothing but not below, so the sizes stay valid for further
            // changes.
            const int delta = random.bounded(-current[size_t(piece)], 6);
            current[size_t(piece)] += delta;
            // Takes the change of size, not the new size, and has to mirror the line above, since
            // the sums of the next round are made from that list.
            starts.Add(piece, delta);
        }
    }

    void slotFormStandsOnlyForExactLiterals_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<bool>("exact");
        QTest::newRow("plain, token") << QString(kKeyValue) << true << true;
        QTest::newRow("plain, phrase") << QString(kKeyValue) << false << true;
        QTest::newRow("letter case ignored") << "(?i)(\\w+)=([^;]*);" << true << false;
        // The switch comes after the token's group but before the phrase's, so it applies to the
        // pinned literal just as one at the front would.
        QTest::newRow("letter case ignored for the phrase") << "(\\w+)=(?i)([^;]*);" << false << false;
        // Under this switch the blanks of a literal written into the pattern would be skipped, so
        // the pattern would match other text than the literal itself.
        QTest::newRow("blanks ignored") << "(?x)(\\w+) = ([^;]*);" << true << false;
        // What counts is whether the switch is in force at the slot, not whether the pattern
        // contains one.
        QTest::newRow("switched off again") << "(?i)(?-i)(\\w+)=([^;]*);" << true << true;
        // clang-format on
    }
    void slotFormStandsOnlyForExactLiterals()
    {
        QFETCH(QString, expression);
        QFETCH(bool, useToken);
        QFETCH(bool, exact);
        const TSlotPattern form = BuildSlotPattern(expression, useToken);
        // With the token in use the phrase is searched for as well, so there are two slots; a
        // search by phrase leaves the token open and has one.
        QCOMPARE(form.Slots.size(), useToken ? 2 : 1);
        TRegExpr engine;
        // The pattern is compiled once, with its slots left open. The literals set later change
        // what it finds without another SetExpression.
        engine.SetExpression(form.Pattern, form.Slots);
        QCOMPARE(engine.SlotsExact(), exact);
        if (!exact)
            return;
        // It finds what the pattern with the literals written in finds, and only that.
        engine.SetSlotLiterals(form.Literals("key", "v"));
        QVERIFY(engine.Exec("x=v; key=w; key=v;"));
        // "x=v; " has 5 characters and "key=w; " has 7, so the item with both the right token and
        // the right text begins at 13. By phrase alone "x=v;" at 1 is already a match.
        QCOMPARE(engine.MatchPos(0), useToken ? 13 : 1);
        // Only new literals are given to the compiled form. The text that matched before must no
        // longer match, so nothing of the former literals may linger.
        engine.SetSlotLiterals(form.Literals("nokey", "none"));
        QVERIFY(!engine.Exec("x=v; key=w; key=v;"));
    }

    // The search near the literals gives exactly the text of the sequential search, over texts
    // long enough to span many chunks, with phrases, translations and tokens that overlap.
    void replacerMatchesTheSequentialSearch_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("fast"); // the pattern lets the replacer work
        QTest::newRow("php array") << "\\$lang\\['([^'\\\\]*)'\\]\\s*=\\s*'(([^'\\\\]|\\\\.)*)';" << true;
        QTest::newRow("key=value") << QString(kKeyValue) << true;
        QTest::newRow("word boundary") << "\\b(\\w+) ?= ?'([^']*)'" << true;
        QTest::newRow("bounded length") << "\\['(.{1,6})'\\] = '(.{0,12})'" << true;
        QTest::newRow("greedy to the last quote") << "\\['([^']*)'\\] = '(.*)';" << true;
        QTest::newRow("unbounded context") << ".*?(\\w+)=([^;]*);" << false;
        // The run's one compiled form must not stand for literals that match otherwise.
        QTest::newRow("letter case ignored") << "(?i)\\['([^']*)'\\] = '([^']*)'" << false;
        QTest::newRow("blanks ignored") << "(?x) \\[' ([^']*) '\\] \\s = \\s ' ([^']*) '" << false;
        // The switch stands inside group 1, so pinning a token replaces it along with the group's
        // content and the rest of the pattern minds letter case.
        QTest::newRow("case ignored in the group") << "\\['((?i)[^']*)'\\] = '([^']*)'" << true;
        QTest::newRow("class after a dash in a set") << ";[=-\\s]*(\\w+)=([^;]*);" << true;
        // clang-format on
    }
    void replacerMatchesTheSequentialSearch()
    {
        QFETCH(QString, expression);
        QFETCH(bool, fast);
        View().Expression = expression;
        for (quint32 seed = 1; seed <= 4; ++seed) {
            // One generator draws the text, the phrases and the choices between them, so the seed
            // and phrase number in the failure message are enough to find the case again.
            QRandomGenerator random(seed);
            QString text;
            for (int line = 0; line < 400; ++line) {
                const QString key = Words(random, 2);
                // About one line in three is a plain pair and the others are array entries, so
                // each expression meets lines of its own form and lines it has to pass over.
                text += random.bounded(3) == 0 ? key + "=" + Words(random, 3) + ";"
                                               : "$lang['" + key + "'] = '" + Words(random, 4) + "';";
                // Mixed line breaks make the break written for a translation depend on its place,
                // so both ways of searching have to look at the same surroundings.
                text += random.bounded(4) == 0 ? "\r\n" : "\n";
            }
            const QString source = text;
            // Half of the phrases are pairs the expression extracts, so that token and text meet.
            TPhrasePairList extracted;
            // The expression has to be assigned first, because collecting the pairs searches with
            // the one the state holds.
            m_state->AssignExpression(expression);
            CollectPhrasePairs(*m_state, text, extracted);
            QVERIFY(!extracted.isEmpty());
            // One replacer holds the only copy of its text, so it finishes in that text's memory.
            TPhraseReplacer replacer(QString(text.constData(), text.size()));
            // Built from the string itself, so it shares its memory with text, as Qt strings do
            // until one is changed; the replacer above got a deep copy and is the only holder of
            // its own.
            TPhraseReplacer slotted(text); // searching with the run's one compiled form
            // Built once for each expression, the phrase form at index 0 and the token form at
            // index 1; the literals are supplied anew for each phrase.
            const TSlotPattern forms[] = {BuildSlotPattern(expression, false), BuildSlotPattern(expression, true)};
            int accepted = 0;
            // The phrases are applied one after another to the same growing text, so a wrong
            // position or chunk left by one of them shows in those that follow.
            for (int phrase = 0; phrase < 120; ++phrase) {
                const bool useToken = random.bounded(2) == 0;
                const TPhrasePair &pair = extracted[random.bounded(int(extracted.size()))];
                const bool fromText = random.bounded(2) == 0;
                const QString token = fromText ? pair.Token : Words(random, 2);
                const QString src = fromText ? pair.Phrase : Words(random, 3);
                // Now and then a translation longer than a chunk, to grow and split chunks.
                const QString translation = random.bounded(30) == 0 ? QString(3000, u'-') : Words(random, 5);
                // The sequential result is the reference, and the two replacers below are brought
                // to the same stage by their own means.
                text = ReplacePhrase(*m_state, text, src, translation, token, useToken);
                const TPhrasePattern built = BuildTranslationPattern(expression, EscapePhrase(token), EscapePhrase(src),
                                                                     useToken);
                const QString &pattern = built.Pattern;
                const int pinned = built.PinnedStart;
                const QString &literal = useToken ? token : src;
                // When the replacer declines, the sequential search does this phrase on the
                // replacer's text and the result is handed back. It thus holds the current text
                // before the next phrase, whichever way was taken.
                if (TPhraseReplacer::Accepts(pattern, pinned, literal, translation)
                    && replacer.Replace(m_state->FRegExpr, pattern, pinned, literal, translation))
                    ++accepted;
                else
                    replacer.SetText(ReplacePhrase(*m_state, replacer.Text(), src, translation, token, useToken));
                const TSlotPattern &slot = forms[useToken ? 1 : 0];
                if (!TPhraseReplacer::Accepts(pattern, pinned, literal, translation)
                    || !slotted.Replace(m_state->FRegExpr, pattern, pinned, literal, translation, &slot,
                                        slot.Literals(token, src)))
                    slotted.SetText(ReplacePhrase(*m_state, slotted.Text(), src, translation, token, useToken));
                // Compared after each phrase rather than at the end, so that the message names the
                // phrase that first made a difference.
                if (replacer.Text() != text || slotted.Text() != text)
                    QFAIL(qPrintable(QString("seed %1, phrase %2 ('%3', '%4', use token %5) differs%6")
                                         .arg(seed)
                                         .arg(phrase)
                                         .arg(token, src)
                                         .arg(useToken)
                                         .arg(replacer.Text() == text ? " in the compiled form" : "")));
            }
            // Guards against an empty success: if no phrase had changed anything, equal texts
            // would prove nothing.
            QVERIFY(text != source);
            // Only asks whether the fast search was used at least once or not at all, since single
            // phrases, such as empty ones, can be declined even where the expression is suitable.
            QCOMPARE(accepted > 0, fast);
            QCOMPARE(replacer.TakeText(), text);
            QCOMPARE(slotted.TakeText(), text);
        }
    }

    // "Use token": a key stored twice keeps each of its texts; nothing translated leaves the file
    // as it was, byte for byte.
    void workersHandBackInOrder_data()
    {
        // clang-format off
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("window");
        QTest::newRow("two workers, four jobs at a time") << 2 << 4;
        QTest::newRow("four workers, eight jobs at a time") << 4 << 8;
        QTest::newRow("three workers, sixteen jobs at a time") << 3 << 16;
        // clang-format on
    }
    // The first job ends only once the job after every worker's first has begun, so a later job
    // has ended before it: still each result comes back at its job's place, and a job that raises
    // raises there, naming its file, with the jobs after it still done.
    void workersHandBackInOrder()
    {
        QFETCH(int, threads);
        QFETCH(int, window);
        std::promise<void> begun;
        // Shared because the job function is run by several threads, while a promise hands out its
        // future only once.
        const std::shared_future<void> later = begun.get_future().share();
        TOrderedWorkers<int, QString> workers(
            [&]() -> std::function<QString(const int &)> {
                return [&](const int &job) {
                    // With jobs numbered from 0, the number equal to the thread count is the first
                    // one that cannot be any worker's first job. In the row with three workers it
                    // is also the job that raises, so the signal has to be given before the throw.
                    if (job == threads)
                        begun.set_value();
                    // The limit of 20 seconds turns workers that never get to the later job into a
                    // wrong result that the comparison reports, instead of a hang.
                    if (job == 0 && later.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
                        return QString("the first job waited in vain");
                    if (job == 3)
                        throw Error("f3.txt cannot be read");
                    return QString("f%1.txt").arg(job);
                };
            },
            threads, window);
        QStringList results;
        // Next() raises the error of a job when that job's turn comes. Catching it here puts the
        // message at the job's place in the list and lets the loop go on to the results behind it.
        const auto take = [&] {
            try {
                results << workers.Next();
            } catch (const Error &e) {
                results << "error: " + e.message();
            }
        };
        QStringList expected;
        for (int job = 0; job < 20; ++job) {
            // Room is made before each job is given. Taking results only after the last one would
            // leave the window full with nobody to empty it.
            while (workers.Full())
                take();
            workers.Give(job);
            expected << (job == 3 ? "error: f3.txt cannot be read" : QString("f%1.txt").arg(job));
        }
        // After the last job, results are still outstanding; they are taken until none is left, so
        // the comparison covers all 20.
        while (workers.Busy())
            take();
        QCOMPARE(results, expected);
    }

    void workersHoldLargeJobsOneAtATime_data()
    {
        // clang-format off
        QTest::addColumn<QList<qint64>>("weights");
        QTest::addColumn<int>("mostAtOnce"); // jobs given and not taken back, at most
        QTest::newRow("small jobs: the window counts") << QList<qint64>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << 4;
        // A job of 500 is above the limit of 100 by itself, yet it is given when nothing else is
        // in flight; otherwise the run would never get past it.
        QTest::newRow("each over the limit: one at a time") << QList<qint64>{500, 500, 500, 500} << 1;
        // The limit is looked at before a job is given: two jobs weigh 80, which is below 100, so
        // a third goes out and makes 120. Only then does the next job have to wait.
        QTest::newRow("given until the limit is reached") << QList<qint64>{40, 40, 40, 40, 40} << 3;
        // clang-format on
    }
    // Jobs in flight stay under the weight limit (the bytes of the files a run holds), but one
    // job is always given, however heavy.
    void workersHoldLargeJobsOneAtATime()
    {
        QFETCH(QList<qint64>, weights);
        QFETCH(int, mostAtOnce);
        // Four threads, a window of four jobs and a weight limit of 100. The function only hands
        // back its number, so what is measured is when jobs may be given.
        TOrderedWorkers<int, int> workers([] { return [](const int &job) { return job; }; }, 4, 4, 100);
        int inFlight = 0;
        int most = 0;
        QList<int> results;
        for (int job = 0; job < weights.size(); ++job) {
            while (workers.Full()) {
                results << workers.Next();
                --inFlight;
            }
            workers.Give(job, weights[job]);
            // Counts this job before comparing, so the highest number includes the moment right
            // after a job is given.
            most = std::max(most, ++inFlight);
        }
        while (workers.Busy())
            results << workers.Next();
        QCOMPARE(most, mostAtOnce);
        QCOMPARE(results.size(), weights.size());
    }

    void filesTranslationIsTheWindowsRun_data()
    {
        // clang-format off
        QTest::addColumn<int>("threads");
        QTest::newRow("one worker") << 1;
        QTest::newRow("three workers") << 3;
        QTest::newRow("as many workers as the machine runs") << 0;
        // clang-format on
    }
    // The files run of translate --save gives, file by file and in file order, what choosing the
    // file, "Translate" and "Save translated" give: the bytes saved, where they go, and the
    // refusals (a file that cannot be read, a translation that does not read back).
    void filesTranslationIsTheWindowsRun()
    {
        QFETCH(int, threads);
        Add("update ProductsList set Encoding='windows-1250' where id=?", {m_project}); // ASCII sources take it
        QList<qint64> files;
        // The second phrase has a blank translation, which keeps the source text, so one file
        // holds a replaced and an untouched phrase.
        files << AddFile("", "a.txt", "a=x;b=y;c=x;", {{"a", "x", "Žluť"}, {"b", "y", " \t"}});
        // The translation "a;z=b" holds the delimiter: read back, k ends at "a" and an extra pair
        // "z=b" appears, so the file has to be refused, although the phrase of l is harmless.
        files << AddFile("sub", "b.txt", "k=v;\nl=w;\n", {{"k", "v", "a;z=b"}, {"l", "w", "W"}});
        files << AddFile("", "c.txt", "gone=1;", {{"gone", "1", "eins"}});
        // Only the file on disk goes; its row stays, so the run meets a file it cannot read in the
        // middle of its list and has to go on to the next.
        QVERIFY(QFile::remove(Src() + "/c.txt"));
        files << AddFile("", "d.txt", "nothing to translate\n");
        files << AddFile("sub", "e.txt", "old=Old;new=New;", {{"old", "Old", "Alt"}, {"new", "New", "Neu"}});
        Add("update WordsList set Obsolete=1 where Token='old'");
        files << AddFile("", "f.txt", "gr=Grüße;\r\n", {{"gr", "Grüße", "Größe"}});
        Open(kKeyValue);

        // Turns a stored exception into its text by raising it again, and gives an empty text
        // where there is none.
        const auto message = [](const std::exception_ptr &error) {
            return error ? ErrorOf([&] { std::rethrow_exception(error); }) : QString();
        };
        QStringList fileIds;
        for (const qint64 file : files)
            fileIds << QString::number(file);
        QStringList run;
        {
            TSaveRun save;
            TFilesTranslation translations(*m_state, fileIds, threads);
            // Each file comes back with exactly one of three outcomes: unreadable, refused on
            // reading back, or ready to be saved. The order is that of fileIds, however the
            // workers finish.
            while (std::optional<TFileTranslation> file = translations.Next()) {
                QVERIFY(!file->Failure);
                if (file->Unreadable) {
                    run << "unreadable: " + message(file->Unreadable);
                } else if (file->ReadBackFailure) {
                    // A refused translation must not carry anything that could still be saved.
                    QVERIFY(file->Saved.IsEmpty());
                    run << "refused: " + message(file->ReadBackFailure);
                } else {
                    // The file is handed over by moving it; what was adopted is put in place
                    // together by the Commit() after the loop.
                    save.Adopt(std::move(file->Saved));
                    run << file->Destination;
                }
            }
            save.Commit();
        }
        // The bytes are read here because the window's run below writes to the same destinations
        // and would replace them. Entries that already hold ": " are refusals, the others are
        // still bare paths.
        for (QString &file : run) {
            if (!file.contains(": "))
                file += ": " + QString::fromLatin1(ReadFile(file).toHex());
        }
        // A file refused or never adopted leaves no temporary file behind.
        QCOMPARE(QDir(Dst()).entryList(QDir::Files | QDir::Hidden).size(), 3);
        // Of the two files in "sub" only e.txt is saved, since b.txt was refused. In the folder
        // above, a.txt, d.txt and f.txt are saved and c.txt was unreadable, which gives the three
        // counted before.
        QCOMPARE(QDir(Dst() + "/sub").entryList(QDir::Files | QDir::Hidden).size(), 1);
        QStringList window;
        for (const qint64 file : files) {
            // Choosing is what reads the file in the window, so an unreadable one raises here,
            // before there is anything to translate. "<no error>" is what ErrorOf gives when
            // nothing was raised.
            const QString unreadable = ErrorOf([&] { Choose(file); });
            if (unreadable != "<no error>") {
                window << "unreadable: " + unreadable;
                continue;
            }
            TranslateScriptOrFail(*m_state);
            QString path;
            // The window refuses a translation that does not read back while saving, so this
            // message is the one to match the run's refusal.
            const QString refused = ErrorOf([&] { path = SaveTranslated(*m_state); });
            window << (refused == "<no error>" ? path + ": " + QString::fromLatin1(ReadFile(path).toHex())
                                               : "refused: " + refused);
        }
        QCOMPARE(run, window);
        QCOMPARE(run.size(), 6);
        // Equal lists alone would also pass if both ways failed alike, so the refusal and the
        // unreadable file are checked by name at their places in the file order.
        QVERIFY2(run[1].startsWith("refused: ") && run[1].contains("b.txt"), qPrintable(run[1]));
        QVERIFY2(run[2].startsWith("unreadable: ") && run[2].contains("c.txt"), qPrintable(run[2]));
    }

    void duplicateKeyKeepsEachText_data()
    {
        // clang-format off
        QTest::addColumn<QList<TPhrase>>("phrases");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray source = "<?php\r\n$m['k']='one'; $m['k']='two';\r\n$m['k']='one';\r\n";
        QTest::newRow("nothing translated") << QList<TPhrase>{{"k", "one", ""}, {"k", "two", ""}, {"k", "one", ""}}
                                            << source;
        // The first row replaces both places that carry k and "one", so they become "eins"
        // although the third row, with the same token and text, has no translation. That later row
        // must not set them back.
        QTest::newRow("each text its translation")
            << QList<TPhrase>{{"k", "one", "eins"}, {"k", "two", "zwei"}, {"k", "one", ""}}
            << QByteArray("<?php\r\n$m['k']='eins'; $m['k']='zwei';\r\n$m['k']='eins';\r\n");
        // The phrases are applied in stored order: "one" becomes "uno" first and only then "two"
        // becomes "one", so the new "one" is not taken for the first row's text.
        QTest::newRow("a translation that is another row's text")
            << QList<TPhrase>{{"k", "one", "uno"}, {"k", "two", "one"}}
            << QByteArray("<?php\r\n$m['k']='uno'; $m['k']='one';\r\n$m['k']='uno';\r\n");
        QTest::newRow("line breaks as the file's")
            << QList<TPhrase>{{"k", "two", "zwei\ndrei"}}
            << QByteArray("<?php\r\n$m['k']='one'; $m['k']='zwei\r\ndrei';\r\n$m['k']='one';\r\n");
        // clang-format on
    }
    void duplicateKeyKeepsEachText()
    {
        QFETCH(QList<TPhrase>, phrases);
        QFETCH(QByteArray, saved);
        AddFile("", "f.php", "<?php\r\n$m['k']='one'; $m['k']='two';\r\n$m['k']='one';\r\n", phrases);
        Open("\\$\\w+\\[\\s*'([^'\\\\]*)'\\s*\\]\\s*=\\s*'(([^'\\\\]|\\\\.)*)'\\s*;");
        TranslateScriptOrFail(*m_state);
        SaveTranslated(*m_state);
        QCOMPARE(ReadFile(Dst() + "/f.php"), saved);
    }

    // A "]" right after "[^" belongs to the set: group 1 is the whole set, so the token's pattern compiles.
    void negatedSetWithBracketsTranslates()
    {
        // The stored token "a)" cannot stand between the parentheses, so its pattern asks for
        // "(a))=" and finds nothing. The run must still go on and translate b.
        AddFile("", "f.txt", "(a)=x;(b)=y;", {{"a)", "x", "X"}, {"b", "y", "Y"}});
        Open("\\(([^])]+)\\)=(\\w+);");
        TranslateScriptOrFail(*m_state);
        QCOMPARE(View().Translation, QString("(a)=x;(b)=Y;"));
    }

    void blankTranslationKeepsTheSource()
    {
        // A translation of blanks only counts as none and keeps "x", but blanks around a real one
        // are part of it and are written as they are.
        AddFile("", "f.php", "a=x;b=y;", {{"a", "x", " \t "}, {"b", "y", " Y "}});
        Open(kKeyValue);
        TranslateScript(*m_state);
        QCOMPARE(View().Translation, QString("a=x;b= Y ;"));
    }

    void runUsesTheCurrentFilesPhrasesAndSavesBesideIt()
    {
        // Two files with the same name, token and source text differ only in their folder, so a
        // mix-up of phrases or of destinations would show at once in "first" and "second".
        const qint64 f1 = AddFile("one", "f.php", "a=x;", {{"a", "x", "first"}});
        const qint64 f2 = AddFile("two", "f.php", "a=x;", {{"a", "x", "second"}});
        View().AutosaveChecked = true;
        Open(kKeyValue);
        Choose(f1);
        TranslateFile(*m_state);
        QCOMPARE(View().Translation, QString("a=first;"));
        Choose(f2);
        TranslateFile(*m_state);
        QCOMPARE(View().Translation, QString("a=second;"));
        QCOMPARE(ReadFile(Dst() + "/one/f.php"), QByteArray("a=first;"));
        QCOMPARE(ReadFile(Dst() + "/two/f.php"), QByteArray("a=second;"));
    }

    void fileWithoutPhrasesIsTranslatedToItself()
    {
        const qint64 f1 = AddFile("", "a.php", "a=x;", {{"a", "x", "X"}});
        const qint64 f2 = AddFile("", "b.php", "b=y;");
        Open(kKeyValue);
        Choose(f1);
        TranslateScript(*m_state);
        // Leaves a translation in the view before the file without phrases is chosen, so the next
        // step proves that b.php gets its own text and not what was there before.
        QCOMPARE(View().Translation, QString("a=X;"));
        Choose(f2);
        TranslateScript(*m_state);
        QCOMPARE(View().Translation, QString("b=y;"));
        // A file with nothing to translate still counts as translated and can be saved as a plain
        // copy of its source.
        QCOMPARE(SaveTranslated(*m_state), Dst() + "/b.php");
        QCOMPARE(ReadFile(Dst() + "/b.php"), QByteArray("b=y;"));
    }

    void failedRunLeavesTheSourceCopyAndAutosavesIt()
    {
        AddFile("", "f.php", "a=x;", {{"a", "x", "X"}});
        View().AutosaveChecked = true;
        Open("(\\w+)=([^;]*;"); // unbalanced: every search fails
        View().Translation = "previous";
        TranslateFile(*m_state);
        // The view is filled with the source before the phrases are searched for, so a failing
        // search leaves that text and not "previous". Progress and the busy mark are reset after a
        // failure as well.
        QCOMPARE(View().Translation, QString("a=x;"));
        QCOMPARE(View().Progress, 0);
        QVERIFY(!DM().FBusy);
        QCOMPARE(ReadFile(Dst() + "/f.php"), QByteArray("a=x;"));
    }

    void busyRefusesAnotherRun()
    {
        AddFile("", "f.php", "a=x;", {{"a", "x", "X"}});
        Open(kKeyValue);
        View().Translation = "kept";
        // Set by hand to stand for a run in progress. A second run has to return without touching
        // the view or raising an error.
        DM().FBusy = true;
        TranslateFile(*m_state);
        QCOMPARE(View().Translation, QString("kept"));
    }

    void translateAfterLoading()
    {
        AddFile("", "f.php", "a=x;", {{"a", "x", "X"}});
        // Both options must be set before the project opens, because translating and saving happen
        // while its first file is loaded; no further call is made here.
        View().TranslateAfterLoadingChecked = true;
        View().AutosaveChecked = true;
        Open(kKeyValue);
        QCOMPARE(View().Translation, QString("a=X;"));
        QCOMPARE(ReadFile(Dst() + "/f.php"), QByteArray("a=X;"));
    }

    void translatedFilePath_data()
    {
        // clang-format off
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("replaceWord");
        QTest::addColumn<QString>("forWord");
        QTest::addColumn<QString>("target"); // below the destination folder, or the error's start
        QTest::newRow("in the source folder") << "/s/" << "a.php" << "" << "" << "a.php";
        QTest::newRow("subfolders kept") << "/s/en/x/" << "a.php" << "" << "" << "en/x/a.php";
        // A file outside the source folder has no relative path to keep, so only its name is used
        // below the destination.
        QTest::newRow("outside the source folder") << "/elsewhere/deep/" << "a.php" << "" << "" << "a.php";
        // The replacement works on the relative path "en/lang_EN.en.php", folders and name alike,
        // and takes each "en" in any letter case: "de/lang_de.de.php".
        QTest::newRow("whole path below the destination, case ignored") << "/s/en/" << "lang_EN.en.php" << "en" << "de"
                                                                        << "de/lang_de.de.php";
        QTest::newRow("folder per language") << "/s/localization/en_US/" << "labels.php" << "en_US" << "de_DE"
                                             << "localization/de_DE/labels.php";
        QTest::newRow("folder per language, short code") << "/s/lang/EN/" << "lang.php" << "en" << "de" << "lang/de/lang.php";
        // The path is judged after the replacement: "x/a.php" looks harmless, but turning "x" into
        // ".." gives "../a.php", which leaves the destination.
        QTest::newRow("replacement leading out") << "/s/x/" << "a.php" << "x" << ".." << "The file name \"../a.php\" leads outside";
        QTest::newRow("no replacement without ForWord") << "/s/" << "en.php" << "en" << "" << "en.php";
        QTest::newRow("no replacement without ReplaceWord") << "/s/" << "en.php" << "" << "de" << "en.php";
        QTest::newRow("name leading out") << "/elsewhere/" << "../x.php" << "" << "" << "The file name \"../x.php\" leads outside";
        QTest::newRow("name leading out from inside") << "/s/" << "../../x.php" << "" << "" << "The file name \"../../x.php\"";
        // clang-format on
    }
    void translatedFilePath()
    {
        QFETCH(QString, filePath);
        QFETCH(QString, fileName);
        QFETCH(QString, replaceWord);
        QFETCH(QString, forWord);
        QFETCH(QString, target);
        QString result;
        const QString error = ErrorOf(
            [&] { result = TranslatedFilePath(filePath, fileName, "/s", "/d/en", replaceWord, forWord); });
        if (target.startsWith("The file name"))
            QVERIFY2(error.startsWith(target), qPrintable(error));
        else
            QCOMPARE(result, "/d/en/" + target);
    }

    // Links already inside the destination folder are followed by a write; one that leads out
    // of it is refused and named. "@out" stands for a folder outside, "@dst" for the destination.
    void linksInsideTheDestination_data()
    {
        // clang-format off
        QTest::addColumn<QString>("link");   // below the destination folder
        QTest::addColumn<QString>("target"); // what it points to
        QTest::addColumn<QString>("error");  // empty when saving is allowed
        QTest::newRow("folder link leading out") << "lang" << "@out" << "@dst/lang is a link to @out, outside the destination folder";
        // The message shows the target with its ".." resolved, so it names the real place instead
        // of the text stored in the link.
        QTest::newRow("deeper folder link leading out") << "lang" << "@out/../out" << "@dst/lang is a link to @out, outside";
        QTest::newRow("file link leading out") << "lang/de.php" << "@out/victim.php"
                                               << "@dst/lang/de.php is a link to @out/victim.php, outside";
        // The target does not exist yet, so a test for existing files would miss this link,
        // although writing through it would create the file outside.
        QTest::newRow("dangling file link leading out") << "lang/de.php" << "@out/new.php"
                                                        << "@dst/lang/de.php is a link to @out/new.php, outside";
        QTest::newRow("folder link inside the destination") << "lang" << "@dst/real" << "";
        // The link leads back to the destination itself, so "lang/de.php" ends up directly in that
        // folder; this counts as inside and is allowed.
        QTest::newRow("link to the destination itself") << "lang" << "@dst" << "";
        // clang-format on
    }
    void linksInsideTheDestination()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, error);
        const QString out = m_dir->filePath("out");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QDir().mkpath(Dst() + "/real"));
        WriteFile(out + "/victim.php", "untouched");
        // Takes its text by value because replace() changes the string in place, and the row's own
        // value is used again for the expected message.
        const auto place = [&](QString text) { return text.replace("@out", out).replace("@dst", Dst()); };
        // Only the folder above the link is created. In the rows where "lang" itself is the link,
        // creating it as a folder would leave no room for the link.
        QVERIFY(QDir().mkpath(QFileInfo(Dst() + "/" + link).absolutePath()));
        QVERIFY(QFile::link(place(target), Dst() + "/" + link));
        AddFile("lang", "en.php", "a=x;", {{"a", "x", "X"}});
        // Turns "lang/en.php" into "lang/de.php", the exact name that the file links in the table
        // occupy.
        Add("update ProductsList set ReplaceWord='en', ForWord='de'");
        Open(kKeyValue);
        TranslateScript(*m_state);
        const QString message = ErrorOf([&] { SaveTranslated(*m_state); });
        if (error.isEmpty()) {
            QCOMPARE(message, QString("<no error>"));
            QCOMPARE(ReadFile(Dst() + "/lang/de.php"), QByteArray("a=X;"));
        } else {
            QVERIFY2(message.startsWith(place(error)), qPrintable(message));
            QCOMPARE(ReadFile(out + "/victim.php"), QByteArray("untouched"));
            // Besides naming the link, the refusal must come before any write: no file may appear
            // outside under the dangling link's target or under the translated name.
            QVERIFY(!QFile::exists(out + "/new.php"));
            QVERIFY(!QFile::exists(out + "/de.php"));
        }
    }

    void neverOverTheOwnSourceFile()
    {
        // Source and destination are the same folder and no replacement word is set, so the
        // translated path is the path of the source itself.
        Add("update ProductsList set DstPath=?", {Src()});
        AddFile("", "en.php", "a=x;", {{"a", "x", "X"}});
        Open(kKeyValue);
        TranslateScript(*m_state);
        const QString error = ErrorOf([&] { SaveTranslated(*m_state); });
        QVERIFY2(error.startsWith("The translation of " + Src() + "/en.php would be written over that file itself"),
                 qPrintable(error));
        QCOMPARE(ReadFile(Src() + "/en.php"), QByteArray("a=x;"));
        // With a replacement word the copy gets a name of its own beside the source.
        DM().ProductsList.Close();
        // Changed while the project list is closed, so that opening it again reads the new words.
        Add("update ProductsList set ReplaceWord='en', ForWord='de'");
        Open(kKeyValue);
        TranslateScript(*m_state);
        QCOMPARE(SaveTranslated(*m_state), Src() + "/de.php");
        QCOMPARE(ReadFile(Src() + "/de.php"), QByteArray("a=X;"));
        QCOMPARE(ReadFile(Src() + "/en.php"), QByteArray("a=x;"));
    }

    // Save translated writes only the translation of the file it was made from.
    void translationBelongsToItsFile()
    {
        const qint64 a = AddFile("", "a.php", "a=x;", {{"a", "x", "X"}});
        const qint64 b = AddFile("", "b.php", "b=y;", {{"b", "y", "Y"}});
        Open(kKeyValue);
        Choose(a);
        TranslateScript(*m_state);
        QCOMPARE(View().Translation, QString("a=X;"));
        // Choosing another file drops the translation, and with it the note of which file it
        // belongs to.
        Choose(b);
        QCOMPARE(View().Translation, QString()); // the view no longer shows a.php's translation
        View().Translation = "a=X;";             // nor does whatever it holds count as b.php's
        const QString error = ErrorOf([&] { SaveTranslated(*m_state); });
        QVERIFY2(error.startsWith("There is no translation of b.php to save"), qPrintable(error));
        QVERIFY(!QFile::exists(Dst() + "/b.php"));
        // Going back to a.php does not bring its earlier translation back; it has to be translated
        // again before it can be saved. The 30 characters compared end within the file's name, so
        // the message is known to speak of a.php.
        Choose(a);
        QCOMPARE(ErrorOf([&] { SaveTranslated(*m_state); }).left(30), QString("There is no translation of a.p"));
        TranslateScript(*m_state);
        QCOMPARE(SaveTranslated(*m_state), Dst() + "/a.php");
        QCOMPARE(ReadFile(Dst() + "/a.php"), QByteArray("a=X;"));
    }

    // A file whose text could not be read leaves the source view empty; translating and saving
    // that would write an empty file over its translation.
    void unreadFileIsNotTranslatedToNothing()
    {
        AddFile("", "a.php", "a=x;", {{"a", "x", "X"}});
        // An earlier translation already lies at the destination; it is what a save of an empty
        // text would destroy, so its bytes are compared at the end.
        WriteFile(Dst() + "/a.php", "a=X; translated before");
        QVERIFY(QFile::remove(Src() + "/a.php"));
        View().AutosaveChecked = true;
        View().Expression = kKeyValue;
        // Opening raises because the first file cannot be read, yet that file remains the current
        // one, so the calls below still speak of a.php.
        QCOMPARE(ErrorOf([&] { DM().ProductsList.Open(); }), "Cannot open file " + Src() + "/a.php");
        QVERIFY2(ErrorOf([&] {
                     TranslateScriptOrFail(*m_state);
                 }).endsWith("a.php could not be read, so there is nothing to translate."),
                 "translated");
        // With autosave on, the run goes on to save even though nothing could be translated; it is
        // the save that raises, and nothing is written.
        QVERIFY(ErrorOf([&] { TranslateFile(*m_state); }).startsWith("There is no translation of a.php to save"));
        QCOMPARE(ReadFile(Dst() + "/a.php"), QByteArray("a=X; translated before"));
    }

    void savingWithoutDestinationOrFile()
    {
        QVERIFY(ErrorOf([] { TranslatedFilePath("/s/", "a.php", "/s", "", "", ""); }).contains("no destination folder"));
        Open(kKeyValue); // a project without files
        QVERIFY(ErrorOf([&] { SaveTranslated(*m_state); }).contains("nothing to save"));
    }

    void roundTripsByteForByte_data()
    {
        // clang-format off
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << "" << QByteArray("a=x;\nb=\xC3\xA9t\xC3\xA9;\n");
        // The literal is split after the mark because a hexadecimal escape takes as many digits as
        // follow: "\xBFa" would be read as one escape that swallows the "a".
        QTest::newRow("utf-8 with bom") << "" << QByteArray("\xEF\xBB\xBF" "a=x;\r\nb=\xE2\x82\xAC;\r\n");
        // A lone CR between CR LF breaks must come back as it was, so the breaks cannot be brought
        // to one kind on the way through.
        QTest::newRow("cr lf and lone cr") << "" << QByteArray("a=x;\r\n\rb=y;\r\n");
        QTest::newRow("windows-1251") << "windows-1251" << QByteArray("a=\xCF\xF0\xE8;\r\nb=\xE2\xE5\xF2;\r\n");
        // clang-format on
    }
    void roundTripsByteForByte()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bytes);
        // Stored before the project opens, since the encoding is needed as soon as the file is
        // read.
        Add("update ProductsList set Encoding=?", {encoding});
        // Nothing is translated: the phrase's token is not in the file.
        AddFile("", "f.txt", bytes, {{"q", "x", "X"}});
        Open(kKeyValue);
        TranslateScript(*m_state);
        SaveTranslated(*m_state);
        QCOMPARE(ReadFile(Dst() + "/f.txt"), bytes);
    }

    void asciiSourceIsWrittenInTheProjectsCodePage()
    {
        Add("update ProductsList set Encoding='windows-1251'");
        // The source bytes are plain ASCII and tell nothing about a code page, so the project's
        // setting decides how the translation is written: six letters become six bytes.
        AddFile("", "f.txt", "hello=Hello;\r\n", {{"hello", "Hello", QString::fromUtf8("Привет")}});
        Open(kKeyValue);
        TranslateScript(*m_state);
        SaveTranslated(*m_state);
        QCOMPARE(ReadFile(Dst() + "/f.txt"), QByteArray("hello=\xCF\xF0\xE8\xE2\xE5\xF2;\r\n"));
    }

    // Translating and reading back in one step gives up the source view before the translation
    // is put together; what the read-back takes from the source (its pairs) is the same.
    void translateAndReadBackGivesTheTranslation_data()
    {
        // clang-format off
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<TPhrase>>("phrases");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("translation"); // empty: refused, naming the file
        QTest::newRow("translated") << "" << QByteArray("a=x;b=y;") << QList<TPhrase>{{"a", "x", "X"}} << kKeyValue << "a=X;b=y;";
        // With nothing to replace, the text is returned as it is and the broken expression does no
        // harm, so a file without phrases cannot fail on it.
        QTest::newRow("unchanged, expression that does not compile") << "" << QByteArray("a=x;") << QList<TPhrase>{} << "(\\w+)=([^;]*;" << "a=x;";
        // The text becomes "a=y;z;b=y;", where the expression reads "y" for a instead of "y;z", so
        // the call has to raise.
        QTest::newRow("does not read back") << "" << QByteArray("a=x;b=y;") << QList<TPhrase>{{"a", "x", "y;z"}} << kKeyValue << QString();
        QTest::newRow("translated, whole-text search") << "" << QByteArray("a=x;b=y;") << QList<TPhrase>{{"a", "x", "X"}} << kUnbounded << "a=X;b=y;";
        QTest::newRow("does not read back, whole-text search") << "" << QByteArray("a=x;b=y;") << QList<TPhrase>{{"a", "x", "y;z"}} << kUnbounded << QString();
        QTest::newRow("ASCII source in the code page") << "windows-1251" << QByteArray("a=x;") << QList<TPhrase>{{"a", "x", QString::fromUtf8("Привет")}} << kKeyValue << QString::fromUtf8("a=Привет;");
        // The byte before ";" is a letter in the code page. It has to be decoded with it and stay
        // next to the new text, although only b is translated.
        QTest::newRow("source in the code page") << "windows-1251" << QByteArray("a=\xCF;b=x;") << QList<TPhrase>{{"b", "x", QString::fromUtf8("Привет")}} << kKeyValue << QString::fromUtf8("a=П;b=Привет;");
        // clang-format on
    }
    void translateAndReadBackGivesTheTranslation()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, content);
        QFETCH(QList<TPhrase>, phrases);
        QFETCH(QString, expression);
        QFETCH(QString, translation);
        Add("update ProductsList set Encoding=?", {codePage});
        const qint64 file = AddFile("", "f.txt", content, phrases);
        Open(expression);
        Choose(file);
        if (translation.isEmpty()) {
            const QString error = ErrorOf([&] { TranslateAndReadBack(*m_state); });
            QVERIFY2(error.contains(Src() + "/f.txt"), qPrintable(error));
        } else {
            QCOMPARE(TranslateAndReadBack(*m_state), translation);
            QCOMPARE(View().Translation, translation);
        }
        // Checked after refusals as well as successes: an error on the way out must not leave the
        // state marked as busy.
        QVERIFY(!DM().FBusy);
    }

    void unencodableTranslationWritesNothing()
    {
        Add("update ProductsList set Encoding='windows-1251'");
        // The source letter exists in the code page and the translation's character does not.
        // Translating in memory therefore succeeds and only the save can fail, which must happen
        // before the destination file is created.
        AddFile("", "f.txt", "a=\xCF;", {{"a", QString::fromUtf8("П"), QString::fromUtf8("中")}});
        Open(kKeyValue);
        TranslateScript(*m_state);
        const QString error = ErrorOf([&] { SaveTranslated(*m_state); });
        QVERIFY2(error.contains(Dst() + "/f.txt"), qPrintable(error));
        QVERIFY(!QFile::exists(Dst() + "/f.txt"));
    }
};

// Runs the private slots with a QCoreApplication, so no display is needed. The generated file
// included after it is required because the class with Q_OBJECT is defined in a source file and
// not in a header.
QTEST_GUILESS_MAIN(tst_Translate)
#include "tst_translate.moc"
