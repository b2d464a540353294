/*
 * Tests two parts of the regular expression workbench: the map of an expression's groups, and the
 * bench that runs an expression over a sample. The map tests build a TSubExprMap from an
 * expression, then check its return code, its entries, and the captions, caret lookup and
 * selection derived from them. The bench tests call First once and then Next repeatedly on a
 * TTestBench that borrows a TRegExpr, flattening results to strings for comparison. Positions in
 * maps and results count from 1, while carets and selections count from 0.
 */
#include "regex/RegExpr.h"
#include "workbench/SubExprMap.h"
#include "workbench/TestBench.h"

#include <QtTest>

using namespace lexifold;

namespace {

// Decodes to UTF-16, so a character outside the basic plane takes two positions, which
// benchStepsOverPairs relies on.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Each entry as "start,length:text".
QStringList Entries(const TSubExprMap &map)
{
    QStringList out;
    // The text is appended after the arg() calls, so a "%1" inside an expression could not be
    // taken for a placeholder.
    for (const TSubExprEntry &e : map)
        out << QStringLiteral("%1,%2:").arg(e.Start).arg(e.Length) + e.Text;
    return out;
}

// The message line and the captions of one bench result.
QString Outcome(const TTestBench::TResult &r)
{
    // A result without items gives the bare message, so failures and misses compare in the same
    // way as matches.
    QStringList parts{r.message};
    for (const TTestBench::TSubMatch &m : r.items)
        parts << m.Caption;
    return parts.join(S(" | "));
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus "_data" and runs it once per row, so
// the two names must stay in step.
class tst_Workbench : public QObject {
    Q_OBJECT

private slots:
    void subExprMap_data();
    void subExprMap();
    void longExpression();
    void diagnostic_data();
    void diagnostic();
    void captions();
    void atCaret_data();
    void atCaret();
    void firstOfEqualLengths();
    void selection();
    void bench_data();
    void bench();
    void benchSpans();
    void benchNextUsesItsOwnSample();
    void benchNextAfterError();
    void benchStepsOverPairs();
};

// The expected code is 0 when balanced, -1 when a group stays open, the position of a stray ")"
// when positive, and -(position + 1) for an unclosed "[". Entry 0 is the whole expression; the
// others are its capturing groups in order of their opening parentheses.
void tst_Workbench::subExprMap_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("entries");

    // Start and length include the parentheses but the text does not: "(b)" begins at 2 and is 3
    // long, with text "b".
    QTest::newRow("a(b)c") << S("a(b)c") << false << 0 << QStringList{S("1,5:a(b)c"), S("2,3:b")};
    // A group that wraps the whole expression gets no entry of its own: entry 0 keeps the full
    // span and drops the outer parentheses from its text.
    QTest::newRow("one outer group") << S("(ab)") << false << 0 << QStringList{S("1,4:ab")};
    QTest::newRow("outer group with inner") << S("(a(b))") << false << 0
                                            << QStringList{S("1,6:a(b)"), S("3,3:b")};
    // Begins with "(" and ends with ")", yet these belong to different groups, so nothing is
    // stripped from entry 0.
    QTest::newRow("two groups") << S("(a)|(b)") << false << 0
                                << QStringList{S("1,7:(a)|(b)"), S("1,3:a"), S("5,3:b")};
    QTest::newRow("empty") << S("") << false << 0 << QStringList{S("1,0:")};
    QTest::newRow("escaped parentheses") << S(R"(\(x\))") << false << 0 << QStringList{S(R"(1,5:\(x\))")};
    QTest::newRow("( in a set") << S("[(]x") << false << 0 << QStringList{S("1,4:[(]x")};
    QTest::newRow("switch") << S("(?i)x") << false << 0 << QStringList{S("1,5:(?i)x")};
    // A group that never closes keeps its place in the map as an empty 0,0 entry, so later code
    // can tell it has no span.
    QTest::newRow("unclosed group") << S("(a") << false << -1 << QStringList{S("1,2:(a"), S("0,0:")};
    QTest::newRow("unexpected )") << S("a)b") << false << 2 << QStringList{S("1,3:a)b")};
    QTest::newRow("last ) wins") << S("a)b)c") << false << 4 << QStringList{S("1,5:a)b)c")};
    QTest::newRow("open group outweighs") << S("a)b)c(") << false << -1
                                          << QStringList{S("1,6:a)b)c("), S("0,0:")};
    // The "[" stands at position 2, giving -(2 + 1) = -3. The offset keeps a set at position 1
    // distinct from the -1 of an open group.
    QTest::newRow("unclosed set") << S("x[ab") << false << -3 << QStringList{S("1,4:x[ab")};
    QTest::newRow("unclosed set after escape") << S(R"(x[a\])") << false << -3 << QStringList{S(R"(1,5:x[a\])")};
    QTest::newRow("open group outweighs set") << S("(x[ab") << false << -1
                                              << QStringList{S("1,5:(x[ab"), S("0,0:")};
    QTest::newRow("] first in a set") << S("[]a](b)") << false << 0
                                      << QStringList{S("1,7:[]a](b)"), S("5,3:b")};
    QTest::newRow("escaped ] in a set") << S(R"([a\]b](c))") << false << 0
                                        << QStringList{S(R"(1,9:[a\]b](c))"), S("7,3:c")};
    QTest::newRow("(? without )") << S("a(?") << false << -1 << QStringList{S("1,3:a(?")};
    // An unrecognised "(?" construct is skipped up to the first ")", so the inner "(b" opens no
    // group and the count still balances.
    QTest::newRow("(? runs to the first )") << S("(?(b)c") << false << 0 << QStringList{S("1,6:(?(b)c")};
    // With x on, "#" hides everything up to the line end, so "(b)" is skipped and "(c)" at 11 is
    // the only group.
    QTest::newRow("(?x) makes # a comment") << S("(?x)a#(b)\n(c)") << false << 0
                                            << QStringList{S("1,13:(?x)a#(b)\n(c)"), S("11,3:c")};
    QTest::newRow("# plain without x") << S("a#(b)\n(c)") << false << 0
                                       << QStringList{S("1,9:a#(b)\n(c)"), S("3,3:b"), S("7,3:c")};
    QTest::newRow("extended on from the caller") << S("a#(b)\r\n(c)") << true << 0
                                                 << QStringList{S("1,10:a#(b)\r\n(c)"), S("8,3:c")};
    QTest::newRow("(?-x) ends the comments") << S("(?-x)#(b)") << true << 0
                                             << QStringList{S("1,9:(?-x)#(b)"), S("7,3:b")};
    QTest::newRow("(?X) either case") << S("(?X)#(b)") << false << 0 << QStringList{S("1,8:(?X)#(b)")};
    // The x here is comment text and not a switch, so the caller's extended mode stays on and "#"
    // still hides "(b)".
    QTest::newRow("comment construct keeps x") << S("(?#x)#(b)") << true << 0
                                               << QStringList{S("1,9:(?#x)#(b)")};
    // One unknown letter voids the whole switch: x is not turned on, so "#" is plain and "(b)"
    // counts.
    QTest::newRow("other letters keep x") << S("(?xq)#(b)") << false << 0
                                          << QStringList{S("1,9:(?xq)#(b)"), S("7,3:b")};
    // The "(?:" group must still be tracked for its closing ")", but it takes no number, so "(b)"
    // and "(c)" become entries 1 and 2.
    QTest::newRow("non-capturing nests, no entry") << S("(?:a(b))(c)") << false << 0
                                                   << QStringList{S("1,11:(?:a(b))(c)"), S("5,3:b"), S("9,3:c")};
    QTest::newRow("lookbehind nests") << S("(?<=a)(b)") << false << 0
                                      << QStringList{S("1,9:(?<=a)(b)"), S("7,3:b")};
    QTest::newRow("lookarounds and atomic") << S("(?=(a))(?!b)(?<!c)(?>(d))") << false << 0
                                            << QStringList{S("1,25:(?=(a))(?!b)(?<!c)(?>(d))"), S("4,3:a"),
                                                           S("22,3:d")};
    QTest::newRow("outer group around a lookahead") << S("((?=a)b)") << false << 0
                                                    << QStringList{S("1,8:(?=a)b")};
    QTest::newRow("unclosed non-capturing") << S("(?:a") << false << -1 << QStringList{S("1,4:(?:a")};
    QTest::newRow("non-capturing then )") << S("(?:a))") << false << 6 << QStringList{S("1,6:(?:a))")};
    // As the engine reads them: "]" right after "[^" is a member too, and a switch ends with its group.
    QTest::newRow("] first in a negated set") << S(R"(\(([^])]+)\)=(\w+);)") << false << 0
                                              << QStringList{S(R"(1,19:\(([^])]+)\)=(\w+);)"), S("3,8:[^])]+"),
                                                             S(R"(14,5:\w+)")};
    QTest::newRow("[^] unclosed") << S("x[^]") << false << -3 << QStringList{S("1,4:x[^]")};
    QTest::newRow("(?x) ends with its group") << S("((?x)a)#(b)") << false << 0
                                              << QStringList{S("1,11:((?x)a)#(b)"), S("1,7:(?x)a"), S("9,3:b")};
    // Inside the group x is off, so "(a)" at 10 counts; once the group closes x is on again and
    // the second "#" hides "(b)".
    QTest::newRow("(?-x) ends with its group") << S("(?:(?-x)#(a))#(b)") << true << 0
                                               << QStringList{S("1,17:(?:(?-x)#(a))#(b)"), S("10,3:a")};
    // clang-format on
}

void tst_Workbench::subExprMap()
{
    QFETCH(QString, expression);
    QFETCH(bool, extended);
    QFETCH(int, code);
    QFETCH(QStringList, entries);
    // Starts with a leftover entry to prove that building replaces the map's contents and does not
    // append to them.
    TSubExprMap map{{S("stale"), 3, 3}};
    QCOMPARE(BuildSubExprMap(expression, map, extended), code);
    QCOMPARE(Entries(map), entries);
}

void tst_Workbench::longExpression()
{
    // No 16-bit limit: starts and lengths beyond 65535 are exact.
    const QString inner = QString(70000, u'a');
    // The length is 2 + 70000 + 4 = 70006. Group 1 starts at 2 and spans 70002 with its
    // parentheses, so group 2 starts at 2 + 70002 = 70004.
    const QString expression = S("x(") + inner + S(")(b)");
    TSubExprMap map;
    QCOMPARE(BuildSubExprMap(expression, map), 0);
    QCOMPARE(map.size(), 3);
    QCOMPARE(map[0].Length, 70006);
    QCOMPARE(map[1].Start, 2);
    QCOMPARE(map[1].Length, 70002);
    QCOMPARE(map[1].Text, inner);
    QCOMPARE(map[2].Start, 70004);
    QCOMPARE(map[2].Text, S("b"));
}

// The codes are those BuildSubExprMap returns. Position 0 means there is no place to point at, so
// -1 reads the same with or without showPosition.
void tst_Workbench::diagnostic_data()
{
    // clang-format off
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("showPosition");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");

    QTest::newRow("balanced") << 0 << false << QString() << 0;
    QTest::newRow("not enough )") << -1 << false << S("Not enough \")\"") << 0;
    QTest::newRow("not enough ), with position") << -1 << true << S("Not enough \")\"") << 0;
    QTest::newRow("unexpected )") << 2 << false << S("Unexpected \")\". Doubleclick here!") << 2;
    QTest::newRow("unexpected ), with position") << 2 << true << S("Unexpected \")\" at pos 2") << 2;
    // The position is recovered from the code as -(-3) - 1 = 2.
    QTest::newRow("no ]") << -3 << false << S("No \"]\" found for \"[\". Doubleclick here!") << 2;
    QTest::newRow("no ], with position") << -3 << true << S("No \"]\" found for \"[\" at pos 2") << 2;
    // clang-format on
}

void tst_Workbench::diagnostic()
{
    QFETCH(int, code);
    QFETCH(bool, showPosition);
    QFETCH(QString, text);
    QFETCH(int, pos);
    QCOMPARE(SubExprDiagnostic(code, showPosition), text);
    QCOMPARE(SubExprDiagnosticPos(code), pos);
}

void tst_Workbench::captions()
{
    TSubExprMap map;
    BuildSubExprMap(S("a(b)c"), map);
    QCOMPARE(SubExprCaption(0, map[0]), S("$0: a(b)c"));
    QCOMPARE(SubExprCaption(1, map[1]), S("$1: b"));
    // An empty expression still yields entry 0, so map[0] is valid here.
    BuildSubExprMap(S(""), map);
    QCOMPARE(SubExprCaption(0, map[0]), S("$0: "));
}

// A caret counts from 0 and belongs to an entry from Start - 1 up to, but not including, Start - 1
// + Length. In "a(b)c" group 1 has start 2 and length 3, so it covers carets 1 to 3. The shortest
// covering entry wins, and -1 means none covers the caret.
void tst_Workbench::atCaret_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("index");

    QTest::newRow("before everything") << S("a(b)c") << 0 << 0;
    QTest::newRow("right after a") << S("a(b)c") << 1 << 1;
    QTest::newRow("before the )") << S("a(b)c") << 3 << 1;
    QTest::newRow("after the )") << S("a(b)c") << 4 << 0;
    QTest::newRow("at the end") << S("a(b)c") << 5 << -1;
    QTest::newRow("innermost wins") << S("(a)|(b)") << 0 << 1;
    QTest::newRow("second group") << S("(a)|(b)") << 4 << 2;
    QTest::newRow("between the groups") << S("(a)|(b)") << 3 << 0;
    QTest::newRow("nested") << S("x(a(b))") << 4 << 2;
    // The open group's 0,0 entry covers no caret, so the lookup falls back to the whole
    // expression.
    QTest::newRow("never-closed group encloses nothing") << S("(a") << 1 << 0;
    // clang-format on
}

void tst_Workbench::atCaret()
{
    QFETCH(QString, expression);
    QFETCH(int, caret);
    QFETCH(int, index);
    TSubExprMap map;
    BuildSubExprMap(expression, map);
    QCOMPARE(SubExprAtCaret(map, caret), index);
}

void tst_Workbench::firstOfEqualLengths()
{
    // Built by hand to get two entries with the same span. Caret 1 lies in both and the earlier
    // index wins; at caret 2 the shorter entry 3 beats them.
    const TSubExprMap map{{S("abcde"), 1, 5}, {S("x"), 2, 3}, {S("y"), 2, 3}, {S("z"), 3, 1}};
    QCOMPARE(SubExprAtCaret(map, 1), 1);
    QCOMPARE(SubExprAtCaret(map, 2), 3);
}

void tst_Workbench::selection()
{
    TSubExprMap map;
    BuildSubExprMap(S("a(b)c(d"), map);
    // The -7 is a marker no valid selection can produce, so a refused call can be seen to leave
    // start untouched.
    int start = -7, length = -7;
    QVERIFY(SubExprSelection(map[1], start, length));
    QCOMPARE(start, 1); // "(b)"
    QCOMPARE(length, 3);
    QVERIFY(SubExprSelection(map[0], start, length));
    QCOMPARE(start, 0); // the whole text
    QCOMPARE(length, 7);
    start = length = -7;
    QVERIFY(!SubExprSelection(map[2], start, length)); // never closed: nothing to select
    QCOMPARE(start, -7);
}

void tst_Workbench::bench_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QStringList>("outcomes"); // "First", then one per "Next"

    const QString found = S("Reg.expr found:");
    const QString notFound = S("Regexpr. not found in string.");
    // An absent group is listed as long as a later group matched, which keeps the numbering
    // intact. In the next row the absent group is the last one, so it is left out.
    QTest::newRow("absent middle group")
        << S("(a)?(b)") << S("b")
        << QStringList{found + S(" | $0 [1 - 1]: b | $1 not found! | $2 [1 - 1]: b")};
    QTest::newRow("no group took part") << S("a(b)?c") << S("xac")
                                        << QStringList{found + S(" | $0 [2 - 3]: ac")};
    QTest::newRow("next and next") << S("a") << S("aXa")
                                   << QStringList{found + S(" | $0 [1 - 1]: a"), found + S(" | $0 [3 - 3]: a"),
                                                  notFound, notFound};
    // The shown end is start + length - 1, so an empty match at 1 reads [1 - 0]. Each empty match
    // moves the search on by one, and none is reported past the last character.
    QTest::newRow("empty matches")
        << S("x*") << S("ab")
        << QStringList{found + S(" | $0 [1 - 0]: "), found + S(" | $0 [2 - 1]: "), notFound};
    // A First that finds nothing still counts as a search, so Next reports another miss. After a
    // syntax error, as in the row below, Next fails instead.
    QTest::newRow("no match") << S("q") << S("ab") << QStringList{notFound, notFound};
    QTest::newRow("syntax error")
        << S("a(b") << S("ab")
        << QStringList{S("Error: \"TRegExpr(comp): ParseReg Unmatched () (pos 3)\""),
                       S("Error: \"TRegExpr(exec): ExecNext Without Exec[Pos]\"")};
    QTest::newRow("empty expression")
        << QString() << S("ab") << QStringList{S("Error: \"TRegExpr(exec): Not Assigned Expression Property\"")};
    // clang-format on
}

void tst_Workbench::bench()
{
    QFETCH(QString, expression);
    QFETCH(QString, sample);
    QFETCH(QStringList, outcomes);
    TRegExpr engine;
    TTestBench bench(engine);
    QStringList seen{Outcome(bench.First(expression, sample))};
    // The number of expected outcomes decides how often Next is pressed.
    while (seen.size() < outcomes.size())
        seen << Outcome(bench.Next(expression));
    QCOMPARE(seen, outcomes);
}

void tst_Workbench::benchSpans()
{
    TRegExpr engine;
    TTestBench bench(engine);
    const TTestBench::TResult r = bench.First(S("(a)?(b)"), S("xb"));
    QCOMPARE(r.kind, TTestBench::TResult::Found);
    QCOMPARE(r.items.size(), 3);
    QCOMPARE(r.items[0].Start, 2);
    QCOMPARE(r.items[0].Length, 1);
    // -1 in both fields marks a group that took no part, as distinct from an empty match, whose
    // length is 0.
    QCOMPARE(r.items[1].Start, -1);
    QCOMPARE(r.items[1].Length, -1);
    QCOMPARE(r.items[2].Start, 2);
    QCOMPARE(bench.Next(S("(a)?(b)")).kind, TTestBench::TResult::NotFound);
    QCOMPARE(bench.Next(S("(a)?(b)")).items.size(), 0);
    // A fresh bench fails although the shared engine has already searched: whether First has run
    // is remembered by the bench, not by the engine.
    QCOMPARE(TTestBench(engine).Next(S("a")).kind, TTestBench::TResult::Failed);
}

void tst_Workbench::benchNextUsesItsOwnSample()
{
    TRegExpr engine;
    TTestBench bench(engine);
    QCOMPARE(Outcome(bench.First(S("a"), S("aXaX"))), S("Reg.expr found: | $0 [1 - 1]: a"));
    // Another command searches another text with the same engine in between.
    engine.SetExpression(S("z"));
    QVERIFY(engine.Exec(S("zzzzzz")));
    QVERIFY(engine.ExecNext());
    QCOMPARE(Outcome(bench.Next(S("a"))), S("Reg.expr found: | $0 [3 - 3]: a"));
    // The expression may be edited between presses: Next continues after the last match.
    QCOMPARE(Outcome(bench.Next(S("X"))), S("Reg.expr found: | $0 [4 - 4]: X"));
}

void tst_Workbench::benchNextAfterError()
{
    TRegExpr engine;
    TTestBench bench(engine);
    bench.First(S("a"), S("aXa"));
    // A failed Next keeps the sample and the last match, so the corrected expression goes on from
    // there and finds the "a" at 3.
    const TTestBench::TResult failed = bench.Next(S("a("));
    QCOMPARE(failed.kind, TTestBench::TResult::Failed);
    QCOMPARE(failed.message, S("Error: \"TRegExpr(comp): ParseReg Unmatched () (pos 2)\""));
    QCOMPARE(Outcome(bench.Next(S("a"))), S("Reg.expr found: | $0 [3 - 3]: a"));
    // A failed First, in contrast, discards the earlier search, so Next has nothing to continue
    // from.
    bench.First(S("a)"), S("aXa"));
    QCOMPARE(bench.Next(S("a")).message, S("Error: \"TRegExpr(exec): ExecNext Without Exec[Pos]\""));
}

void tst_Workbench::benchStepsOverPairs()
{
    // An empty match moves on by a whole character: never between the halves of a pair.
    TRegExpr engine;
    TTestBench bench(engine);
    QStringList starts;
    // The emoji fills positions 1 and 2 and "a" is at 3, so the starts must be 1 and 3. The cap of
    // 5 ends the loop even if Next stopped advancing.
    for (TTestBench::TResult r = bench.First(S("x*"), S("😀a"));
         r.kind == TTestBench::TResult::Found && starts.size() < 5; r = bench.Next(S("x*")))
        starts << QString::number(r.items[0].Start);
    QCOMPARE(starts.join(u' '), S("1 3"));
}

// Runs without any application object, so code tested here must not depend on one.
QTEST_APPLESS_MAIN(tst_Workbench)
#include "tst_workbench.moc"
