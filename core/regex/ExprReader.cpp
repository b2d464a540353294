/*
 * Turns expression text into small typed values: code points, escapes, set members and
 * quantifiers. The position is passed by reference and moved past what was consumed, so the caller
 * holds the only changing state, and bad syntax leaves through Fail as an exception. A set is read
 * by one OpenSet and then by ReadSetMember until it returns false. Escaped characters inside and
 * outside sets meet in ReadEscapedChar, where a \x byte is turned into a character by ByteChar.
 */
#include "regex/ExprReader.h"

#include "CoreText.h"
#include "regex/ERegExpr.h"

namespace lexifold {

namespace {

[[noreturn]] void Fail(const char *text, int code, int pos)
{
    throw ERegExpr::Syntax(TCoreText::tr(text), code, pos);
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

// The expression is held by reference and must outlive the reader; the byte table is held by
// value.
TExprReader::TExprReader(const QString &expression, const QString &highBytes)
    : E(expression), N(int(expression.size())), FHighBytes(highBytes)
{}

char32_t TExprReader::ReadCodePoint(int &p) const
{
    const QChar c = E[p];
    if (c.isHighSurrogate() && p + 1 < N && E[p + 1].isLowSurrogate()) {
        p += 2;
        // p has already moved past the pair, so the low half stands at p - 1.
        return QChar::surrogateToUcs4(c, E[p - 1]);
    }
    if (c.isSurrogate())
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Invalid Character (a lone UTF-16 surrogate)"),
             ERegExpr::InvalidCharacter, p + 1);
    ++p;
    return c.unicode();
}

char32_t TExprReader::ReadHex(int &p) const
{
    // p stands after "\x".
    int value = 0;
    if (p < N && E[p] == u'{') {
        ++p;
        int digits = 0;
        for (; p < N && E[p] != u'}'; ++p, ++digits) {
            const int d = HexValue(E[p]);
            if (d < 0)
                Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Bad Hex Code"), ERegExpr::BadHexCode, p + 1);
            value = value * 16 + d;
            // Tested after each digit, so value never exceeds 0xFF * 16 + 15 and cannot overflow,
            // however many digits follow.
            if (value > 0xFF)
                Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Hex Code Is Too Big (at most \\x{FF})"),
                     ERegExpr::HexCodeTooBig, p + 1);
        }
        // A missing "}" and an empty "\x{}" both end here; the first reports N, the second the
        // place of the "}".
        if (p >= N || digits == 0)
            Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Bad Hex Code"), ERegExpr::BadHexCode,
                 p >= N ? N : p + 1);
        ++p;
        return char32_t(value);
    }
    // Without braces exactly two digits are taken: "\x41B" reads 41 and leaves "B" as the next
    // character.
    for (int k = 0; k < 2; ++k, ++p) {
        const int d = p < N ? HexValue(E[p]) : -1;
        if (d < 0)
            Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Bad Hex Code"), ERegExpr::BadHexCode,
                 p >= N ? N : p + 1);
        value = value * 16 + d;
    }
    return char32_t(value);
}

// Below 80, or with no table, the byte value is itself the code point. A NUL in the table marks a
// byte that has no character alone, which is an error at the 1-based pos.
char32_t TExprReader::ByteChar(char32_t byte, int pos) const
{
    if (byte < 0x80 || FHighBytes.isEmpty())
        return byte;
    const QChar c = FHighBytes[int(byte) - 0x80];
    if (c.isNull())
        Fail(QT_TRANSLATE_NOOP(
                 "TCoreText",
                 "TRegExpr(comp): Bad Hex Code (that byte is no character of its own in the project's code page)"),
             ERegExpr::BadHexCode, pos);
    return c.unicode();
}

TExprChar TExprReader::ReadEscapedChar(int &p) const
{
    // p stands after the backslash, which is not the last character.
    if (E[p] == u'x') {
        // ReadHex moves p past the digits, so the place of the "x" is kept for an error from
        // ByteChar.
        const int at = p;
        ++p;
        const int byte = int(ReadHex(p));
        return {ByteChar(char32_t(byte), at + 1), byte};
    }
    switch (E[p].unicode()) {
    case u't':
        ++p;
        return {U'\t'};
    case u'n':
        ++p;
        return {U'\n'};
    case u'r':
        ++p;
        return {U'\r'};
    case u'f':
        ++p;
        return {U'\f'};
    case u'a':
        ++p;
        return {0x07};
    case u'e':
        ++p;
        return {0x1B};
    default:
        return {ReadCodePoint(p)}; // any other character stands for itself
    }
}

TExprEscape TExprReader::ReadEscape(int &p) const
{
    if (p + 1 >= N)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Trailing \\"), ERegExpr::TrailingBackslash, N);
    const QChar c = E[p + 1];
    TExprEscape escape;
    switch (c.unicode()) {
    case u'd':
    case u'D':
    case u'w':
    case u'W':
    case u's':
    case u'S':
        p += 2;
        escape.Kind = TExprEscape::TKind::Class;
        escape.Letter = c;
        return escape;
    case u'b':
    case u'B':
    case u'A':
    case u'Z':
        p += 2;
        escape.Kind = TExprEscape::TKind::Assertion;
        escape.Letter = c;
        return escape;
    default:
        break;
    }
    // Only one digit belongs to a reference: "\12" is group 1 followed by a literal "2". "\0" is
    // no reference and ends up as the character "0".
    if (c >= u'1' && c <= u'9') {
        p += 2;
        escape.Kind = TExprEscape::TKind::Reference;
        escape.Group = c.unicode() - u'0';
        return escape;
    }
    ++p;
    escape.Char = ReadEscapedChar(p);
    return escape;
}

bool TExprReader::OpenSet(int &p) const
{
    ++p;
    if (p < N && E[p] == u'^') {
        ++p;
        return true;
    }
    return false;
}

bool TExprReader::IsSetClassAt(int p) const
{
    // Inside a set only \d, \w and \s are classes; every other escape is a character.
    return p + 1 < N && E[p] == u'\\' && (E[p + 1] == u'd' || E[p + 1] == u'w' || E[p + 1] == u's');
}

TExprChar TExprReader::ReadSetChar(int &p) const
{
    if (E[p] != u'\\') {
        const char32_t c = ReadCodePoint(p);
        return {c, c < 0x80 ? int(c) : -1}; // an ASCII character is the same byte in every code page
    }
    // Inside a set a final backslash is reported as an unclosed set, not as a trailing backslash.
    if (++p >= N)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Unmatched []"), ERegExpr::UnclosedSet, N);
    return ReadEscapedChar(p);
}

bool TExprReader::ReadSetMember(int &p, bool first, TExprSetMember &member) const
{
    if (p >= N)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Unmatched []"), ERegExpr::UnclosedSet, N);
    // Right after the opening, "]" is an ordinary member: "[]a]" holds "]" and "a".
    if (E[p] == u']' && !first) {
        ++p;
        return false;
    }
    // The caller may pass the same object for each member, so the Range kind or class of the last
    // one must not carry over.
    member = TExprSetMember();
    if (IsSetClassAt(p)) {
        member.Kind = TExprSetMember::TKind::Class;
        member.Class = E[p + 1];
        p += 2;
        return true;
    }
    member.First = ReadSetChar(p);
    // A "-" before the closing "]" or before a class is a member of its own.
    if (p + 1 < N && E[p] == u'-' && E[p + 1] != u']' && !IsSetClassAt(p + 1)) {
        ++p;
        member.Kind = TExprSetMember::TKind::Range;
        // The upper end may be escaped as well: "[+-\]]" is the range from "+" to "]". Whether the
        // ends are in order is left to the caller.
        member.Last = ReadSetChar(p);
    }
    return true;
}

int TExprReader::ReadBraceNumber(int &p) const
{
    const int from = p;
    int value = 0;
    // The value saturates at 65536, so a long run of digits neither overflows nor drops back under
    // the limit: 99999 becomes 65536 and is refused below.
    for (; p < N && E[p] >= u'0' && E[p] <= u'9'; ++p)
        value = qMin(value * 10 + (E[p].unicode() - u'0'), MaxBraces + 1);
    // No digits is not an error here; ReadQuantifier decides what a missing number means.
    if (p == from)
        return -1;
    if (value > MaxBraces)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): {} Argument Too Big (at most 65535)"),
             ERegExpr::BracesArgumentTooBig, p);
    return value;
}

TExprQuantifier TExprReader::ReadQuantifier(int &p) const
{
    // The defaults, 0 and no upper bound, already describe "*", so only the other symbols set
    // anything.
    TExprQuantifier q;
    q.Symbol = E[p++];
    if (q.Symbol == u'+')
        q.Min = 1;
    else if (q.Symbol == u'?')
        q.Max = 1;
    else if (q.Symbol == u'{') {
        // "{3}" gives 3 and 3. In "{3,}" the second read returns -1, which is just the mark for no
        // upper bound. "{,5}" has no minimum and fails as incorrect braces.
        q.Min = ReadBraceNumber(p);
        q.Max = q.Min;
        if (q.Min >= 0 && p < N && E[p] == u',') {
            ++p;
            q.Max = ReadBraceNumber(p);
        }
        if (q.Min < 0 || p >= N || E[p] != u'}')
            Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Incorrect {} Braces"), ERegExpr::IncorrectBraces,
                 p >= N ? N : p + 1);
        if (q.Max >= 0 && q.Min > q.Max)
            Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): {} Min Greater Than Max"),
                 ERegExpr::BracesMinGreaterThanMax, p + 1);
        ++p;
    }
    if (p < N && E[p] == u'?') {
        q.Lazy = true;
        ++p;
    }
    return q;
}

} // namespace lexifold
