/*
 * Rewrites an expression as PCRE2 text in one walk from left to right. Run picks a Parse method by
 * the current character; these use FReader for the finer syntax and append their output through
 * Emit or EmitAtom, which keep Pattern and SourcePos equally long. FCanQuantify, FAfterQuantifier
 * and FAtStart describe what came just before and decide whether a quantifier or a leading "^" is
 * accepted. The switches in FFlags are saved on FOpen when a group opens and restored when it
 * closes. Translate makes a second walk when a reference names a group that was never opened.
 */
#include "regex/ExprTranslator.h"

#include "CoreText.h"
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
// PCRE2's \S leaves out VT, which is no space here, so VT is added back.
const QString NonSpaceClass = QStringLiteral("[\\S\\x0b]");
// Multi-line anchors: line separators are CR, LF and CR LF, never between the CR and LF of a pair.
const QString LineStart = QStringLiteral("(?:\\A|(?<=\\n)|(?<=\\r)(?!\\n))");
// In "a\r\nb" this matches before the CR and at the very end, but not before the LF; LineStart
// matches at 0 and after the LF.
const QString LineEnd = QStringLiteral("(?:\\z|(?=\\r)|(?<!\\r)(?=\\n))");

} // namespace

TTranslation TExprTranslator::Translate(const QString &expression, const QString &highBytes,
                                        const QList<int> &literalSlots)
{
    // A reference may stand before its group, so the first walk takes every reference as existing
    // and only records the highest number.
    TExprTranslator first(expression, -1, highBytes, literalSlots);
    first.Run();
    // "\2(a)(b)" is done after one walk, since 2 groups cover reference 2. "(a)\2" has one group
    // only, so it is translated again with that count known.
    if (first.FMaxReference <= first.FOut.GroupCount)
        return first.FOut;
    // A reference to a group that does not exist must compile and never match.
    TExprTranslator second(expression, first.FOut.GroupCount, highBytes, literalSlots);
    second.Run();
    return second.FOut;
}

// The arguments are kept as references, which holds because a translator is created only inside
// Translate and does not outlive the call.
TExprTranslator::TExprTranslator(const QString &expression, int knownGroups, const QString &highBytes,
                                 const QList<int> &literalSlots)
    : E(expression), N(int(expression.size())), FKnownGroups(knownGroups), FHighBytes(highBytes),
      FLiteralSlots(literalSlots), FReader(expression, highBytes)
{
    // Most characters become one to six code units.
    FOut.Pattern.reserve(4 * N);
    FOut.SourcePos.reserve(4 * N);
}

void TExprTranslator::Fail(const char *text, int code, int pos) const
{
    throw ERegExpr::Syntax(TCoreText::tr(text), code, pos);
}

void TExprTranslator::Emit(QStringView text)
{
    FOut.Pattern += text;
    // p counts the characters read so far, so callers move p past a construct before emitting its
    // text. For "a\d" both units of "\d" are recorded with 3.
    FOut.SourcePos.insert(FOut.SourcePos.size(), text.size(), p);
}

// For output that a quantifier may follow. Callers of plain Emit set the three state flags
// themselves.
void TExprTranslator::EmitAtom(QStringView text)
{
    Emit(text);
    FCanQuantify = true;
    FAfterQuantifier = false;
    FAtStart = false;
}

// ASCII letters and digits go out as they are, other ASCII as a hex escape so that PCRE2 cannot
// read it as syntax, and the rest as its UTF-16 units.
void TExprTranslator::EmitLiteral(char32_t c)
{
    // Phrase literals are translated once per phrase: no string is made for a character.
    if (IsAsciiAlnum(c)) {
        const char16_t unit = char16_t(c);
        EmitAtom(QStringView(&unit, 1));
    } else if (c < 0x80) {
        // As SetChar writes it: \x{hex digits}, no leading zero.
        static constexpr char16_t digits[] = u"0123456789abcdef";
        // Six units are enough for two hex digits: "." (2E) becomes "\x{2e}", and LF (0A) becomes
        // "\x{a}".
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
        // Skipping leaves the state flags alone, so with x on "a *" still repeats the "a". A "#"
        // comment stops before its line break, which is then skipped here as a blank.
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
            // Only a "|" outside every group gives the whole expression another branch.
            if (FOpen.isEmpty())
                FTopAlternation = true;
            Emit(QStringLiteral("|"));
            FCanQuantify = FAfterQuantifier = FAtStart = false;
            break;
        case u'^':
            ++p;
            // Switches and comments leave FAtStart as it was, so the caret in "(?i)^a" still
            // counts as leading.
            if (FAtStart && FOpen.isEmpty())
                FLeadingCaret = true;
            Emit(FFlags.m ? LineStart : QStringLiteral("\\A"));
            FCanQuantify = FAfterQuantifier = FAtStart = false;
            break;
        case u'$':
            ++p;
            // PCRE2's own "$" would also match before a final line break, hence \z.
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
            EmitLiteral(FReader.ReadCodePoint(p));
        }
    }
    if (!FOpen.isEmpty())
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): ParseReg Unmatched ()"), ERegExpr::UnclosedGroup, N);
    // This can be settled only at the end: "^a|b" starts with a caret, but its second branch is
    // not bound by it.
    FOut.Anchored = FLeadingCaret && !FTopAlternation;
    // A slot position where no capturing group opened leaves the two counts unequal.
    if (FSlotsMet != FLiteralSlots.size())
        FOut.SlotsExact = false;
}

void TExprTranslator::ParseOpen()
{
    if (p + 1 < N && E[p + 1] == u'?') {
        // For "(?" at the very end kind is a null character, so control reaches ParseSwitches,
        // which reports the unclosed group.
        const QChar kind = p + 2 < N ? E[p + 2] : QChar();
        if (kind == u'#') {
            // The comment ends at the first ")", with no nesting or escapes. The state flags stay
            // untouched, so "a(?#note)*" repeats the "a".
            const qsizetype close = E.indexOf(u')', p + 3);
            if (close < 0)
                Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Unclosed (?#Comment"), ERegExpr::UnclosedComment,
                     N);
            p = int(close) + 1;
            return;
        }
        // Non-capturing constructs: they nest like groups but take no number.
        int opener = 0;
        if (kind == u':' || kind == u'=' || kind == u'!' || kind == u'>')
            opener = 3;
        else if (kind == u'<' && p + 3 < N && (E[p + 3] == u'=' || E[p + 3] == u'!'))
            opener = 4;
        // Anything not recognized above is read as switches, so an unknown construct such as "(?P"
        // fails there as an unrecognized modifier.
        if (opener == 0) {
            ParseSwitches();
            return;
        }
        const QString text = E.mid(p, opener);
        p += opener;
        // These are pushed too, so that their ")" finds a partner and the switches are restored;
        // -1 tells ParseClose that there is no span to finish.
        FOpen.append({FFlags, -1});
        Emit(text);
        FCanQuantify = FAfterQuantifier = FAtStart = false;
        return;
    }
    if (FOut.GroupCount == MaxGroups)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): ParseReg Too Many ()"), ERegExpr::TooManyGroups, p + 1);
    ++FOut.GroupCount;
    // Taken before p moves, so Start is the 1-based place of the "(". The length stays 0 until
    // ParseClose fills it in.
    FOut.GroupSpans.append({p + 1, 0});
    const qsizetype slot = FLiteralSlots.indexOf(p + 1);
    ++p;
    FOpen.append({FFlags, int(FOut.GroupSpans.size()) - 1});
    Emit(QStringLiteral("("));
    if (slot >= 0) {
        // The literal matches as a whole or not at all, as the characters it stands for would.
        ++FSlotsMet;
        // p now stands after the "(", so a slot counts as exact only when ")" follows at once and
        // neither i nor x is on.
        if (FFlags.i || FFlags.x || p >= N || E[p] != u')')
            FOut.SlotsExact = false;
        // Slot 0 gets callouts 1 and 2, slot 1 gets 3 and 4.
        Emit(QStringLiteral("(?>(?C%1).*?(?C%2))").arg(2 * slot + 1).arg(2 * slot + 2));
    }
    FCanQuantify = FAfterQuantifier = FAtStart = false;
}

void TExprTranslator::ParseClose()
{
    if (FOpen.isEmpty())
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): ParseReg Unmatched ()"), ERegExpr::UnexpectedClose, p + 1);
    ++p;
    const TOpenGroup closed = FOpen.takeLast();
    // Switches set inside the group end with it: in "(a(?i)b)c" the "c" is matched by the case
    // rule from before the "(".
    FFlags = closed.saved;
    // p is already past the ")". For "x(ab)" Start is 2 and p is 5, so the length is 5 - 2 + 1 =
    // 4.
    if (closed.group >= 0)
        FOut.GroupSpans[closed.group].Length = p - FOut.GroupSpans[closed.group].Start + 1;
    EmitAtom(QStringLiteral(")"));
}

void TExprTranslator::ParseSwitches()
{
    // The switches last to the end of the enclosing group, as PCRE2 scopes its own (?i).
    TFlags flags = FFlags;
    // A "-" holds for all letters after it: "(?i-ms)" turns i on and m and s off. Letters are
    // accepted in either case.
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
            Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Unrecognized Modifier"),
                 ERegExpr::UnrecognizedModifier, q + 1);
        }
    }
    if (q >= N)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): ParseReg Unmatched ()"), ERegExpr::UnclosedGroup, N);
    p = q + 1;
    // Taken over only once the ")" is found.
    FFlags = flags;
    // Only case folding is left to PCRE2; the other switches shape what this translator emits.
    if (namesI)
        Emit(flags.i ? QStringLiteral("(?i)") : QStringLiteral("(?-i)"));
    // A quantifier right after switches has nothing to repeat, so "a(?i)*" is an error. FAtStart
    // is left alone so that a following "^" can still be the leading one.
    FCanQuantify = FAfterQuantifier = false;
}

void TExprTranslator::ParseEscape()
{
    const TExprEscape escape = FReader.ReadEscape(p);
    const QChar c = escape.Letter;
    switch (escape.Kind) {
    case TExprEscape::TKind::Class:
        if (c == u's')
            EmitAtom(SpaceClass);
        else if (c == u'S')
            EmitAtom(NonSpaceClass);
        else
            EmitAtom(QLatin1Char('\\') + c);
        return;
    case TExprEscape::TKind::Assertion:
        // \Z means the very end here, while PCRE2's \Z also matches before a final line break.
        Emit(c == u'Z' ? QStringLiteral("\\z") : QLatin1Char('\\') + c);
        FCanQuantify = FAfterQuantifier = FAtStart = false;
        return;
    case TExprEscape::TKind::Reference:
        FMaxReference = qMax(FMaxReference, escape.Group);
        // FKnownGroups is -1 in the first walk, so the failing form appears only in the second.
        // Its group lets a quantifier follow: "\5*" can still match nothing. The braces of \g keep
        // a digit after the reference apart, so "\12" becomes "\g{1}2".
        if (FKnownGroups >= 0 && escape.Group > FKnownGroups)
            EmitAtom(QStringLiteral("(?:(*FAIL))"));
        else
            EmitAtom(QStringLiteral("\\g{") + QString::number(escape.Group) + QLatin1Char('}'));
        return;
    case TExprEscape::TKind::Char:
        EmitLiteral(escape.Char.Code);
        return;
    }
}

void TExprTranslator::AppendRange(QString &out, char32_t first, char32_t last)
{
    // Only a range over the whole alphabet is extended; 0430 to 043F is written below as a plain
    // range, without yo.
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
        // By code this range runs backwards, from 0430 to 042F, so it must be caught before the
        // order check below. It is written as 0410 to 044F, which covers both alphabets in one
        // run.
        if (first == CyrLowerFirst && last == CyrUpperLast) {
            out += SetChar(CyrUpperFirst) + u'-' + SetChar(CyrLowerLast) + SetChar(CyrUpperYo) + SetChar(CyrLowerYo);
            return;
        }
    }
    if (first > last)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Invalid [] Range"), ERegExpr::InvalidRange, p);
    out += SetChar(first) + u'-' + SetChar(last);
}

// Needs a byte table, as charOf indexes it from 80 on; ParseSet calls this only when there is one.
// ReadHex keeps bytes at FF or below, so the index is at most 127.
void TExprTranslator::AppendByteRange(QString &out, int first, int last)
{
    // A range of bytes is the characters those bytes read as; where they run on without a gap
    // it is their range, so the Russian ranges rule sees it as it sees the letters themselves.
    if (first > last)
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Invalid [] Range"), ERegExpr::InvalidRange, p);
    // 0 for a byte that is no character of its own.
    const auto charOf = [this](int b) { return b < 0x80 ? char32_t(b) : char32_t(FHighBytes[b - 0x80].unicode()); };
    bool contiguous = charOf(first) != 0;
    // In windows-1251 the bytes E0 to FF read as 0430 to 044F without a gap, so AppendRange gets
    // the whole lower-case alphabet and, with r on, adds yo.
    for (int b = first; b < last && contiguous; ++b)
        contiguous = charOf(b + 1) == charOf(b) + 1;
    if (contiguous) {
        AppendRange(out, charOf(first), charOf(last));
        return;
    }
    // With gaps, each character is added singly and bytes without one are left out. A range from
    // byte 0 also comes here, because charOf gives 0 for it; the test for b == 0 keeps that real
    // U+0000.
    for (int b = first; b <= last; ++b) {
        if (charOf(b) != 0 || b == 0)
            out += SetChar(charOf(b));
    }
}

void TExprTranslator::ParseSet()
{
    // The set is collected first and emitted as one atom, so all its units are recorded with the
    // position after the "]".
    QString out = QStringLiteral("[");
    if (FReader.OpenSet(p))
        out += u'^';
    TExprSetMember member;
    for (bool first = true; FReader.ReadSetMember(p, first, member); first = false) {
        switch (member.Kind) {
        case TExprSetMember::TKind::Class:
            // The bare list is used for \s because the text is already inside brackets.
            out += member.Class == u's' ? SpaceChars : QLatin1Char('\\') + member.Class;
            break;
        case TExprSetMember::TKind::Char:
            // Written in hex so that a member such as "^", "-" or "]" cannot act as set syntax in
            // PCRE2.
            out += SetChar(member.First.Code);
            break;
        case TExprSetMember::TKind::Range:
            // "a-\xFF" goes by bytes, as "a" is byte 61. An end typed as a non-ASCII character has
            // Byte -1, and such a range goes by code points.
            if (!FHighBytes.isEmpty() && member.First.Byte >= 0 && member.Last.Byte >= 0x80)
                AppendByteRange(out, member.First.Byte, member.Last.Byte);
            else
                AppendRange(out, member.First.Code, member.Last.Code);
            break;
        }
    }
    out += u']';
    EmitAtom(out);
}

void TExprTranslator::ParseQuantifier()
{
    // Both "*a" and "a**" stop here; FAfterQuantifier only selects which error is reported.
    if (!FCanQuantify) {
        if (FAfterQuantifier)
            Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): Nested *?+"), ERegExpr::NestedQuantifier, p + 1);
        Fail(QT_TRANSLATE_NOOP("TCoreText", "TRegExpr(comp): ?+* Follows Nothing"), ERegExpr::QuantifierFollowsNothing,
             p + 1);
    }
    const TExprQuantifier read = FReader.ReadQuantifier(p);
    QString q(read.Symbol);
    if (read.Symbol == u'{') {
        // The braces are rebuilt from the numbers: "{2,2}" becomes "{2}", and "{2,}" keeps its
        // open end.
        q += QString::number(read.Min);
        if (read.Max != read.Min)
            q += u',' + (read.Max >= 0 ? QString::number(read.Max) : QString());
        q += u'}';
    }
    // With g off every quantifier is lazy, a trailing "?" changes nothing.
    if (!FFlags.g || read.Lazy)
        q += u'?';
    Emit(q);
    // A quantifier uses up its atom. Otherwise "a++" would reach PCRE2 as a possessive quantifier
    // instead of being refused as nested.
    FCanQuantify = false;
    FAfterQuantifier = true;
}

} // namespace lexifold
