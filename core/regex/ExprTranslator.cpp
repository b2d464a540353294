#include "regex/ExprTranslator.h"

#include "regex/ERegExpr.h"

namespace lexifold {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiAlnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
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

QString SetChar(char32_t c)
{
    return QStringLiteral("\\x{") + QString::number(uint(c), 16) + QLatin1Char('}');
}

// Cyrillic letters of the "Russian ranges" rule.
constexpr char32_t CyrUpperFirst = 0x0410, CyrUpperLast = 0x042F, CyrUpperYo = 0x0401;
constexpr char32_t CyrLowerFirst = 0x0430, CyrLowerLast = 0x044F, CyrLowerYo = 0x0451;

// Classes as the engine defines them: \s is exactly blank, tab, LF, CR, FF (PCRE2 adds VT).
const QString SpaceChars = QStringLiteral("\\x20\\t\\n\\r\\f");
const QString SpaceClass = QStringLiteral("[\\x20\\t\\n\\r\\f]");
const QString NonSpaceClass = QStringLiteral("[\\S\\x0b]");
// Multi-line anchors: line separators are CR, LF and CR LF, never between the CR and LF of a pair.
const QString LineStart = QStringLiteral("(?:\\A|(?<=\\n)|(?<=\\r)(?!\\n))");
const QString LineEnd = QStringLiteral("(?:\\z|(?=\\r)|(?<!\\r)(?=\\n))");

constexpr int MaxBraces = 65535; // PCRE2's largest repeat count

} // namespace

TTranslation TExprTranslator::Translate(const QString &expression, const QString &highBytes,
                                        const QList<int> &literalSlots)
{
    TExprTranslator first(expression, -1, highBytes, literalSlots);
    first.Run();
    if (first.FMaxReference <= first.FOut.GroupCount)
        return first.FOut;
    // A reference to a group that does not exist must compile and never match.
    TExprTranslator second(expression, first.FOut.GroupCount, highBytes, literalSlots);
    second.Run();
    return second.FOut;
}

TExprTranslator::TExprTranslator(const QString &expression, int knownGroups, const QString &highBytes,
                                 const QList<int> &literalSlots)
    : E(expression), N(int(expression.size())), FKnownGroups(knownGroups), FHighBytes(highBytes),
      FLiteralSlots(literalSlots)
{
    // Most characters become one to six code units.
    FOut.Pattern.reserve(4 * N);
    FOut.SourcePos.reserve(4 * N);
}

void TExprTranslator::Fail(const char *text, int code, int pos) const
{
    throw ERegExpr::Syntax(QString::fromLatin1(text), code, pos);
}

void TExprTranslator::Emit(QStringView text)
{
    FOut.Pattern += text;
    FOut.SourcePos.insert(FOut.SourcePos.size(), text.size(), p);
}

void TExprTranslator::EmitAtom(QStringView text)
{
    Emit(text);
    FCanQuantify = true;
    FAfterQuantifier = false;
    FAtStart = false;
}

void TExprTranslator::EmitLiteral(char32_t c)
{
    // Phrase literals are translated once per phrase: no string is made for a character.
    if (IsAsciiAlnum(c)) {
        const char16_t unit = char16_t(c);
        EmitAtom(QStringView(&unit, 1));
    } else if (c < 0x80) {
        // As SetChar writes it: \x{hex digits}, no leading zero.
        static constexpr char16_t digits[] = u"0123456789abcdef";
        char16_t units[6] = {u'\\', u'x', u'{'};
        qsizetype n = 3;
        if (c >= 16)
            units[n++] = digits[c >> 4];
        units[n++] = digits[c & 15];
        units[n++] = u'}';
        EmitAtom(QStringView(units, n));
    } else if (QChar::requiresSurrogates(c)) {
        const char16_t units[] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        EmitAtom(QStringView(units, 2));
    } else {
        const char16_t unit = char16_t(c);
        EmitAtom(QStringView(&unit, 1));
    }
}

void TExprTranslator::Run()
{
    while (p < N) {
        const QChar c = E[p];
        if (FFlags.x && IsBlank(c)) {
            ++p;
            continue;
        }
        if (FFlags.x && c == u'#') {
            while (p < N && E[p] != u'\r' && E[p] != u'\n')
                ++p;
            continue;
        }
        switch (c.unicode()) {
        case u'(':
            ParseOpen();
            break;
        case u')':
            ParseClose();
            break;
        case u'|':
            ++p;
            if (FOpen.isEmpty())
                FTopAlternation = true;
            Emit(QStringLiteral("|"));
            FCanQuantify = FAfterQuantifier = FAtStart = false;
            break;
        case u'^':
            ++p;
            if (FAtStart && FOpen.isEmpty())
                FLeadingCaret = true;
            Emit(FFlags.m ? LineStart : QStringLiteral("\\A"));
            FCanQuantify = FAfterQuantifier = FAtStart = false;
            break;
        case u'$':
            ++p;
            Emit(FFlags.m ? LineEnd : QStringLiteral("\\z"));
            FCanQuantify = FAfterQuantifier = FAtStart = false;
            break;
        case u'.':
            ++p;
            EmitAtom(FFlags.s ? QStringLiteral(".") : QStringLiteral("[^\\r\\n]"));
            break;
        case u'[':
            ParseSet();
            break;
        case u'\\':
            ParseEscape();
            break;
        case u'*':
        case u'+':
        case u'?':
        case u'{':
            ParseQuantifier();
            break;
        default:
            EmitLiteral(ReadCodePoint());
        }
    }
    if (!FOpen.isEmpty())
        Fail("TRegExpr(comp): ParseReg Unmatched ()", ERegExpr::UnclosedGroup, N);
    FOut.Anchored = FLeadingCaret && !FTopAlternation;
    if (FSlotsMet != FLiteralSlots.size())
        FOut.SlotsExact = false;
}

char32_t TExprTranslator::ReadCodePoint()
{
    const QChar c = E[p];
    if (c.isHighSurrogate() && p + 1 < N && E[p + 1].isLowSurrogate()) {
        p += 2;
        return QChar::surrogateToUcs4(c, E[p - 1]);
    }
    if (c.isSurrogate())
        Fail("TRegExpr(comp): Invalid Character (a lone UTF-16 surrogate)", ERegExpr::InvalidCharacter, p + 1);
    ++p;
    return c.unicode();
}

void TExprTranslator::ParseOpen()
{
    if (p + 1 < N && E[p + 1] == u'?') {
        const QChar kind = p + 2 < N ? E[p + 2] : QChar();
        if (kind == u'#') {
            const qsizetype close = E.indexOf(u')', p + 3);
            if (close < 0)
                Fail("TRegExpr(comp): Unclosed (?#Comment", ERegExpr::UnclosedComment, N);
            p = int(close) + 1;
            return;
        }
        // Non-capturing constructs: they nest like groups but take no number.
        int opener = 0;
        if (kind == u':' || kind == u'=' || kind == u'!' || kind == u'>')
            opener = 3;
        else if (kind == u'<' && p + 3 < N && (E[p + 3] == u'=' || E[p + 3] == u'!'))
            opener = 4;
        if (opener == 0) {
            ParseSwitches();
            return;
        }
        const QString text = E.mid(p, opener);
        p += opener;
        FOpen.append({FFlags, -1});
        Emit(text);
        FCanQuantify = FAfterQuantifier = FAtStart = false;
        return;
    }
    if (FOut.GroupCount == MaxGroups)
        Fail("TRegExpr(comp): ParseReg Too Many ()", ERegExpr::TooManyGroups, p + 1);
    ++FOut.GroupCount;
    FOut.GroupSpans.append({p + 1, 0});
    const qsizetype slot = FLiteralSlots.indexOf(p + 1);
    ++p;
    FOpen.append({FFlags, int(FOut.GroupSpans.size()) - 1});
    Emit(QStringLiteral("("));
    if (slot >= 0) {
        // The literal matches as a whole or not at all, as the characters it stands for would.
        ++FSlotsMet;
        if (FFlags.i || FFlags.x || p >= N || E[p] != u')')
            FOut.SlotsExact = false;
        Emit(QStringLiteral("(?>(?C%1).*?(?C%2))").arg(2 * slot + 1).arg(2 * slot + 2));
    }
    FCanQuantify = FAfterQuantifier = FAtStart = false;
}

void TExprTranslator::ParseClose()
{
    if (FOpen.isEmpty())
        Fail("TRegExpr(comp): ParseReg Unmatched ()", ERegExpr::UnexpectedClose, p + 1);
    ++p;
    const TOpenGroup closed = FOpen.takeLast();
    FFlags = closed.saved;
    if (closed.group >= 0)
        FOut.GroupSpans[closed.group].Length = p - FOut.GroupSpans[closed.group].Start + 1;
    EmitAtom(QStringLiteral(")"));
}

void TExprTranslator::ParseSwitches()
{
    // The switches last to the end of the enclosing group, as PCRE2 scopes its own (?i).
    TFlags flags = FFlags;
    bool on = true;
    bool namesI = false;
    int q = p + 2;
    for (; q < N && E[q] != u')'; ++q) {
        char16_t c = E[q].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        switch (c) {
        case u'-':
            on = false;
            break;
        case u'i':
            flags.i = on;
            namesI = true;
            break;
        case u'm':
            flags.m = on;
            break;
        case u's':
            flags.s = on;
            break;
        case u'g':
            flags.g = on;
            break;
        case u'r':
            flags.r = on;
            break;
        case u'x':
            flags.x = on;
            break;
        default:
            Fail("TRegExpr(comp): Unrecognized Modifier", ERegExpr::UnrecognizedModifier, q + 1);
        }
    }
    if (q >= N)
        Fail("TRegExpr(comp): ParseReg Unmatched ()", ERegExpr::UnclosedGroup, N);
    p = q + 1;
    FFlags = flags;
    // Only case folding is left to PCRE2; the other switches shape what this translator emits.
    if (namesI)
        Emit(flags.i ? QStringLiteral("(?i)") : QStringLiteral("(?-i)"));
    FCanQuantify = FAfterQuantifier = false;
}

char32_t TExprTranslator::ReadHex()
{
    // p stands after "\x".
    int value = 0;
    if (p < N && E[p] == u'{') {
        ++p;
        int digits = 0;
        for (; p < N && E[p] != u'}'; ++p, ++digits) {
            const int d = HexValue(E[p]);
            if (d < 0)
                Fail("TRegExpr(comp): Bad Hex Code", ERegExpr::BadHexCode, p + 1);
            value = value * 16 + d;
            if (value > 0xFF)
                Fail("TRegExpr(comp): Hex Code Is Too Big (at most \\x{FF})", ERegExpr::HexCodeTooBig, p + 1);
        }
        if (p >= N || digits == 0)
            Fail("TRegExpr(comp): Bad Hex Code", ERegExpr::BadHexCode, p >= N ? N : p + 1);
        ++p;
        return char32_t(value);
    }
    for (int k = 0; k < 2; ++k, ++p) {
        const int d = p < N ? HexValue(E[p]) : -1;
        if (d < 0)
            Fail("TRegExpr(comp): Bad Hex Code", ERegExpr::BadHexCode, p >= N ? N : p + 1);
        value = value * 16 + d;
    }
    return char32_t(value);
}

char32_t TExprTranslator::ByteChar(char32_t byte, int pos) const
{
    if (byte < 0x80 || FHighBytes.isEmpty())
        return byte;
    const QChar c = FHighBytes[int(byte) - 0x80];
    if (c.isNull())
        Fail("TRegExpr(comp): Bad Hex Code (that byte is no character of its own in the project's code page)",
             ERegExpr::BadHexCode, pos);
    return c.unicode();
}

char32_t TExprTranslator::ReadEscapedChar()
{
    // p stands after the backslash, which is not the last character.
    FLastByte = -1;
    if (E[p] == u'x') {
        const int at = p;
        ++p;
        FLastByte = int(ReadHex());
        return ByteChar(char32_t(FLastByte), at + 1);
    }
    switch (E[p].unicode()) {
    case u't':
        ++p;
        return U'\t';
    case u'n':
        ++p;
        return U'\n';
    case u'r':
        ++p;
        return U'\r';
    case u'f':
        ++p;
        return U'\f';
    case u'a':
        ++p;
        return 0x07;
    case u'e':
        ++p;
        return 0x1B;
    default:
        return ReadCodePoint(); // any other character stands for itself
    }
}

void TExprTranslator::ParseEscape()
{
    if (p + 1 >= N)
        Fail("TRegExpr(comp): Trailing \\", ERegExpr::TrailingBackslash, N);
    const QChar c = E[p + 1];
    switch (c.unicode()) {
    case u'd':
    case u'D':
    case u'w':
    case u'W':
        p += 2;
        EmitAtom(QLatin1Char('\\') + c);
        return;
    case u's':
        p += 2;
        EmitAtom(SpaceClass);
        return;
    case u'S':
        p += 2;
        EmitAtom(NonSpaceClass);
        return;
    case u'b':
    case u'B':
    case u'A':
    case u'Z':
        p += 2;
        Emit(c == u'Z' ? QStringLiteral("\\z") : QLatin1Char('\\') + c);
        FCanQuantify = FAfterQuantifier = FAtStart = false;
        return;
    default:
        break;
    }
    if (c >= u'1' && c <= u'9') {
        p += 2;
        const int group = c.unicode() - u'0';
        FMaxReference = qMax(FMaxReference, group);
        if (FKnownGroups >= 0 && group > FKnownGroups)
            EmitAtom(QStringLiteral("(?:(*FAIL))"));
        else
            EmitAtom(QStringLiteral("\\g{") + c + QLatin1Char('}'));
        return;
    }
    ++p;
    EmitLiteral(ReadEscapedChar());
}

bool TExprTranslator::ReadSetClass(QString &out)
{
    // Inside a set only \d, \w and \s are classes; every other escape is a character.
    if (E[p] != u'\\' || p + 1 >= N)
        return false;
    const QChar c = E[p + 1];
    if (c == u'd' || c == u'w')
        out += QLatin1Char('\\') + c;
    else if (c == u's')
        out += SpaceChars;
    else
        return false;
    p += 2;
    return true;
}

char32_t TExprTranslator::ReadSetChar()
{
    FLastByte = -1;
    if (E[p] != u'\\') {
        const char32_t c = ReadCodePoint();
        FLastByte = c < 0x80 ? int(c) : -1; // an ASCII character is the same byte in every code page
        return c;
    }
    if (++p >= N)
        Fail("TRegExpr(comp): Unmatched []", ERegExpr::UnclosedSet, N);
    return ReadEscapedChar();
}

void TExprTranslator::AppendRange(QString &out, char32_t first, char32_t last)
{
    if (FFlags.r) {
        // Russian ranges: the alphabets with the yo letters that lie outside their blocks.
        if (first == CyrLowerFirst && last == CyrLowerLast) {
            out += SetChar(first) + u'-' + SetChar(last) + SetChar(CyrLowerYo);
            return;
        }
        if (first == CyrUpperFirst && last == CyrUpperLast) {
            out += SetChar(first) + u'-' + SetChar(last) + SetChar(CyrUpperYo);
            return;
        }
        if (first == CyrLowerFirst && last == CyrUpperLast) {
            out += SetChar(CyrUpperFirst) + u'-' + SetChar(CyrLowerLast) + SetChar(CyrUpperYo) + SetChar(CyrLowerYo);
            return;
        }
    }
    if (first > last)
        Fail("TRegExpr(comp): Invalid [] Range", ERegExpr::InvalidRange, p);
    out += SetChar(first) + u'-' + SetChar(last);
}

void TExprTranslator::AppendByteRange(QString &out, int first, int last)
{
    // A range of bytes is the characters those bytes read as; where they run on without a gap
    // it is their range, so the Russian ranges rule sees it as it sees the letters themselves.
    if (first > last)
        Fail("TRegExpr(comp): Invalid [] Range", ERegExpr::InvalidRange, p);
    // 0 for a byte that is no character of its own.
    const auto charOf = [this](int b) { return b < 0x80 ? char32_t(b) : char32_t(FHighBytes[b - 0x80].unicode()); };
    bool contiguous = charOf(first) != 0;
    for (int b = first; b < last && contiguous; ++b)
        contiguous = charOf(b + 1) == charOf(b) + 1;
    if (contiguous) {
        AppendRange(out, charOf(first), charOf(last));
        return;
    }
    for (int b = first; b <= last; ++b) {
        if (charOf(b) != 0 || b == 0)
            out += SetChar(charOf(b));
    }
}

void TExprTranslator::ParseSet()
{
    ++p;
    QString out = QStringLiteral("[");
    if (p < N && E[p] == u'^') {
        out += u'^';
        ++p;
    }
    // A "]" right after "[" or "[^" is a member, not the end.
    for (bool first = true;; first = false) {
        if (p >= N)
            Fail("TRegExpr(comp): Unmatched []", ERegExpr::UnclosedSet, N);
        if (E[p] == u']' && !first) {
            ++p;
            break;
        }
        if (ReadSetClass(out))
            continue;
        const char32_t c = ReadSetChar();
        const bool range = p + 1 < N && E[p] == u'-' && E[p + 1] != u']'
                           && !(E[p + 1] == u'\\' && p + 2 < N
                                && (E[p + 2] == u'd' || E[p + 2] == u'w' || E[p + 2] == u's'));
        if (!range) {
            out += SetChar(c);
            continue;
        }
        ++p;
        const int firstByte = FLastByte;
        const char32_t last = ReadSetChar();
        if (!FHighBytes.isEmpty() && firstByte >= 0 && FLastByte >= 0x80)
            AppendByteRange(out, firstByte, FLastByte);
        else
            AppendRange(out, c, last);
    }
    out += u']';
    EmitAtom(out);
}

int TExprTranslator::ReadBraceNumber()
{
    const int from = p;
    int value = 0;
    for (; p < N && E[p] >= u'0' && E[p] <= u'9'; ++p)
        value = qMin(value * 10 + (E[p].unicode() - u'0'), MaxBraces + 1);
    if (p == from)
        return -1;
    if (value > MaxBraces)
        Fail("TRegExpr(comp): {} Argument Too Big (at most 65535)", ERegExpr::BracesArgumentTooBig, p);
    return value;
}

void TExprTranslator::ParseQuantifier()
{
    if (!FCanQuantify) {
        if (FAfterQuantifier)
            Fail("TRegExpr(comp): Nested *?+", ERegExpr::NestedQuantifier, p + 1);
        Fail("TRegExpr(comp): ?+* Follows Nothing", ERegExpr::QuantifierFollowsNothing, p + 1);
    }
    QString q(E[p++]);
    if (q == u'{') {
        const int min = ReadBraceNumber();
        int max = min;
        if (min >= 0 && p < N && E[p] == u',') {
            ++p;
            max = ReadBraceNumber();
        }
        if (min < 0 || p >= N || E[p] != u'}')
            Fail("TRegExpr(comp): Incorrect {} Braces", ERegExpr::IncorrectBraces, p >= N ? N : p + 1);
        if (max >= 0 && min > max)
            Fail("TRegExpr(comp): {} Min Greater Than Max", ERegExpr::BracesMinGreaterThanMax, p + 1);
        ++p;
        q += QString::number(min);
        if (max != min)
            q += u',' + (max >= 0 ? QString::number(max) : QString());
        q += u'}';
    }
    bool lazy = !FFlags.g; // with g off every quantifier is lazy, a trailing "?" changes nothing
    if (p < N && E[p] == u'?') {
        lazy = true;
        ++p;
    }
    if (lazy)
        q += u'?';
    Emit(q);
    FCanQuantify = false;
    FAfterQuantifier = true;
}

} // namespace lexifold
