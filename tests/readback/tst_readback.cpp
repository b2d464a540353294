/*
 * Checks that a translation is escaped to suit the string syntax of its file and that a generated
 * file, read again with the same expression, still gives the expected pairs. The tests climb from
 * plain text to disk: escaping a string, the rules stored beside the library expressions, one
 * translation in its surroundings, the pairs of a whole text, and at last translating and saving a
 * project. The row tables are filled before init() runs, so they can't use the store; each row
 * then gets a new folder and a newly connected state. Store handles must be let go before the
 * folder that they were opened for.
 */
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/Translation.h"
#include "data/Schema.h"
#include "translate/Escaping.h"
#include "translate/ReadBack.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;
using lexifold::test::ErrorOf;
using lexifold::test::ReadFile;
using lexifold::test::WriteFile;

namespace {

// These names are lookup keys for Library() and must equal RegExprName in a new database letter
// for letter; a name that isn't found ends the whole run.
const QString kPhpSingle = QStringLiteral("PHP array, single quotes");
const QString kPhpDouble = QStringLiteral("PHP array, double quotes");
const QString kJson = QStringLiteral("JSON or JavaScript strings");
const QString kProperties = QStringLiteral("Key=value lines (.properties, .ini)");

} // namespace

class tst_ReadBack : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is also destroyed first if cleanup() has not run: members go in
    // reverse order, and the connection closes while its folder still exists.
    std::unique_ptr<TWindowState> m_state;

    // Valid between init() and cleanup() alone; outside them m_state is null and this would
    // dereference it. The same holds for View(), Library() and Add(), which go through here.
    TDM &DM() { return m_state->DM; }
    TPlainView &View() { return DM().OwnView; }
    // A library expression and its escaping rule, as a new database stores them.
    std::pair<QString, TEscaping> Library(const QString &name)
    {
        // The name is bound, not pasted into the SQL, so commas, quotes or brackets in it need no
        // care.
        QSqlQuery query = DM().Select(QStringLiteral("select RegExpr, Escaping from RegExpr where RegExprName=?"),
                                      {name});
        // next() has to come before value(), as a query starts in front of its first row. qFatal
        // stands in for QVERIFY because that macro returns without a value, which a function with
        // a result can't do.
        if (!query.next())
            qFatal("no library expression %s", qPrintable(name));
        // The stored text is parsed here, so a rule that FromText does not know shows up as an
        // error in each test that asks for this expression.
        return {query.value(0).toString(), TEscaping::FromText(query.value(1).toString())};
    }
    qint64 Add(const QString &sql, const QVariantList &values = {})
    {
        // Callers take the result as the key of the inserted row and pass it on as ProductID or
        // FileNameID. A result that is not a number would become 0 here without any message.
        return DM().RunCommand(sql, values).toLongLong();
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        // The folder comes first because the store location is built from a path inside it. Rows
        // that one test inserts can't reach the next.
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = std::make_unique<TWindowState>();
        DM().Connect(lexifold::test::StoreLocation(m_dir->filePath("readback.db")));
    }
    void cleanup()
    {
        // Reverse of init(): the state lets go of the database before the folder is deleted, since
        // an open file can block the removal on some platforms.
        m_state.reset();
        m_dir.reset();
    }

    void escapeText_data()
    {
        // clang-format off
        QTest::addColumn<QString>("rule");
        // Texts are C++ literals, so each backslash pair below is a single backslash in the tested
        // string. The third column is also fed back in as input by the test, so it must be a form
        // that the rule leaves alone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("none") << "none"
                              << "L'a \\ \"b\"\n"
                              << "L'a \\ \"b\"\n";
        // The characters after the colon are the ones the rule escapes, here the quote and the
        // backslash. The 13 characters of L'utilisateur become 14.
        QTest::newRow("php single: quote") << "backslash:'\\"
                                           << "L'utilisateur"
                                           << "L\\'utilisateur";
        QTest::newRow("php single: escaped quote kept") << "backslash:'\\"
                                                        << "L\\'utilisateur"
                                                        << "L\\'utilisateur";
        // Escaping is decided for each quote by itself: the one in It\'s already has its backslash
        // and stays, the one in John's gets one.
        QTest::newRow("php single: half escaped") << "backslash:'\\"
                                                  << "It\\'s John's"
                                                  << "It\\'s John\\'s";
        // Between quotes this would be 'C:\', where the backslash escapes the closing quote and
        // the string runs on. Doubling it keeps the end of the string in place.
        QTest::newRow("php single: trailing backslash") << "backslash:'\\"
                                                        << "C:\\"
                                                        << "C:\\\\";
        // PHP reads \d in single quotes as a backslash and a d, so nothing has to change. Doubling
        // it would be harmless to PHP but would alter text that already fits.
        QTest::newRow("php single: inner backslash stands") << "backslash:'\\"
                                                            << "C:\\dir"
                                                            << "C:\\dir";
        // The two backslashes form a pair, so the quote after them is bare and gets its own: a\\'b
        // becomes a\\\'b. Looking just at the character before the quote would wrongly take it as
        // escaped.
        QTest::newRow("php single: escaped backslash then quote") << "backslash:'\\"
                                                                  << "a\\\\'b"
                                                                  << "a\\\\\\'b";
        QTest::newRow("php single: line break stays") << "backslash:'\\"
                                                      << "a\nb"
                                                      << "a\nb";
        QTest::newRow("php double: quotes") << "backslash:\"\\$"
                                            << "Say \"hi\""
                                            << "Say \\\"hi\\\"";
        // A dollar sign followed by a letter starts a variable in double quotes, also inside
        // braces. Escaping the dollar is enough, so the braces stay as they are.
        QTest::newRow("php double: variable") << "backslash:\"\\$"
                                              << "$name and {$x}"
                                              << "\\$name and {\\$x}";
        // Followed by a blank or a digit, the dollar can't start a variable name, so both prices
        // pass unchanged although $ is in the rule's list.
        QTest::newRow("php double: price") << "backslash:\"\\$"
                                           << "5 $ or $5"
                                           << "5 $ or $5";
        QTest::newRow("php double: escaped dollar kept") << "backslash:\"\\$"
                                                         << "\\$name"
                                                         << "\\$name";
        QTest::newRow("json: quote") << "json"
                                     << "a\"b"
                                     << "a\\\"b";
        QTest::newRow("json: line break and tab") << "json"
                                                  << "a\nb\tc\r"
                                                  << "a\\nb\\tc\\r";
        // U+0001 has no short escape in JSON, unlike the line break and the tab above, so it takes
        // the four-digit form.
        QTest::newRow("json: control character") << "json" << QString("a") + QChar(1) << "a\\u0001";
        QTest::newRow("json: escapes kept") << "json"
                                            << "a\\nb \\\" \\u00e9 \\/"
                                            << "a\\nb \\\" \\u00e9 \\/";
        QTest::newRow("json: stray backslash") << "json"
                                               << "C:\\x \\u12"
                                               << "C:\\\\x \\\\u12";
        QTest::newRow("properties: line break") << "properties"
                                                << "one\ntwo"
                                                << "one\\ntwo";
        // Blanks after the separator are skipped when such a file is read, so a bare leading blank
        // would be lost; the backslash makes it part of the value.
        QTest::newRow("properties: leading blank") << "properties"
                                                   << " x"
                                                   << "\\ x";
        // A single backslash at the end of a line joins the next line to the value, which would
        // swallow the following key.
        QTest::newRow("properties: trailing backslash") << "properties"
                                                        << "a\\"
                                                        << "a\\\\";
        QTest::newRow("properties: escapes kept") << "properties"
                                                  << "a\\:b\\n"
                                                  << "a\\:b\\n";
        QTest::newRow("xml: ampersand") << "xml"
                                        << "R & D"
                                        << "R &amp; D";
        // Named, decimal and hexadecimal references are recognised as a whole; turning their &
        // into &amp; would show the reference itself to the reader.
        QTest::newRow("xml: entities kept") << "xml"
                                            << "&amp; &#39; &#x27; &eacute;"
                                            << "&amp; &#39; &#x27; &eacute;";
        QTest::newRow("xml: tags kept") << "xml"
                                        << "<b class=\"x\">bold</b>"
                                        << "<b class=\"x\">bold</b>";
        // A < followed by a blank opens no tag, so it is text. Quotes in text are escaped too,
        // while those inside the tag of the row above stay.
        QTest::newRow("xml: less than") << "xml"
                                        << "1 < 2 & \"q\""
                                        << "1 &lt; 2 &amp; &quot;q&quot;";
        // Without a closing > this is no tag, even though a letter follows the <.
        QTest::newRow("xml: unclosed tag") << "xml"
                                           << "a <b"
                                           << "a &lt;b";
        // clang-format on
    }
    void escapeText()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        const TEscaping parsed = TEscaping::FromText(rule);
        QCOMPARE(EscapeText(parsed, text), escaped);
        // Escaping what is escaped changes nothing: no double escaping.
        QCOMPARE(EscapeText(parsed, escaped), escaped);
        // Parsing and writing a rule must give the same text, as the rule is kept as text in the
        // Escaping column and compared in that form by libraryRules().
        QCOMPARE(parsed.Text(), rule);
    }

    void unknownRuleIsAnError()
    {
        const QString message = ErrorOf([] { TEscaping::FromText("yaml"); });
        QVERIFY2(message.contains("\"yaml\""), qPrintable(message));
        // An empty rule is not an unknown one: it means no escaping. A null column also arrives
        // here as a null string through Library().
        QCOMPARE(TEscaping::FromText(QString()).Kind, TEscaping::TKind::None);
    }

    void libraryRules_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rule");
        QTest::newRow("php single") << kPhpSingle << "backslash:'\\";
        QTest::newRow("php double") << kPhpDouble << "backslash:\"\\$";
        QTest::newRow("php define") << "PHP define"
                                    << "backslash:'\\";
        QTest::newRow("properties") << kProperties << "properties";
        QTest::newRow("json") << kJson << "json";
        // clang-format on
    }
    // Reads the expressions that Connect() put into a new store; nothing is inserted by the test
    // itself.
    void libraryRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, rule);
        QCOMPARE(Library(name).second.Text(), rule);
    }

    // Builds a store with the older schema, adds a user's own expression, then opens it in the
    // ordinary way. The shipped expression must get its rule by name, while the user's one gets
    // "none" and so behaves as before.
    void olderFileGetsTheRules()
    {
        const QString path = m_dir->filePath("old.db");
        {
            // The block ends the life of this handle before removeDatabase() below; Qt warns that
            // a connection is still in use if a copy of it is alive then.
            QSqlDatabase db = lexifold::test::AddDatabase(lexifold::test::StoreLocation(path), "old");
            QVERIFY(db.open());
            EnsureSchema(db, 3);
            // The insert names no Escaping value, so what the test later reads for 'mine' comes
            // from the upgrade. The query is a temporary and is gone before close().
            QSqlQuery(db).exec("insert into RegExpr (RegExprName, RegExpr) values ('mine', '(a)(b)')");
            db.close();
        }
        QSqlDatabase::removeDatabase("old");
        // A second state beside m_state, on its own file. Its Connect() has to bring the schema up
        // to date, or the select on Escaping would fail.
        TWindowState state;
        state.DM.Connect(lexifold::test::StoreLocation(path));
        QSqlQuery query = state.DM.Select("select RegExprName, Escaping from RegExpr where RegExprName in (?, ?)",
                                          {"mine", kJson});
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString() + "=" + query.value(1).toString();
        // The select has no order, so the rows are sorted to compare them. Capital letters sort
        // before small ones, which puts the JSON row ahead of "mine".
        rows.sort();
        QCOMPARE(rows, QStringList({kJson + "=json", "mine=none"}));
    }

    void fits_data()
    {
        // clang-format off
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("fits");
        // A row that fits has nothing to offer, so true goes with "-" and false with the escaped
        // text.
        QTest::addColumn<QString>("offered"); // "Escape for the file"; "-" when not offered
        const QString php = "<?php\n$lang['a'] = 'User';\n$lang['b'] = 'Log out';\n";
        QTest::newRow("php: plain") << kPhpSingle << php << "a"
                                    << "User"
                                    << "Benutzer" << true << "-";
        QTest::newRow("php: quote") << kPhpSingle << php << "a"
                                    << "User"
                                    << "L'utilisateur" << false << "L\\'utilisateur";
        QTest::newRow("php: escaped quote") << kPhpSingle << php << "a"
                                            << "User"
                                            << "L\\'utilisateur" << true << "-";
        QTest::newRow("php: trailing backslash") << kPhpSingle << php << "b"
                                                 << "Log out"
                                                 << "C:\\" << false << "C:\\\\";
        // PHP strings may run over several lines, so a real line break fits here; the JSON and
        // properties rows below refuse the same character.
        QTest::newRow("php: line break") << kPhpSingle << php << "b"
                                         << "Log out"
                                         << "Se\ndéconnecter" << true << "-";
        // No quote breaks the string here. It is refused because PHP would put the value of
        // $amount in place of the word.
        QTest::newRow("php double: dollar") << kPhpDouble << "$l[\"k\"] = \"Pay\";"
                                            << "k"
                                            << "Pay"
                                            << "Pay $amount" << false << "Pay \\$amount";
        const QString json = "{\n  \"a\": \"User\",\n  \"b\": \"Log out\"\n}\n";
        QTest::newRow("json: plain") << kJson << json << "b"
                                     << "Log out"
                                     << "Abmelden" << true << "-";
        QTest::newRow("json: quote") << kJson << json << "a"
                                     << "User"
                                     << "Der \"Nutzer\"" << false << "Der \\\"Nutzer\\\"";
        QTest::newRow("json: typed line break") << kJson << json << "a"
                                                << "User"
                                                << "a\nb" << false << "a\\nb";
        // Backslash and n as two typed characters are already JSON's escape, so this fits where
        // the real line break of the row above does not.
        QTest::newRow("json: escaped line break") << kJson << json << "a"
                                                  << "User"
                                                  << "a\\nb" << true << "-";
        // One entry uses = and the other a colon, so the rows cover both separators.
        const QString properties = "a = User\nb: Log out\n";
        QTest::newRow("properties: line break") << kProperties << properties << "a"
                                                << "User"
                                                << "x\ny" << false << "x\\ny";
        QTest::newRow("properties: leading blank") << kProperties << properties << "b"
                                                   << "Log out"
                                                   << " x" << false << "\\ x";
        // The separator after the key has already ended it, so a further = belongs to the value
        // and needs no escape.
        QTest::newRow("properties: plain") << kProperties << properties << "b"
                                           << "Log out"
                                           << "x = y" << true << "-";
        // clang-format on
    }
    void fits()
    {
        QFETCH(QString, library);
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(QString, phrase);
        QFETCH(QString, translation);
        QFETCH(bool, fits);
        QFETCH(QString, offered);
        const auto [expression, rule] = Library(library);
        TRegExpr engine;
        // The contexts are taken from the source text once; each check then puts a translation in
        // the place of the phrase found there.
        const TFileContexts contexts(engine, expression, text);
        const TPhraseContext *context = contexts.Find(token, phrase);
        // Find() gives null when the pair isn't in the text, and the calls below dereference the
        // pointer.
        QVERIFY(context);
        QCOMPARE(contexts.Fits(engine, *context, translation, rule), fits);
        // An empty optional means that there is nothing to offer; "-" makes that visible in the
        // table and in a failure message.
        QCOMPARE(contexts.EscapedToFit(engine, *context, translation, rule).value_or("-"), offered);
        // The source phrase must fit in its own place in every row, or a file without translations
        // would be refused.
        QVERIFY(contexts.Fits(engine, *context, phrase, rule));
    }

    // With no escaping rule the expression alone decides: the translation is put in, and the same
    // pair must be read with the whole translation as its phrase.
    void fitsWithoutRuleOnTheExpressionAlone_data()
    {
        // clang-format off
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("fits");
        QTest::newRow("plain") << "Y" << true;
        // b=Y;Z; is read as "Y", because the phrase group stops at the first semicolon. That
        // differs from "Y;Z", so it doesn't fit.
        QTest::newRow("ends the match early") << "Y;Z" << false;
        // The group [^;]* also matches nothing, so b=; is still read, with an empty phrase.
        QTest::newRow("empty") << "" << true;
        // clang-format on
    }
    void fitsWithoutRuleOnTheExpressionAlone()
    {
        QFETCH(QString, translation);
        QFETCH(bool, fits);
        TRegExpr engine;
        const TFileContexts contexts(engine, "(\\w+)=([^;]*);", "a=x;b=y;");
        // Token and phrase must come from the same match: both "a" and "y" are in the text, but a
        // belongs to x.
        QVERIFY(!contexts.Find("a", "y"));
        const TPhraseContext *context = contexts.Find("b", "y");
        QVERIFY(context);
        QCOMPARE(contexts.Fits(engine, *context, translation, TEscaping()), fits);
    }

    void readBackProblems_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translated");
        QTest::addColumn<bool>("useToken");
        // The expected messages, in order. Their line numbers count in the translated text, not in
        // the source.
        QTest::addColumn<QStringList>("problems");
        const QString kv = "(\\w*)=([^;]*);";
        // b still holds its source text y and is not reported, although the test's list has "Y;Z"
        // for it: a phrase left as it was counts as read back.
        QTest::newRow("same") << kv << "a=x;\nb=y;"
                              << "a=X;\nb=y;" << true << QStringList();
        // The rest, "Z;", has no = and so gives no extra match; the shortened phrase is the one
        // problem.
        QTest::newRow("phrase cut") << kv << "a=x;\nb=y;"
                                    << "a=X;\nb=Y;Z;" << true
                                    << QStringList{"line 2, token \"b\": read \"Y\" instead of \"Y;Z\""};
        // The source gives a, b, a and the translated text a, a. The second a must be paired with
        // the last one of the source, so that the loss of b is reported once and not as a chain of
        // wrong tokens.
        QTest::newRow("match lost")
            << kv << "a=x;\nb=y;\na=x;"
            << "a=X;\nb y;\na=X;" << true
            << QStringList{"line 2, token \"b\": not read back (expected \"Y;Z\"); the line reads \"b y;\""};
        QTest::newRow("match lost after a longer translation")
            << kv << "a=x;\nb=y;"
            << "a=X\n1;\nb y;" << true
            << QStringList{"line 3, token \"b\": not read back (expected \"Y;Z\"); the line reads \"b y;\""};
        QTest::newRow("match added") << kv << "a=x;\nb=y;"
                                     << "a=X;\nq=r;\nb=y;" << true
                                     << QStringList{"line 2, token \"q\": read \"r\", which the source does not hold"};
        // Both texts give two matches, so the odd one is reported as a changed token and not as
        // one match lost and another added.
        QTest::newRow("other token") << kv << "a=x;b=y;"
                                     << "a=X;c=y;" << true << QStringList{"line 1: read token \"c\" instead of \"b\""};
        // "Y" is none of the translations listed for the phrase x, whatever their token.
        QTest::newRow("without token: any translation")
            << kv << "a=x;b=y;"
            << "a=Y;Z;b=y;" << false << QStringList{"line 1, token \"a\": read \"Y\" instead of \"X\""};
        // The stray quote shifts the pairing: 'Y'Z' 'z' is read as "Y" and then as the blank
        // between two quotes. With empty tokens and three matches on both sides, only the phrases
        // can show it. z has no translation in the list, so its source text is expected.
        QTest::newRow("no token group: phrases compared")
            << "()'([^']*)'"
            << "'x' 'y' 'z'"
            << "'X' 'Y'Z' 'z'" << false
            << QStringList{"line 1, token \"\": read \"Y\" instead of \"Y'Z\"",
                           "line 1, token \"\": read \" \" instead of \"z\""};
        QTest::newRow("no token group: same") << "()'([^']*)'"
                                              << "'x'\r\n'y'"
                                              << "'X'\r\n'y'" << false << QStringList();
        // clang-format on
    }
    void readBackProblems()
    {
        QFETCH(QString, expression);
        QFETCH(QString, source);
        QFETCH(QString, translated);
        QFETCH(bool, useToken);
        QFETCH(QStringList, problems);
        // One pair may have several translations: a with x is accepted both as "X\n1" and as "X",
        // which different rows rely on. The entries with an empty token serve the expression whose
        // first group is empty.
        const QList<TWrittenPhrase> phrases{{"a", "x", "X\n1"},
                                            {"a", "x", "X"},
                                            {"b", "y", "Y;Z"},
                                            {"", "x", "X"},
                                            {"", "y", "Y'Z"}};
        TRegExpr engine;
        QStringList texts;
        for (const TReadBackProblem &p :
             ReadBackProblems(ReadPairs(engine, expression, source), ReadPairs(engine, expression, translated),
                              translated, phrases, useToken))
            texts << p.Text();
        // Joined into one string, so that a failure prints the full messages; no problems at all
        // compare as an empty string.
        QCOMPARE(texts.join("\n"), problems.join("\n"));
    }

    // The expression reads a JSON string's real line break, a JSON parser does not: a
    // translation read back must also be escaped by the rule. The source itself is not judged.
    void translationReadBackMustBeEscaped()
    {
        const auto [expression, rule] = Library(kJson);
        TRegExpr engine;
        // The value of b holds a real tab, which JSON's rule would escape. It stands in the source
        // and in the result alike, so it must not be reported.
        const QString source = "{\n  \"a\": \"User\",\n  \"b\": \"Tab\tkey\"\n}\n";
        const QString translated = "{\n  \"a\": \"Nutzer\nname\",\n  \"b\": \"Tab\tkey\"\n}\n";
        QStringList texts;
        for (const TReadBackProblem &p :
             ReadBackProblems(ReadPairs(engine, expression, source), ReadPairs(engine, expression, translated),
                              translated, {{"a", "User", "Nutzer\nname"}, {"b", "Tab\tkey", ""}}, true, rule))
            texts << p.Text();
        QCOMPARE(texts, QStringList{"line 2, token \"a\": \"Nutzer\\nname\" is not escaped for the file (json)"});
    }

    // The whole road: a translation with a quote is refused with its token and line, nothing
    // is written; escaped, the file is written.
    void saveRefusesWhatDoesNotReadBack_data()
    {
        // clang-format off
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("written"); // "" when refused
        // 'L'utilisateur' closes after the L, so the expression no longer finds the pair of token
        // a.
        QTest::newRow("quote") << "L'utilisateur"
                               << "";
        QTest::newRow("escaped") << "L\\'utilisateur"
                                 << "<?php\r\n$lang['a'] = 'L\\'utilisateur';\r\n$lang['b'] = 'Log out';\r\n";
        QTest::newRow("trailing backslash") << "C:\\"
                                            << "";
        // With an empty translation the source phrase is written, and the file comes out equal to
        // its source, line ends included.
        QTest::newRow("identity") << ""
                                  << "<?php\r\n$lang['a'] = 'User';\r\n$lang['b'] = 'Log out';\r\n";
        // clang-format on
    }
    void saveRefusesWhatDoesNotReadBack()
    {
        QFETCH(QString, translation);
        QFETCH(QString, written);
        // src ends with a slash and dst does not, hence the different ways the file name is
        // appended below.
        const QString src = m_dir->filePath("src/"), dst = m_dir->filePath("dst");
        const auto [expression, rule] = Library(kPhpSingle);
        WriteFile(src + "lang.php", "<?php\r\n$lang['a'] = 'User';\r\n$lang['b'] = 'Log out';\r\n");
        // Inserted from the outside in: the file needs the project's key, and the words need both.
        const qint64 project = Add("insert into ProductsList (ProductName, SrcPath, DstPath) values ('p', ?, ?)",
                                   {src, dst});
        const qint64 file = Add("insert into FileName (ProductID, FileName, FilePath) values (?, 'lang.php', ?)",
                                {project, src});
        Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (?, ?, 'a', 'User', ?)",
            {project, file, translation});
        Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (?, ?, 'b', 'Log out', '')",
            {project, file});
        // The expression and the opened project list must be in place before translating, which
        // works from the state and takes no other argument. Opening after the inserts lets the
        // list see the new project.
        View().Expression = expression;
        DM().ProductsList.Open();
        TranslateScriptOrFail(*m_state);
        // Saving is where the check happens: translating has to succeed in every row, also in
        // those that are refused. An error is caught as text, and "<no error>" stands for none.
        const QString message = ErrorOf([this] { SaveTranslated(*m_state); });
        if (written.isEmpty()) {
            QVERIFY2(message.contains("lang.php was not written")
                         && message.contains("line 2, token \"a\": not read back"),
                     qPrintable(message));
            // The broken string of a comes before b, yet b must not be blamed for it.
            QVERIFY2(!message.contains("token \"b\""), qPrintable(message));
            // "<missing>" is what ReadFile gives when there is no file, so this also rules out an
            // empty or half-written one.
            QCOMPARE(ReadFile(dst + "/lang.php"), QByteArray("<missing>"));
        } else {
            // Checked before the content, so that an unexpected refusal shows its message and not
            // merely a missing file.
            QCOMPARE(message, QString("<no error>"));
            QCOMPARE(QString::fromUtf8(ReadFile(dst + "/lang.php")), written);
        }
    }
};

// Runs without a GUI application object, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_ReadBack)
#include "tst_readback.moc"
