/*
 * Checks the regular expression engine behind TRegExpr from the outside: what an expression
 * matches and where, how a search continues, and which error a refused expression or a stopped
 * search raises. The larger tests are tables: a _data method fills rows of expression, input and
 * expected result, and the test of the same name runs once per row on a fresh TRegExpr. Match
 * results are compared as text built from 1-based positions and lengths in UTF-16 code units. One
 * table serves two tests, so its expressions also check that the workbench's group map agrees with
 * the translator. The hand-written tests at the end cover state that lasts between calls, such as
 * a search continued after the expression has changed.
 */
#include "regex/CodePageBytes.h"
#include "regex/ExprTranslator.h"
#include "regex/RegExpr.h"
#include "workbench/SubExprMap.h"

#include <QtTest>

using lexifold::ERegExpr;
using lexifold::TExprTranslator;
using lexifold::TRegExpr;
using lexifold::TSubExprMap;

namespace {

// The spans of the last match: "pos:len" per group 0..SubExprMatchCount, "-" for a group
// that did not take part, "none" when nothing matched.
QString Spans(const TRegExpr &re)
{
    // A negative count is how a failed search shows itself; groupTexts pins the value as -1. A
    // successful match without groups has count 0 and still prints its group 0.
    if (re.SubExprMatchCount() < 0)
        return QStringLiteral("none");
    QStringList parts;
    // The count is the index of the last group that took part, so absent groups at the end leave
    // no trace, while one before it prints as "-". "(a)(b)?" on "ac" gives "1:1 1:1", but
    // "(a)?(b)" on "b" gives "1:1 - 1:1".
    for (int g = 0; g <= re.SubExprMatchCount(); ++g)
        parts << (re.MatchPos(g) < 0 ? QStringLiteral("-")
                                     : QStringLiteral("%1:%2").arg(re.MatchPos(g)).arg(re.MatchLen(g)));
    return parts.join(u' ');
}

// Decodes a UTF-8 literal up to its terminating NUL, so a text with a NUL inside has to go through
// WithNul instead.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The explicit size, in code units, carries the text past an embedded NUL: u"a\0b" with size 3
// keeps its "b". Without a size the conversion would stop at the NUL and the rows about it would
// test nothing.
QString WithNul(const char16_t *text, qsizetype size)
{
    return QString::fromUtf16(text, size);
}

QString Repeat(const QString &piece, int n)
{
    QString s;
    for (int k = 0; k < n; ++k)
        s += piece;
    return s;
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name, so the two must be renamed together.
// A test and its table share only the column names, which QFETCH looks up at run time, with the
// type given in addColumn.
class tst_Regex : public QObject {
    Q_OBJECT

private slots:
    void conformance_data();
    void conformance();
    void subExprMapAgreesWithEngine_data();
    void subExprMapAgreesWithEngine();
    void searchRule_data();
    void searchRule();
    void hexInALegacyCodePage_data();
    void hexInALegacyCodePage();
    void groupTexts();
    void syntaxErrors_data();
    void syntaxErrors();
    void searchErrors();
    void compiledAtSearch();
    void expressionChangeKeepsMatchState();
    void runawaySearchEndsWithError();
    void invalidUtf16Input();
    void execRange_data();
    void execRange();
    void execRangeLeavesWholeSearchesUnlimited();
};

// Rows here are run by conformance and by subExprMapAgreesWithEngine, so a new row has to hold in
// both. Neither test catches ERegExpr, so an expression that the engine refuses belongs in
// syntaxErrors_data.
void tst_Regex::conformance_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("spans");

    // literals and the dot (s on by default)
    QTest::newRow("literal") << S("abc") << S("xabcx") << S("2:3");
    QTest::newRow("case-sensitive by default") << S("abc") << S("ABC") << S("none");
    QTest::newRow("dot takes LF") << S("a.c") << S("a\nc") << S("1:3");
    QTest::newRow("s off: dot skips LF") << S("(?-s)a.c") << S("a\nc") << S("none");
    QTest::newRow("s off: dot skips CR") << S("(?-s)a.c") << S("a\rc") << S("none");
    QTest::newRow("s off: dot takes others") << S("(?-s)a.c") << S("abc") << S("1:3");
    // Fourteen characters are escaped, and the leading "x" of the input moves the match to
    // position 2, hence "2:14".
    QTest::newRow("metacharacters escaped") << S(R"(\$\(\)\*\+\.\?\[\]\^\{\}\|\\)") << S(R"(x$()*+.?[]^{}|\)")
                                            << S("2:14");
    QTest::newRow("closing brace alone is literal") << S("a}") << S("a}") << S("1:2");

    // anchors with m off: the ends of the whole input only
    QTest::newRow("^ at start") << S("^a") << S("ab") << S("1:1");
    QTest::newRow("^ not inside") << S("^a") << S("ba") << S("none");
    QTest::newRow("^ not after LF with m off") << S("^b") << S("a\nb") << S("none");
    QTest::newRow("$ at end") << S("a$") << S("ba") << S("2:1");
    // Differs from Perl and from PCRE2's default, where "$" also matches just before a final line
    // feed.
    QTest::newRow("$ not before final LF") << S("a$") << S("a\n") << S("none");
    QTest::newRow("\\A") << S(R"(\Aa)") << S("ab") << S("1:1");
    QTest::newRow("\\A not inside") << S(R"(\Ab)") << S("ab") << S("none");
    QTest::newRow("\\Z at end") << S(R"(a\Z)") << S("ba") << S("2:1");
    QTest::newRow("\\Z not before final LF") << S(R"(a\Z)") << S("a\n") << S("none");
    QTest::newRow("\\Z not before LF with m on") << S(R"((?m)a\Z)") << S("a\n") << S("none");

    // anchors with m on: CR, LF and CR LF separate lines
    QTest::newRow("m: ^ after LF") << S("(?m)^b") << S("a\nb") << S("3:1");
    QTest::newRow("m: ^ after CR") << S("(?m)^b") << S("a\rb") << S("3:1");
    QTest::newRow("m: ^ after CR LF") << S("(?m)^b") << S("a\r\nb") << S("4:1");
    // CR LF counts as one separator. In "a\r\nb" the LF stands at 3, and no line starts between
    // the CR at 2 and that LF.
    QTest::newRow("m: no ^ between CR and LF") << S(R"((?m)^\n)") << S("a\r\nb") << S("none");
    // The second LF, at 3, begins an empty line, so "^" holds there, unlike between the two halves
    // of CR LF.
    QTest::newRow("m: ^ between two LF") << S(R"((?m)^\n)") << S("a\n\nb") << S("3:1");
    QTest::newRow("m: $ before CR LF") << S("(?m)a$") << S("a\r\nb") << S("1:1");
    QTest::newRow("m: $ before LF") << S("(?m)a$") << S("a\nb") << S("1:1");
    QTest::newRow("m: no $ between CR and LF") << S(R"((?m)\r$)") << S("a\r\nb") << S("none");
    // Two CRs are two separators: the one at 2 is matched by \r, and "$" then holds before the one
    // at 3.
    QTest::newRow("m: $ before second CR") << S(R"((?m)\r$)") << S("a\r\rb") << S("2:1");
    QTest::newRow("m: ^ not after other chars") << S("(?m)^b") << S("ab") << S("none");

    // alternation and groups
    QTest::newRow("alternation") << S("ab|cd") << S("xcd") << S("2:2");
    QTest::newRow("alternation in group") << S("x(a|bc)y") << S("xbcy") << S("1:4 2:2");
    // The number follows the opening parenthesis from left to right, so the outer group is 1,
    // "(a)" is 2 and "(b)" is 3, although the outer one closes last.
    QTest::newRow("groups numbered by '('") << S("((a)(b))") << S("ab") << S("1:2 1:2 1:1 2:1");
    QTest::newRow("trailing group absent") << S("(a)(b)?") << S("ac") << S("1:1 1:1");
    QTest::newRow("inner group absent") << S("(a)?(b)") << S("b") << S("1:1 - 1:1");
    QTest::newRow("no group took part") << S("a(b)?c") << S("xac") << S("2:2");
    QTest::newRow("empty group") << S("a()b") << S("ab") << S("1:2 2:0");
    // Fourteen is the highest number of capturing groups accepted; the row "15 groups" in
    // syntaxErrors_data holds the other side of this limit.
    QTest::newRow("fourteen groups")
        << Repeat(S("(a)"), 14) << Repeat(S("a"), 14)
        << S("1:14 1:1 2:1 3:1 4:1 5:1 6:1 7:1 8:1 9:1 10:1 11:1 12:1 13:1 14:1");
    // Seventeen groups in all, but only the fourteen capturing ones count towards the limit. The
    // three "(?:x)" take positions 1 to 3, so group 1 starts at 4.
    QTest::newRow("non-capturing groups take no number")
        << Repeat(S("(?:x)"), 3) + Repeat(S("(a)"), 14) << S("xxx") + Repeat(S("a"), 14)
        << S("1:17 4:1 5:1 6:1 7:1 8:1 9:1 10:1 11:1 12:1 13:1 14:1 15:1 16:1 17:1");

    // quantifiers, greedy by default
    QTest::newRow("*") << S("a*") << S("aaa") << S("1:3");
    QTest::newRow("+") << S("ba+") << S("baaa") << S("1:4");
    QTest::newRow("?") << S("ab?") << S("abb") << S("1:2");
    QTest::newRow("{n}") << S("a{2}") << S("aaaa") << S("1:2");
    QTest::newRow("{n,}") << S("a{2,}") << S("aaaa") << S("1:4");
    QTest::newRow("{n,m}") << S("a{1,3}") << S("aaaa") << S("1:3");
    QTest::newRow("{n,m} needs n") << S("xa{2,3}") << S("xa") << S("none");
    QTest::newRow("*?") << S("a*?") << S("aaa") << S("1:0");
    QTest::newRow("+?") << S("a+?") << S("aaa") << S("1:1");
    QTest::newRow("??") << S("a??") << S("a") << S("1:0");
    QTest::newRow("{n,}?") << S("a{2,}?") << S("aaaa") << S("1:2");
    QTest::newRow("{n,m}?") << S("a{1,3}?") << S("aaaa") << S("1:1");
    // The greedy ".+" runs to the last ">", so the group holds "a><b" from 2 with length 4. The
    // same expression without the group and with g off stops at the first ">" and gives "1:3".
    QTest::newRow("greedy group") << S("<(.+)>") << S("<a><b>") << S("1:6 2:4");
    // The passes take "ab", "c" and "ab", and the group reports the last of them, at 4 with length
    // 2.
    QTest::newRow("quantified group keeps last pass") << S("(ab|c)+") << S("abcab") << S("1:5 4:2");

    // g off: every quantifier lazy, a trailing "?" does not invert
    QTest::newRow("g off: +") << S("(?-g)a+") << S("aaa") << S("1:1");
    QTest::newRow("g off: *") << S("(?-g)a*") << S("aaa") << S("1:0");
    QTest::newRow("g off: {n,m}") << S("(?-g)a{1,3}") << S("aaa") << S("1:1");
    // In PCRE2's own ungreedy mode a trailing "?" would turn the quantifier greedy again and give
    // "1:3"; here it stays lazy.
    QTest::newRow("g off: +? stays lazy") << S("(?-g)a+?") << S("aaa") << S("1:1");
    QTest::newRow("g off: ?? stays lazy") << S("(?-g)a??") << S("a") << S("1:0");
    QTest::newRow("g off: .+ in context") << S("(?-g)<.+>") << S("<a><b>") << S("1:3");
    // The lazy "a+" still has to grow to two characters to reach a "b". The greedy "b+" then takes
    // all three; were it lazy too, the result would be "1:3".
    QTest::newRow("g back on") << S("(?-g)a+(?g)b+") << S("aabbb") << S("1:5");

    // switch scope: to the end of the enclosing group
    QTest::newRow("g off inside a group only") << S("((?-g)a+)a+") << S("aaaa") << S("1:4 1:1");
    QTest::newRow("i") << S("(?i)abc") << S("xABC") << S("2:3");
    QTest::newRow("i from its place on") << S("a(?i)b") << S("AB") << S("none");
    QTest::newRow("i from its place on, matching") << S("a(?i)b") << S("aB") << S("1:2");
    QTest::newRow("i ends with its group") << S("((?i)a)b") << S("AB") << S("none");
    QTest::newRow("i ends with its group, matching") << S("((?i)a)b") << S("Ab") << S("1:2 1:1");
    QTest::newRow("i switched off again") << S("(?i)a(?-i)b") << S("AB") << S("none");
    QTest::newRow("on and off in one switch") << S("(?i-s)a.") << S("A\n") << S("none");
    QTest::newRow("switch letters in upper case") << S("(?I)a") << S("A") << S("1:1");
    QTest::newRow("i folds Cyrillic") << S("(?i)жёлтый") << S("ЖЁЛТЫЙ") << S("1:6");
    QTest::newRow("i folds Latin-1") << S("(?i)é") << S("É") << S("1:1");
    QTest::newRow("i folds sets") << S("(?i)[б-г]+") << S("ВгБ") << S("1:3");
    QTest::newRow("i folds references") << S(R"((?i)(a)\1)") << S("aA") << S("1:2 1:1");
    QTest::newRow("i leaves \\w ASCII") << S(R"((?i)\w)") << S("é") << S("none");
    QTest::newRow("empty switch") << S("(?)a") << S("a") << S("1:1");

    // x: blanks and comments
    QTest::newRow("blanks count with x off") << S("a b") << S("ab a b") << S("4:3");
    QTest::newRow("x: blanks ignored") << S("(?x) a b\tc ") << S("abc") << S("1:3");
    // The "(b)" inside the comment neither matches nor counts as a group. This matters to the map
    // test as well, which would otherwise see a group where the engine has none.
    QTest::newRow("x: # comment to line end") << S("(?x)a # note (b)\nc") << S("ac") << S("1:2");
    QTest::newRow("x: escaped blank") << S(R"((?x)a\ b)") << S("a b") << S("1:3");
    QTest::newRow("x: blank in set stays") << S("(?x)[ ]") << S("x y") << S("2:1");
    QTest::newRow("x: blank before quantifier") << S("(?x)a +") << S("aaa") << S("1:3");
    QTest::newRow("x ends with its group") << S("((?x) a) b") << S("a b") << S("1:3 1:1");
    // The comment ends at the first ")", and the "(" inside it does not nest. What remains is "a"
    // followed by "b".
    QTest::newRow("comment") << S("a(?#note (b)b") << S("ab") << S("1:2");

    // sets
    QTest::newRow("set") << S("[abc]+") << S("xcab") << S("2:3");
    QTest::newRow("negated set") << S("[^abc]") << S("abd") << S("3:1");
    QTest::newRow("negated set takes LF") << S("[^a]") << S("a\n") << S("2:1");
    QTest::newRow("range") << S("[a-c]+") << S("dabc") << S("2:3");
    QTest::newRow("] first") << S("[]a]+") << S("x]a") << S("2:2");
    QTest::newRow("] first after ^") << S("[^]a]") << S("]ab") << S("3:1");
    QTest::newRow("escaped ] in set") << S(R"([a\]b]+)") << S("x]") << S("2:1");
    QTest::newRow("- last") << S("[a-]+") << S("x-a") << S("2:2");
    QTest::newRow("- first") << S("[-a]+") << S("x-a") << S("2:2");
    // A class cannot begin a range, so the "-" after \d is an ordinary member. The set then takes
    // "5", "-" and "z" from position 2.
    QTest::newRow("- after a class") << S(R"([\d-z]+)") << S("x5-z") << S("2:3");
    // The same holds when the class comes second: "=-\s" is "=", "-" and the blanks, not a range,
    // and takes "=", "-", space and LF.
    QTest::newRow("- before a class") << S(R"([=-\s]+)") << S("a=- \nb") << S("2:4");
    // The quantifier applies to the whole surrogate pair. Two characters are four code units, so
    // the match is "2:4" and the third one is left alone.
    QTest::newRow("pair repeated") << S("\U0001F600{2}") << S("a\U0001F600\U0001F600\U0001F600") << S("2:4");
    QTest::newRow("hex range") << S(R"([\x41-\x43]+)") << S("ABCD") << S("1:3");
    QTest::newRow("\\t in set") << S(R"([\t])") << S("a\tb") << S("2:1");
    // The input is "a", a backspace and "b". The match at 3 shows that the set holds the letter
    // and not the backspace that Perl would read there.
    QTest::newRow("\\b in set is b") << S(R"([\b])") << S("a\bb") << S("3:1");
    QTest::newRow("\\d in set") << S(R"([\d]+)") << S("a12") << S("2:2");
    QTest::newRow("\\w in set") << S(R"([\w]+)") << S("-a_1-") << S("2:3");
    QTest::newRow("\\s in set") << S(R"([\s]+)") << S("a \t\r\n\fb") << S("2:5");
    QTest::newRow("\\s in set without VT") << S(R"([\s])") << S("\v") << S("none");
    // Inside a set only the lower-case class letters \d, \w and \s keep their meaning; \D, \S and
    // \W stand for the bare letters. A negated class has to be written as a negated set.
    QTest::newRow("\\D in set is D") << S(R"([\D])") << S("1D") << S("2:1");
    QTest::newRow("\\S in set is S") << S(R"([\S])") << S("aS") << S("2:1");
    QTest::newRow("\\W in set is W") << S(R"([\W])") << S("a-W") << S("3:1");
    QTest::newRow("dot in set is a dot") << S("[.]") << S("a.b") << S("2:1");
    QTest::newRow("class in negated set") << S(R"([^\d\s]+)") << S("1 ab2") << S("3:2");

    // Russian ranges (r on by default)
    QTest::newRow("r: а-я takes ё") << S("[а-я]+") << S("ёжик") << S("1:4");
    QTest::newRow("r: а-я not upper") << S("[а-я]") << S("Ж") << S("none");
    QTest::newRow("r: А-Я takes Ё") << S("[А-Я]+") << S("ЁЖ") << S("1:2");
    // By code point the range is reversed, as "а" is U+0430 and "Я" is U+042F. With r on it is
    // read as both alphabets, with Ё and ё; with r off it is an InvalidRange, as syntaxErrors_data
    // expects.
    QTest::newRow("r: а-Я both alphabets") << S("[а-Я]+") << S("АяЁёЖ") << S("1:5");
    // "ё" is U+0451 and lies outside U+0430 to U+044F, so a plain code point range misses it.
    QTest::newRow("r off: а-я without ё") << S("(?-r)[а-я]") << S("ё") << S("none");
    QTest::newRow("r off: А-Я without Ё") << S("(?-r)[А-Я]") << S("Ё") << S("none");

    // classes are ASCII
    QTest::newRow("\\d") << S(R"(\d+)") << S("٣12") << S("2:2");
    QTest::newRow("\\D") << S(R"(\D)") << S("1a") << S("2:1");
    QTest::newRow("\\w") << S(R"(\w+)") << S("éab_1é") << S("2:4");
    QTest::newRow("\\W") << S(R"(\W)") << S("aé") << S("2:1");
    QTest::newRow("\\s") << S(R"(\s+)") << S("a \t\n\r\fb") << S("2:5");
    // PCRE2's own \s includes the vertical tab, so this row and the ones for \S and for sets guard
    // a deliberate difference from the library.
    QTest::newRow("\\s without VT") << S(R"(\s)") << S("\v ") << S("2:1");
    QTest::newRow("\\S takes VT") << S(R"(\S)") << S(" \v") << S("2:1");

    // word boundaries
    QTest::newRow("\\b") << S(R"(\bab\b)") << S("xab ab") << S("5:2");
    QTest::newRow("\\b ASCII: é is no word char") << S(R"(\bé)") << S("é") << S("none");
    // With ASCII classes "a" is a word character and "é" is not, so a boundary lies between them.
    // In the row before, "é" has no word character on either side and \b fails.
    QTest::newRow("\\b between a and é") << S(R"(\bé)") << S("aé") << S("2:1");
    // The "b" at 1 stands at a word boundary and is refused. The one at 4 follows "a", so no
    // boundary lies before it.
    QTest::newRow("\\B") << S(R"(\Bb)") << S("b ab") << S("4:1");

    // back-references
    QTest::newRow("\\1") << S(R"((a|b)\1)") << S("abb") << S("2:2 2:1");
    // A reference has a single digit, so the "0" is matched as text: "a", the repeated "a", then
    // "0" make three characters.
    QTest::newRow("\\10 is \\1 then 0") << S(R"((a)\10)") << S("aa0") << S("1:3 1:1");
    // PCRE2 itself refuses a reference to a group that does not exist. Here the expression
    // compiles and the reference simply fails, which is why the optional form in the next row
    // still matches.
    QTest::newRow("reference to missing group never matches") << S(R"((a)\2)") << S("aa") << S("none");
    QTest::newRow("optional missing reference") << S(R"((a)\2?)") << S("a") << S("1:1 1:1");
    // An unset group does not stand for empty text. "(a)?" is skipped on "b", \1 then fails, and
    // so does the whole expression.
    QTest::newRow("reference to absent group fails") << S(R"((a)?\1b)") << S("b") << S("none");

    // escapes
    QTest::newRow("control escapes") << S(R"(\t\n\r\f\a\e)") << S("\t\n\r\f\a\x1b") << S("1:6");
    QTest::newRow("\\x two digits") << S(R"(\x41\x62)") << S("Ab") << S("1:2");
    QTest::newRow("\\x braces") << S(R"(\x{41}\x{e9})") << S("Aé") << S("1:2");
    // Several of these letters have a meaning of their own in PCRE2, such as \K, \Q, \G and \R, so
    // passing them on with the backslash would change the match. \z is a plain letter here while
    // \Z is an anchor.
    QTest::newRow("other escapes are the character")
        << S(R"(\q\z\G\K\Q\h\v\R\0\E\C\p\X\N)") << S("qzGKQhvR0ECpXN") << S("1:14");
    QTest::newRow("escaped non-ASCII") << S(R"(\й)") << S("й") << S("1:1");
    QTest::newRow("escaped blank and slash") << S(R"(\ \/)") << S(" /") << S("1:2");

    // constructs beyond the listed language
    QTest::newRow("(?:)") << S("(?:ab)+(c)") << S("ababc") << S("1:5 5:1");
    QTest::newRow("lookahead") << S("a(?=b)") << S("acab") << S("3:1");
    QTest::newRow("negative lookahead") << S("a(?!b)") << S("aba") << S("3:1");
    QTest::newRow("lookbehind") << S("(?<=b)a") << S("aba") << S("3:1");
    QTest::newRow("negative lookbehind") << S("(?<!b)a") << S("baa") << S("3:1");
    QTest::newRow("atomic group") << S("(?>a+)b") << S("aab") << S("1:3");
    // The atomic "a*" takes the rest of the input from whichever start is tried and gives nothing
    // back, so the final "a" finds nothing left.
    QTest::newRow("atomic group gives nothing back") << S("(?>a*)a") << S("aaa") << S("none");
    QTest::newRow("lookahead with group") << S("(?=(a))a") << S("a") << S("1:1 1:1");

    // the input ends at its first NUL; empty matches at the end only when anchored
    QTest::newRow("NUL ends the input") << S("b") << WithNul(u"a\0b", 3) << S("none");
    QTest::newRow("$ at the NUL") << S("a$") << WithNul(u"a\0b", 3) << S("1:1");
    QTest::newRow("empty match at start") << S("x*") << S("ab") << S("1:0");
    QTest::newRow("no empty match at the end") << S("x*") << S("") << S("none");
    // The only place for "$" in "ab" is position 3, after the last character. That place is tried
    // only for an expression led by "^" or \A, so nothing is found.
    QTest::newRow("$ alone finds nothing") << S("$") << S("ab") << S("none");
    QTest::newRow("^ on empty input") << S("^") << S("") << S("1:0");
    QTest::newRow("^$ on empty input") << S("^$") << S("") << S("1:0");
    // With "|" at the top level only one branch begins with "^", so the expression does not count
    // as anchored and the end of an empty input is not tried. In the next row "^" stands before
    // the group and leads both branches.
    QTest::newRow("top-level | is not anchored") << S("^|a") << S("") << S("none");
    QTest::newRow("| inside a group still anchored") << S("^(a|)") << S("") << S("1:0 1:0");
    QTest::newRow("switch before ^ still anchored") << S("(?i)^") << S("") << S("1:0");
    QTest::newRow("^ in a group is not leading") << S("(^)") << S("") << S("none");

    // characters outside the BMP are one character of two code units
    QTest::newRow("surrogate pair quantified") << S("😀+") << S("😀😀") << S("1:4");
    // The pair counts as one character for the dot but two units in the length: 1 + 2 + 1 makes 4.
    QTest::newRow("dot takes a pair") << S("a.b") << S("a😀b") << S("1:4");
    QTest::newRow("pair in set") << S("[😀]") << S("a😀") << S("2:2");

    // "]" right after "[" or "[^" is a member; a switch lasts to the end of its group
    QTest::newRow("] first in a set") << S("[]a]+") << S("x]a") << S("2:2");
    // The ")" inside the set must not close group 1. Group 1 is "ab" at 2 and group 2 is "c" at 6;
    // a scanner that ended the set at its first "]" would place the groups wrongly.
    QTest::newRow("] first in a negated set") << S(R"(\(([^])]+)\)=(\w+);)") << S("(ab)=c;")
                                              << S("1:7 2:2 6:1");
    QTest::newRow("(?x) ends with its group") << S("((?x)a b)#(c)") << S("ab#c") << S("1:4 1:2 4:1");
    // The "(b)" lies in a comment that lasts to the line feed, so "(c)" is group 2. The x switch
    // ends with the first group and does not reach "(c)".
    QTest::newRow("(?x) comment in its group") << S("((?x)a#(b)\n)(c)") << S("ac") << S("1:2 1:1 2:1");
    // clang-format on
}

void tst_Regex::conformance()
{
    QFETCH(QString, expression);
    QFETCH(QString, input);
    QFETCH(QString, spans);
    TRegExpr re;
    re.SetExpression(expression);
    re.Exec(input);
    QCOMPARE(Spans(re), spans);
}

void tst_Regex::subExprMapAgreesWithEngine_data()
{
    // Reusing the table checks the map on sets, comments, switches and escaped parentheses, the
    // places where counting "(" characters alone would go wrong.
    conformance_data();
}

// Compares two independent readings of the same expression as "start,length" texts. No search is
// run, so the input and spans columns go unused.
void tst_Regex::subExprMapAgreesWithEngine()
{
    // The phrase pattern cuts map entries 1 and 2 out of the expression: they must stand
    // exactly where the engine's groups 1 and 2 stand.
    QFETCH(QString, expression);
    TSubExprMap map;
    BuildSubExprMap(expression, map);
    const auto groups = TExprTranslator::Translate(expression).GroupSpans;
    // Spans are 1-based and include the parentheses, so a first group from 1 with the full length
    // encloses the whole expression. "((a)(b))" is such a case: its group 1 is "1,8".
    const bool outerGroup = !groups.isEmpty() && groups[0].Start == 1 && groups[0].Length == expression.size();
    for (int entry = 1; entry <= 2; ++entry) {
        // An enclosing group takes number 1 in the engine but no entry of its own in the map, so
        // the numbers shift by one. For "((a)(b))" entry 1 is compared with group 2, "2,3", and
        // entry 2 with group 3, "5,3".
        const int group = outerGroup ? entry + 1 : entry;
        const QString engine = group <= groups.size()
                                   ? QStringLiteral("%1,%2").arg(groups[group - 1].Start).arg(groups[group - 1].Length)
                                   : QStringLiteral("none");
        // Entry 0 is not a group to compare, so entries are indexed directly, whereas the engine's
        // list holds group 1 at index 0. With fewer groups than entries both sides have to say
        // "none".
        const QString mapped = entry < map.size() ? QStringLiteral("%1,%2").arg(map[entry].Start).arg(map[entry].Length)
                                                  : QStringLiteral("none");
        QCOMPARE(mapped, engine);
    }
}

void tst_Regex::hexInALegacyCodePage_data()
{
    // clang-format off
    QTest::addColumn<QString>("codePage"); // the project's; "" for none
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("spans"); // "error" for a syntax error
    // \xNN from 80 on is the character that byte is in the project's code page.
    QTest::newRow("1251: a range of bytes") << S("windows-1251") << S(R"([\xC0-\xFF]+)") << S("x Привет") << S("3:6");
    // The input begins with Latin "à", which is U+00E0, followed by Cyrillic "а", which is byte E0
    // in windows-1251. The match at 2 proves that the byte was converted; the row without a code
    // page has the two letters swapped.
    QTest::newRow("1251: one byte") << S("windows-1251") << S(R"(\xE0)") << S("àа") << S("2:1");
    QTest::newRow("1251: in braces") << S("windows-1251") << S(R"(\x{C0})") << S("А") << S("1:1");
    QTest::newRow("1251: ASCII bytes as they are") << S("windows-1251") << S(R"([\x41-\x43]+)") << S("ABC") << S("1:3");
    // "ё" is byte B8, outside E0 to FF. It matches because the converted ends are "а" and "я", to
    // which the r rule then applies.
    QTest::newRow("1251: Russian ranges from bytes") << S("windows-1251") << S(R"([\xE0-\xFF])") << S("ё") << S("1:1");
    // Byte 80 is U+20AC and byte 9F is U+0178, so converting just the two ends would give a
    // reversed range. The bytes between have to be converted one by one for "€" and "ƒ" to match.
    QTest::newRow("1252: bytes that scatter") << S("windows-1252") << S(R"([\x80-\x9F]+)") << S("a€ƒ") << S("2:2");
    QTest::newRow("no code page: U+00NN") << S("") << S(R"(\xE0)") << S("аà") << S("2:1");
    // No byte from 80 on is a character by itself in UTF-8, so the escape keeps its U+00NN meaning
    // and the Cyrillic input has nothing in that range.
    QTest::newRow("UTF-8: U+00NN") << S("UTF-8") << S(R"([\xC0-\xFF]+)") << S("Привет") << S("none");
    // Byte 82 only begins a two-byte character in Shift_JIS, so it names no character and the
    // expression is refused. Byte B1 in the next row is a complete half-width katakana letter.
    QTest::newRow("Shift_JIS: a lead byte alone") << S("Shift_JIS") << S(R"(\x82)") << S("a") << S("error");
    QTest::newRow("Shift_JIS: a byte of its own") << S("Shift_JIS") << S(R"(\xB1)") << S("ｱ") << S("1:1");
    // clang-format on
}

void tst_Regex::hexInALegacyCodePage()
{
    QFETCH(QString, codePage);
    QFETCH(QString, expression);
    QFETCH(QString, input);
    QFETCH(QString, spans);
    TRegExpr re;
    re.SetExpression(expression);
    // Has to come before Exec, because the expression is compiled there and its \xNN escapes need
    // the table by then.
    re.SetHighBytes(lexifold::CodePageHighBytes(codePage));
    // Both outcomes end in a comparison with the same column: a match where "error" is expected
    // fails inside the try, and an error where spans are expected fails in the catch.
    try {
        re.Exec(input);
        QCOMPARE(Spans(re), spans);
    } catch (const ERegExpr &e) {
        QCOMPARE(QString("error"), spans);
        QVERIFY2(e.message().contains("no character of its own"), qPrintable(e.message()));
    }
}

void tst_Regex::searchRule_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("matches"); // whole matches of ExecPos(from) and each ExecNext

    QTest::newRow("two matches") << S("a") << S("aXa") << 1 << S("1:1 3:1");
    // After an empty match the next search starts one character further on, or it would find the
    // same place again. It stops after 2 because position 3, the end, is not tried without a
    // leading "^".
    QTest::newRow("empty matches step one further") << S("x*") << S("ab") << 1 << S("1:0 2:0");
    // The step goes over a whole character: the pair fills 1 and 2, so the next empty match is at
    // 3. A step of one unit would land inside the pair.
    QTest::newRow("empty matches step over a pair") << S("x*") << S("😀a") << 1 << S("1:0 3:0");
    // After a non-empty match the search continues exactly where that match ended. "aa" ends
    // before 3, and there "a*" matches empty in front of "b".
    QTest::newRow("after a non-empty match") << S("a*") << S("aab") << 1 << S("1:2 3:0");
    QTest::newRow("from inside") << S("x*") << S("abc") << 2 << S("2:0 3:0");
    // The input has length 4, and 5 is the place after the final line feed. It is tried because
    // the expression begins with "^", the switch before it not counting.
    QTest::newRow("anchored tries the end") << S("(?m)^") << S("a\nb\n") << 1 << S("1:0 3:0 5:0");
    QTest::newRow("not anchored: no end") << S("(?m)$") << S("a\nb") << 1 << S("2:0");
    QTest::newRow("from the last character") << S("a") << S("aaa") << 3 << S("3:1");
    QTest::newRow("from length + 1") << S("a*") << S("aaa") << 4 << S("");
    // The last start allowed is length + 1, which is 1 for an empty input. Starting at 2 finds
    // nothing and raises no error, even for an anchored expression.
    QTest::newRow("beyond length + 1") << S("^") << S("") << 2 << S("");
    QTest::newRow("anchored from length + 1") << S("(?m)^") << S("a\n") << 3 << S("3:0");
    // A start offset does not move the beginning of the input: at 2 "^" fails although the search
    // begins there. The lookbehind in the next row relies on the same view of the text before the
    // start.
    QTest::newRow("^ is the input start") << S("^a") << S("aa") << 2 << S("");
    QTest::newRow("lookbehind sees before the start") << S("(?<=a)b") << S("ab") << 2 << S("2:1");
    QTest::newRow("NUL ends ExecNext too") << S("b") << WithNul(u"b\0b", 3) << 1 << S("1:1");
    // clang-format on
}

void tst_Regex::searchRule()
{
    QFETCH(QString, expression);
    QFETCH(QString, input);
    QFETCH(int, from);
    QFETCH(QString, matches);
    TRegExpr re;
    re.SetExpression(expression);
    re.SetInputString(input);
    QStringList found;
    // The cap of ten ends the loop if ExecNext ever stops advancing, so such a mistake shows as a
    // failed comparison and not as a hang.
    for (bool ok = re.ExecPos(from); ok && found.size() < 10; ok = re.ExecNext())
        found << QStringLiteral("%1:%2").arg(re.MatchPos()).arg(re.MatchLen());
    QCOMPARE(found.join(u' '), matches);
    QVERIFY(!re.ExecNext()); // a search that found nothing stays finished
}

void tst_Regex::groupTexts()
{
    TRegExpr re;
    re.SetExpression(S(R"(\$lang\['(\w+)'\]\s*=\s*'([^']*)'(;)?(x)?)"));
    QVERIFY(re.Exec(S("<?php\n$lang['title'] = 'Hello world';\n")));
    // The expression has four groups, but "(x)?" took no part, so the count stops at the ";" of
    // group 3.
    QCOMPARE(re.SubExprMatchCount(), 3);
    QCOMPARE(re.Match(0), S("$lang['title'] = 'Hello world';"));
    QCOMPARE(re.Match(1), S("title"));
    // The first line takes 6 characters, so "$" stands at 7 and "$lang['" ends at 13. The key
    // therefore starts at 14, and the text at 25, after the quote at 24.
    QCOMPARE(re.MatchPos(1), 14);
    QCOMPARE(re.Match(2), S("Hello world"));
    QCOMPARE(re.MatchPos(2), 25);
    QCOMPARE(re.MatchLen(2), 11);
    QCOMPARE(re.Match(4), QString());
    QCOMPARE(re.MatchPos(4), -1);
    QCOMPARE(re.MatchLen(4), -1);
    // An index outside the groups is answered with -1, the same as for a group that took no part,
    // so callers cannot tell the two apart by position.
    QCOMPARE(re.MatchPos(15), -1);
    QCOMPARE(re.MatchPos(-1), -1);
    // The failed search clears the spans and texts of the last match but leaves the input string,
    // as the following lines check.
    QVERIFY(!re.ExecNext());
    QCOMPARE(re.SubExprMatchCount(), -1);
    QCOMPARE(re.MatchPos(0), -1);
    QCOMPARE(re.Match(0), QString());
    QCOMPARE(re.InputString(), S("<?php\n$lang['title'] = 'Hello world';\n"));
}

// Positions are 1-based and name the character at which the error is noticed, or the last one when
// the expression ends too early: "a(b" gives 3. The message column leaves out the " (pos N)"
// ending, which the test appends.
void tst_Regex::syntaxErrors_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pos");

    // An unclosed group and a stray ")" share this text, so only the error code tells them apart.
    const QString unmatched = S("TRegExpr(comp): ParseReg Unmatched ()");
    QTest::newRow("unclosed group") << S("a(b") << unmatched << int(ERegExpr::UnclosedGroup) << 3;
    QTest::newRow("unexpected )") << S("a)b") << unmatched << int(ERegExpr::UnexpectedClose) << 2;
    QTest::newRow("unclosed (?:") << S("(?:a") << unmatched << int(ERegExpr::UnclosedGroup) << 4;
    QTest::newRow("unclosed switch") << S("a(?i") << unmatched << int(ERegExpr::UnclosedGroup) << 4;
    // Fourteen groups of three characters fill 42 places, so 43 is the opening parenthesis of the
    // fifteenth.
    QTest::newRow("15 groups") << Repeat(S("(a)"), 15) << S("TRegExpr(comp): ParseReg Too Many ()")
                               << int(ERegExpr::TooManyGroups) << 43;
    QTest::newRow("unclosed set") << S("x[ab") << S("TRegExpr(comp): Unmatched []")
                                  << int(ERegExpr::UnclosedSet) << 4;
    // A "]" right after "[" is a member, so this set holds "]" and is still open when the
    // expression ends.
    QTest::newRow("set of ] only") << S("[]") << S("TRegExpr(comp): Unmatched []")
                                   << int(ERegExpr::UnclosedSet) << 2;
    QTest::newRow("quantifier first") << S("*a") << S("TRegExpr(comp): ?+* Follows Nothing")
                                      << int(ERegExpr::QuantifierFollowsNothing) << 1;
    QTest::newRow("quantifier after |") << S("a|+") << S("TRegExpr(comp): ?+* Follows Nothing")
                                        << int(ERegExpr::QuantifierFollowsNothing) << 3;
    QTest::newRow("quantifier after (") << S("(*a)") << S("TRegExpr(comp): ?+* Follows Nothing")
                                        << int(ERegExpr::QuantifierFollowsNothing) << 2;
    QTest::newRow("quantifier after ^") << S("^*") << S("TRegExpr(comp): ?+* Follows Nothing")
                                        << int(ERegExpr::QuantifierFollowsNothing) << 2;
    QTest::newRow("quantifier after switch") << S("a(?i)*") << S("TRegExpr(comp): ?+* Follows Nothing")
                                             << int(ERegExpr::QuantifierFollowsNothing) << 6;
    QTest::newRow("brace first") << S("{2}") << S("TRegExpr(comp): ?+* Follows Nothing")
                                 << int(ERegExpr::QuantifierFollowsNothing) << 1;
    QTest::newRow("nested **") << S("a**") << S("TRegExpr(comp): Nested *?+")
                               << int(ERegExpr::NestedQuantifier) << 3;
    // In PCRE2 "*+" would be a possessive quantifier. Refusing it here keeps that meaning from
    // slipping through to the library.
    QTest::newRow("*+ is no possessive") << S("a*+") << S("TRegExpr(comp): Nested *?+")
                                         << int(ERegExpr::NestedQuantifier) << 3;
    QTest::newRow("??? nested") << S("a???") << S("TRegExpr(comp): Nested *?+")
                                << int(ERegExpr::NestedQuantifier) << 4;
    QTest::newRow("unclosed braces") << S("a{2") << S("TRegExpr(comp): Incorrect {} Braces")
                                     << int(ERegExpr::IncorrectBraces) << 3;
    QTest::newRow("braces without number") << S("a{x}") << S("TRegExpr(comp): Incorrect {} Braces")
                                           << int(ERegExpr::IncorrectBraces) << 3;
    QTest::newRow("braces {,n}") << S("a{,2}") << S("TRegExpr(comp): Incorrect {} Braces")
                                 << int(ERegExpr::IncorrectBraces) << 3;
    QTest::newRow("braces min > max") << S("a{3,2}") << S("TRegExpr(comp): {} Min Greater Than Max")
                                      << int(ERegExpr::BracesMinGreaterThanMax) << 6;
    // The position is that of the digit that passes the limit: 7000 still fits, and the last 0, at
    // 7, makes 70000.
    QTest::newRow("braces too big") << S("a{70000}")
                                    << S("TRegExpr(comp): {} Argument Too Big (at most 65535)")
                                    << int(ERegExpr::BracesArgumentTooBig) << 7;
    QTest::newRow("trailing backslash") << S("a\\") << S("TRegExpr(comp): Trailing \\")
                                        << int(ERegExpr::TrailingBackslash) << 2;
    QTest::newRow("bad hex digit") << S(R"(\x4g)") << S("TRegExpr(comp): Bad Hex Code")
                                   << int(ERegExpr::BadHexCode) << 4;
    QTest::newRow("hex at the end") << S(R"(a\x)") << S("TRegExpr(comp): Bad Hex Code")
                                    << int(ERegExpr::BadHexCode) << 3;
    QTest::newRow("empty hex braces") << S(R"(\x{})") << S("TRegExpr(comp): Bad Hex Code")
                                      << int(ERegExpr::BadHexCode) << 4;
    // As with the braces, the error falls on the digit that goes too far: hexadecimal 10 fits, and
    // the third digit, at 6, makes 100.
    QTest::newRow("hex above FF") << S(R"(\x{100})")
                                  << S("TRegExpr(comp): Hex Code Is Too Big (at most \\x{FF})")
                                  << int(ERegExpr::HexCodeTooBig) << 6;
    QTest::newRow("reversed range") << S("[z-a]") << S("TRegExpr(comp): Invalid [] Range")
                                    << int(ERegExpr::InvalidRange) << 4;
    QTest::newRow("r off: а-Я reversed") << S("(?-r)[а-Я]") << S("TRegExpr(comp): Invalid [] Range")
                                         << int(ERegExpr::InvalidRange) << 9;
    QTest::newRow("unknown switch") << S("a(?q)") << S("TRegExpr(comp): Unrecognized Modifier")
                                    << int(ERegExpr::UnrecognizedModifier) << 4;
    QTest::newRow("(?i:...) is no construct") << S("(?i:a)") << S("TRegExpr(comp): Unrecognized Modifier")
                                              << int(ERegExpr::UnrecognizedModifier) << 4;
    QTest::newRow("named group") << S("(?<n>a)") << S("TRegExpr(comp): Unrecognized Modifier")
                                 << int(ERegExpr::UnrecognizedModifier) << 3;
    QTest::newRow("unclosed comment") << S("a(?#x") << S("TRegExpr(comp): Unclosed (?#Comment")
                                      << int(ERegExpr::UnclosedComment) << 5;
    QTest::newRow("lone surrogate") << S("a") + QChar(0xD800) + S("b")
                                    << S("TRegExpr(comp): Invalid Character (a lone UTF-16 surrogate)")
                                    << int(ERegExpr::InvalidCharacter) << 2;
    // clang-format on
}

void tst_Regex::syntaxErrors()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);
    QFETCH(int, code);
    QFETCH(int, pos);
    TRegExpr re;
    re.SetExpression(expression);
    try {
        // The input plays no part; Exec is called because the expression is compiled there and not
        // in SetExpression.
        re.Exec(S("aaa"));
        QFAIL("no error raised");
    } catch (const ERegExpr &e) {
        QCOMPARE(e.message(), message + S(" (pos ") + QString::number(pos) + S(")"));
        QCOMPARE(e.ErrorCode(), code);
        QCOMPARE(e.CompilerErrorPos(), pos);
    }
}

void tst_Regex::searchErrors()
{
    TRegExpr re;
    // Folds an error into one "message/code/position" text, so a single comparison checks all
    // three and a missing error shows as "no error".
    auto messageOf = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const ERegExpr &e) {
            return QStringLiteral("%1/%2/%3").arg(e.message()).arg(e.ErrorCode()).arg(e.CompilerErrorPos());
        }
        return QStringLiteral("no error");
    };
    // Errors raised by the search itself concern no place in the expression, so their position is
    // 0.
    const QString noExpression
        = QStringLiteral("TRegExpr(exec): Not Assigned Expression Property/%1/0").arg(int(ERegExpr::NoExpression));
    const QString withoutExec
        = QStringLiteral("TRegExpr(exec): ExecNext Without Exec[Pos]/%1/0").arg(int(ERegExpr::ExecNextWithoutExec));
    QCOMPARE(messageOf([&] { re.Exec(S("a")); }), noExpression);
    QCOMPARE(messageOf([&] { re.ExecPos(1); }), noExpression);
    re.SetExpression(S("a"));
    // Assigning an expression is no search, so ExecNext has nothing to continue from. After a
    // search that merely found nothing it returns false without an error.
    QCOMPARE(messageOf([&] { re.ExecNext(); }), withoutExec);
    QVERIFY(re.Exec(S("a")));
    re.SetInputString(S("aa"));
    QCOMPARE(messageOf([&] { re.ExecNext(); }), withoutExec); // a new input forgets the match
    QCOMPARE(re.MatchPos(), -1);
    QCOMPARE(messageOf([&] { re.ExecPos(0); }),
             QStringLiteral("TRegExpr(exec): Offset Must Be Greater Than 0/%1/0").arg(int(ERegExpr::OffsetBelowOne)));
    // The refused offset 0 leaves the object usable: the next ExecPos works on the same input "aa"
    // without setting it again.
    QVERIFY(re.ExecPos(2));
    QCOMPARE(re.MatchPos(), 2);
    // An empty expression counts as none assigned. That error is reported even though the search
    // just before had succeeded.
    re.SetExpression(QString());
    QCOMPARE(messageOf([&] { re.ExecNext(); }), noExpression);
}

void tst_Regex::compiledAtSearch()
{
    TRegExpr re;
    re.SetExpression(S("a(")); // assigning does not compile
    QCOMPARE(re.Expression(), S("a("));
    QVERIFY_THROWS_EXCEPTION(ERegExpr, re.Exec(S("a(")));
    // A failed compilation does not stick: the next expression compiles, and here the escaped
    // parenthesis matches as text, with "a(" at 2.
    re.SetExpression(S("a\\("));
    QVERIFY(re.Exec(S("xa(")));
    QCOMPARE(re.MatchPos(), 2);
    // A variable-length lookbehind passes our syntax but not PCRE2's: reported in our positions.
    re.SetExpression(S("xy(?<=a+)b"));
    try {
        re.Exec(S("ab"));
        QFAIL("no error raised");
    } catch (const ERegExpr &e) {
        QCOMPARE(e.ErrorCode(), int(ERegExpr::PatternRejected));
        // The lookbehind covers 3 to 9 of the expression. The test accepts the whole span, because
        // the exact place depends on where the library stops.
        QVERIFY2(e.CompilerErrorPos() >= 3 && e.CompilerErrorPos() <= 9, qPrintable(e.message()));
        QVERIFY(e.message().startsWith(S("TRegExpr(comp): ")));
        QVERIFY(e.message().endsWith(QStringLiteral(" (pos %1)").arg(e.CompilerErrorPos())));
    }
}

void tst_Regex::expressionChangeKeepsMatchState()
{
    // The bench's "Next" assigns the memo's text and continues the last search.
    TRegExpr re;
    re.SetExpression(S("a"));
    QVERIFY(re.Exec(S("aXaX")));
    // Unlike SetInputString, SetExpression keeps the last match, so ExecNext continues behind it.
    // "a" matched at 1, so "X" is found at 2 and, after assigning again, at 4.
    re.SetExpression(S("X"));
    QVERIFY(re.ExecNext());
    QCOMPARE(re.MatchPos(), 2);
    re.SetExpression(S("X"));
    QVERIFY(re.ExecNext());
    QCOMPARE(re.MatchPos(), 4);
}

void tst_Regex::runawaySearchEndsWithError()
{
    TRegExpr re;
    // The nested quantifiers can split a run of 40 "a" in 2 to the power 39 ways, and none of them
    // is followed by "b". Only a limit on the matching effort ends such a search in reasonable
    // time.
    re.SetExpression(S("(a+)+b"));
    try {
        re.Exec(Repeat(S("a"), 40) + S("cb")); // the "b" defeats the required-character shortcut
        QFAIL("no error raised");
    } catch (const ERegExpr &e) {
        QCOMPARE(e.ErrorCode(), int(ERegExpr::MatchLimitExceeded));
        QCOMPARE(e.CompilerErrorPos(), 0);
        QVERIFY(e.message().startsWith(S("TRegExpr(exec): ")));
        QVERIFY(e.message().contains(S("limit")));
    }
    QCOMPARE(re.SubExprMatchCount(), -1);
    QVERIFY(!re.ExecNext()); // the stopped search counts as finished
}

void tst_Regex::invalidUtf16Input()
{
    // A lone surrogate in the text is passed over, never matched, never an error.
    TRegExpr re;
    re.SetExpression(S("b"));
    QVERIFY(re.Exec(S("a") + QChar(0xD800) + S("b")));
    // The lone surrogate still fills its place in the input, so positions after it stay true to
    // the original text: "a" is 1, the surrogate 2 and "b" 3.
    QCOMPARE(re.MatchPos(), 3);
    re.SetExpression(S("a.b"));
    QVERIFY(!re.Exec(S("a") + QChar(0xDC00) + S("b")));
    re.SetExpression(S("[^x]+"));
    QVERIFY(re.Exec(S("ab") + QChar(0xDC00) + S("c")));
    // Even a negated set does not take the surrogate, so the run ends before it with "ab". The "c"
    // behind it belongs to a later match.
    QCOMPARE(re.MatchLen(), 2);
}

// The bounds from and lastStart limit where a match may begin, both included, not where it ends.
// With moreFollows the input is only the first part of a longer text, so a result that further
// text could change has to come back as "needs more". For results other than "found" the last two
// columns are unused.
void tst_Regex::execRange_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("lastStart");
    QTest::addColumn<bool>("moreFollows");
    QTest::addColumn<QString>("result"); // found, not found, needs more
    QTest::addColumn<int>("pos");        // of the match, when found
    QTest::addColumn<int>("len");
    QTest::newRow("first start in range") << S("a(\\d)") << S("xa1a2") << 1 << 5 << false << S("found") << 2 << 2;
    QTest::newRow("from skips a match") << S("a(\\d)") << S("xa1a2") << 3 << 5 << false << S("found") << 4 << 2;
    // The match begins at 4, the last start allowed, and may run on to 5, beyond that bound.
    QTest::newRow("start at the last one") << S("a(\\d)") << S("xa1a2") << 3 << 4 << false << S("found") << 4 << 2;
    QTest::newRow("start after the last one") << S("a(\\d)") << S("xa1a2") << 3 << 3 << false << S("not found") << 0 << 0;
    QTest::newRow("empty range") << S("a(\\d)") << S("xa1a2") << 3 << 2 << false << S("not found") << 0 << 0;
    // ".*" reads to the end of the given text while looking for a later ";". What follows might
    // contain one, so the match "a1;" is not final yet; the next row has the same text as the
    // whole and accepts it.
    QTest::newRow("greedy run may go on") << S("a.*;") << S("a1;b") << 1 << 1 << true << S("needs more") << 0 << 0;
    QTest::newRow("greedy run at the text end") << S("a.*;") << S("a1;b") << 1 << 1 << false << S("found") << 1 << 3;
    QTest::newRow("cut match may go on") << S("a\\d+;") << S("a12") << 1 << 1 << true << S("needs more") << 0 << 0;
    QTest::newRow("cut match at the text end") << S("a\\d+;") << S("a12") << 1 << 1 << false << S("not found") << 0 << 0;
    // The match is complete at the ";" without the engine looking at the end, so it stands
    // whatever text follows.
    QTest::newRow("complete before the end") << S("a\\d;") << S("a1;a") << 1 << 1 << true << S("found") << 1 << 3;
    // clang-format on
}

void tst_Regex::execRange()
{
    QFETCH(QString, expression);
    QFETCH(QString, input);
    QFETCH(int, from);
    QFETCH(int, lastStart);
    QFETCH(bool, moreFollows);
    QFETCH(QString, result);
    QFETCH(int, pos);
    QFETCH(int, len);
    TRegExpr re;
    re.SetExpression(expression);
    const TRegExpr::TRangeResult found = re.ExecRange(input, from, lastStart, moreFollows);
    const QString name = found == TRegExpr::TRangeResult::Found      ? S("found")
                         : found == TRegExpr::TRangeResult::NotFound ? S("not found")
                                                                     : S("needs more");
    QCOMPARE(name, result);
    // ExecRange takes its input as an argument and keeps it as the current input string, whether
    // or not something was found.
    QCOMPARE(re.InputString(), input);
    if (found == TRegExpr::TRangeResult::Found) {
        QCOMPARE(re.MatchPos(), pos);
        QCOMPARE(re.MatchLen(), len);
    } else {
        // "Needs more" leaves no partial match behind: the object looks the same as after a search
        // that found nothing.
        QCOMPARE(re.SubExprMatchCount(), -1);
    }
}

void tst_Regex::execRangeLeavesWholeSearchesUnlimited()
{
    TRegExpr re;
    re.SetExpression(S("a(\\d)"));
    // The only start allowed is 1, and the "a" stands at 4. Had the bound stayed in the object,
    // the plain Exec below would miss the match whose digit is at 5.
    QCOMPARE(re.ExecRange(S("xxxa1"), 1, 1, false), TRegExpr::TRangeResult::NotFound);
    QVERIFY(re.Exec(S("xxxa1")));
    QCOMPARE(re.MatchPos(1), 5);
    QVERIFY(!re.ExecNext());
    // Starts are 1-based here too, and 0 raises an error as it does in ExecPos.
    QVERIFY_THROWS_EXCEPTION(ERegExpr, re.ExecRange(S("a1"), 0, 1, false));
}

// Runs without creating an application object, so tests added here cannot rely on an event loop or
// on anything that needs QCoreApplication.
QTEST_APPLESS_MAIN(tst_Regex)
#include "tst_regex.moc"
