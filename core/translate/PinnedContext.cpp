/*
 * Reads a phrase pattern by recursive descent and works out the most text that can stand before
 * its pinned group: a length in UTF-16 code units and, for each delimiter in a fixed table, the
 * largest number of copies. The parser goes down from alternation to sequence, item and atom, and
 * each level combines the figures of the one below, so no text is searched. The figures are upper
 * bounds: one that is too small would make a search near the literal miss matches. What can't be
 * bounded is thrown as TUnsupported, which Analyze turns into an unbounded context.
 */
#include "translate/PinnedContext.h"

#include "regex/ERegExpr.h"
#include "regex/ExprReader.h"

#include <array>
#include <climits>

namespace lexifold {

namespace {

// Characters that commonly delimit entries of a script: a count bound on one of them keeps
// the search near the literal even when the context's length is unbounded.
constexpr std::array<char16_t, 16> kDelimiters = {u'\n', u'\r', u'\'', u'"', u';', u'=', u',', u':',
                                                  u'[',  u']',  u'(',  u')', u'{', u'}', u'<', u'>'};
// Stands for "no upper bound". Add and Mul test for it before they calculate, so it never enters
// real arithmetic.
constexpr int kInf = INT_MAX;
constexpr int kChars = int(kDelimiters.size());

int Add(int a, int b)
{
    return a == kInf || b == kInf ? kInf : a + b;
}
// Zero wins over kInf. In [^"]* the quote counts 0 per round, and 0 times any number of rounds is
// still 0, so the quote stays usable as a limit. Testing for kInf first would lose that.
int Mul(int a, int times)
{
    return a == 0 || times == 0 ? 0 : (a == kInf || times == kInf ? kInf : a * times);
}

// The most that one piece of a pattern can match. Each figure is a bound on its own, so they need
// not all come from the same match.
struct TStats {
    int Length = 0;
    std::array<int, kChars> Count{};
    bool FromSlot = false; // a literal slot's characters may count in these figures
    void Append(const TStats &o)
    {
        FromSlot = FromSlot || o.FromSlot;
        Length = Add(Length, o.Length);
        for (int i = 0; i < kChars; ++i)
            Count[i] = Add(Count[i], o.Count[i]);
    }
    // For alternatives: either may match, so each figure takes the larger one. The alternatives ab
    // and ; give length 2 and one semicolon, though no single match has both.
    void Widen(const TStats &o)
    {
        FromSlot = FromSlot || o.FromSlot;
        Length = qMax(Length, o.Length);
        for (int i = 0; i < kChars; ++i)
            Count[i] = qMax(Count[i], o.Count[i]);
    }
    TStats Times(int n) const
    {
        TStats r;
        // Zero rounds add no characters, so the slot mark goes too. Otherwise a pinned group under
        // {1,1} would be marked by earlier rounds that can't occur.
        r.FromSlot = FromSlot && n != 0;
        r.Length = Mul(Length, n);
        for (int i = 0; i < kChars; ++i)
            r.Count[i] = Mul(Count[i], n);
        return r;
    }
};

// Prefix means something only when HasPinned is set. It is kept apart from Full because text after
// the pinned group counts in Full alone.
struct TNode {
    TStats Full;
    bool HasPinned = false;
    TStats Prefix; // what can stand before the pinned group inside this node
};

struct TUnsupported {};

using TCharSet = std::array<bool, kChars>; // which delimiters one character can be

bool IsWord(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// All methods share the read position i, which the reader moves past what it reads. The pattern
// and the slot list are held by reference, so both must outlive the parser.
class TParser {
public:
    TParser(const QString &p, int pinnedIndex, const QList<int> &slotGroups = {})
        : P(p), N(int(p.size())), FPinned(pinnedIndex), FSlotGroups(slotGroups), FReader(p)
    {}

    TNode Run()
    {
        TNode n = Alternation();
        // Sequence also stops at a closing bracket, so a stray one at the top level leaves i short
        // of the end.
        if (i != N)
            throw TUnsupported{};
        return n;
    }

private:
    const QString &P;
    const int N;
    const int FPinned;             // 0-based index of the pinned "("
    const QList<int> &FSlotGroups; // 0-based indexes of the "(" of groups whose literal varies
    // Without the code page: a byte from 80 on is no delimiter in any of them.
    const TExprReader FReader;
    int i = 0;

    TNode Alternation()
    {
        TNode result = Sequence();
        while (i < N && P[i] == u'|') {
            ++i;
            const TNode next = Sequence();
            // Another alternative could match without the literal.
            if (result.HasPinned || next.HasPinned)
                throw TUnsupported{};
            result.Full.Widen(next.Full);
            if (next.HasPinned) {
                result.HasPinned = true;
                result.Prefix = next.Prefix;
            }
        }
        return result;
    }

    TNode Sequence()
    {
        TNode result;
        while (i < N && P[i] != u'|' && P[i] != u')') {
            const TNode item = Item();
            if (item.HasPinned) {
                result.HasPinned = true;
                // All that came before this item, then what stands before the pinned group inside
                // it. For a;(x)b this gives length 2 and one semicolon; the b reaches Full only.
                result.Prefix = result.Full;
                result.Prefix.Append(item.Prefix);
            }
            result.Full.Append(item.Full);
        }
        return result;
    }

    TNode Item()
    {
        TNode atom = Atom();
        int min = 1;
        int max = 1;
        if (!Quantifier(min, max))
            return atom;
        // A literal that may be left out does not mark where the matches are.
        if (atom.HasPinned && min == 0)
            throw TUnsupported{};
        TNode result;
        result.Full = atom.Full.Times(max);
        if (atom.HasPinned) {
            // Earlier rounds of the repetition stand before the pinned group too.
            result.HasPinned = true;
            // Up to max - 1 whole rounds can come before the last one. In (a(x)){1,3} a round is 2
            // long, so Prefix becomes 2 * 2 + 1 = 5.
            result.Prefix = atom.Full.Times(max == kInf ? kInf : max - 1);
            result.Prefix.Append(atom.Prefix);
        }
        return result;
    }

    bool Quantifier(int &min, int &max)
    {
        if (i >= N || (P[i] != u'*' && P[i] != u'+' && P[i] != u'?' && P[i] != u'{'))
            return false;
        const TExprQuantifier q = FReader.ReadQuantifier(i);
        min = q.Min;
        // The reader gives a negative Max when the repetition has no upper limit.
        max = q.Max < 0 ? kInf : q.Max;
        return true;
    }

    // One character counts 1 for each delimiter it could be, so a class that holds several of them
    // raises all their counts.
    static TNode CharAtom(const TCharSet &set, int length)
    {
        TNode n;
        n.Full.Length = length;
        for (int k = 0; k < kChars; ++k)
            n.Full.Count[k] = set[k] ? 1 : 0;
        return n;
    }

    static TCharSet Only(char32_t c)
    {
        TCharSet s{};
        for (int k = 0; k < kChars; ++k)
            s[k] = kDelimiters[k] == c;
        return s;
    }

    static TCharSet Where(bool (*pred)(char16_t), bool negate)
    {
        TCharSet s{};
        for (int k = 0; k < kChars; ++k)
            s[k] = pred(kDelimiters[k]) != negate;
        return s;
    }

    TNode Atom()
    {
        const QChar c = P[i];
        switch (c.unicode()) {
        case u'(': {
            if (i + 1 < N && P[i + 1] == u'?')
                throw TUnsupported{};
            // Both tests must come before i moves on, since FPinned and FSlotGroups hold the index
            // of the bracket itself.
            const bool pinned = i == FPinned;
            const bool slot = FSlotGroups.contains(i);
            ++i;
            TNode inner = Alternation();
            if (i >= N || P[i] != u')')
                throw TUnsupported{};
            ++i;
            inner.Full.FromSlot = inner.Full.FromSlot || slot;
            if (pinned) {
                inner.HasPinned = true;
                // Nothing inside the group stands before it. The slot mark on Full stays, because
                // a repetition puts whole earlier rounds, literal included, into Prefix.
                inner.Prefix = TStats{};
            }
            return inner;
        }
        case u'^':
        case u'$':
        case u'*':
        case u'+':
        case u'?':
        case u'{':
            throw TUnsupported{};
        case u'.':
            ++i;
            // Length 2, because the one character may be a surrogate pair. Sets are counted the
            // same way.
            return CharAtom(Where([](char16_t) { return true; }, false), 2);
        case u'[':
            return CharAtom(Set(), 2);
        case u'\\':
            return Escape();
        default:
            return Literal(FReader.ReadCodePoint(i));
        }
    }

    static TNode Literal(char32_t c) { return CharAtom(Only(c), c > 0xFFFF ? 2 : 1); }

    // Letters other than d and w are taken as the space class, and upper case inverts the class:
    // \S can be each delimiter of the table but the line feed and the carriage return.
    static TCharSet ClassSet(QChar letter)
    {
        const char16_t lower = letter.toLower().unicode();
        bool (*member)(char16_t) = lower == u'd' ? IsDigit : lower == u'w' ? IsWord : IsSpace;
        return Where(member, letter.isUpper());
    }

    TNode Escape()
    {
        const TExprEscape escape = FReader.ReadEscape(i);
        switch (escape.Kind) {
        case TExprEscape::TKind::Class:
            // A digit is no delimiter; the others may stand for a surrogate pair.
            return CharAtom(ClassSet(escape.Letter), escape.Letter.isUpper() ? 2 : 1);
        case TExprEscape::TKind::Assertion:
            if (escape.Letter == u'A' || escape.Letter == u'Z')
                throw TUnsupported{};
            // The remaining assertions take no characters, so they add nothing to the figures.
            return TNode{};
        case TExprEscape::TKind::Reference: { // a back-reference can be anything
            TNode n;
            n.Full.Length = kInf;
            n.Full.Count.fill(kInf);
            return n;
        }
        case TExprEscape::TKind::Char:
            break;
        }
        return Literal(escape.Char.Code);
    }

    TCharSet Set()
    {
        const bool negate = FReader.OpenSet(i);
        TCharSet in{};
        TExprSetMember member;
        for (bool first = true; FReader.ReadSetMember(i, first, member); first = false) {
            const TCharSet s = member.Kind == TExprSetMember::TKind::Class ? ClassSet(member.Class) : TCharSet{};
            const char32_t low = member.First.Code;
            // A single character is treated as a range from itself to itself. For a class these
            // bounds mean nothing, hence the test of the kind below.
            const char32_t high = member.Kind == TExprSetMember::TKind::Range ? member.Last.Code : low;
            for (int k = 0; k < kChars; ++k)
                in[k] = in[k] || s[k]
                        || (member.Kind != TExprSetMember::TKind::Class && kDelimiters[k] >= low
                            && kDelimiters[k] <= high);
        }
        if (negate) {
            for (bool &b : in)
                b = !b;
        }
        return in;
    }
};

} // namespace

namespace {

// The context, and whether a literal slot's characters may count in it.
TPinnedContext Analyze(const QString &pattern, int groupStart, const QList<int> &slotGroups, bool &fromSlot)
{
    TPinnedContext context;
    // groupStart must point at an opening bracket; otherwise the default context, which is
    // unbounded, goes back.
    if (groupStart < 1 || groupStart > pattern.size() || pattern[groupStart - 1] != u'(')
        return context;
    try {
        const TNode root = TParser(pattern, groupStart - 1, slotGroups).Run();
        if (!root.HasPinned)
            return context;
        fromSlot = root.Prefix.FromSlot;
        if (root.Prefix.Length != kInf)
            context.MaxLength = root.Prefix.Length;
        // For (\w+)="(x)" with groupStart 8 the length is unbounded, but the equals sign and the
        // quote get limit 1 and the other delimiters 0. After the sort those with 0 come first,
        // equal ones in table order.
        for (int k = 0; k < kChars; ++k) {
            if (root.Prefix.Count[k] != kInf)
                context.CharLimits.append({QChar(kDelimiters[k]), root.Prefix.Count[k]});
        }
        // The fewest copies first: those bound the context most tightly.
        std::stable_sort(context.CharLimits.begin(), context.CharLimits.end(),
                         [](const auto &a, const auto &b) { return a.Limit < b.Limit; });
        context.Bounded = context.MaxLength >= 0 || !context.CharLimits.isEmpty();
    } catch (const TUnsupported &) {
        return TPinnedContext{};
    } catch (const ERegExpr &) { // the engine refuses the pattern too
        return TPinnedContext{};
    }
    return context;
}

} // namespace

TPinnedContext AnalyzePinnedContext(const QString &pattern, int groupStart)
{
    bool fromSlot = false;
    return Analyze(pattern, groupStart, {}, fromSlot);
}

// An empty result differs from a context that is not Bounded: the first means the figures depend
// on the literals or there are no slots, the second that the pattern itself gives no bound or is
// refused by the parser.
std::optional<TPinnedContext> AnalyzeSlotContext(const QString &slotPattern, const QList<int> &slotStarts)
{
    if (slotStarts.isEmpty())
        return std::nullopt;
    QList<int> slotGroups;
    for (const int start : slotStarts)
        slotGroups << start - 1;
    bool fromSlot = false;
    TPinnedContext context = Analyze(slotPattern, slotStarts.first(), slotGroups, fromSlot);
    // The figures were counted with the text that stands in the slots now. Another literal could
    // be longer or hold more delimiters, so they would not hold for each phrase.
    if (fromSlot)
        return std::nullopt;
    return context;
}

} // namespace lexifold
