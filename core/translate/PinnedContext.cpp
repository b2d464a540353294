#include "translate/PinnedContext.h"

#include <array>
#include <climits>

namespace lexifold {

namespace {

// Characters that commonly delimit entries of a script: a count bound on one of them keeps
// the search near the literal even when the context's length is unbounded.
constexpr std::array<char16_t, 16> kDelimiters = {u'\n', u'\r', u'\'', u'"', u';', u'=', u',', u':',
                                                  u'[',  u']',  u'(',  u')', u'{', u'}', u'<', u'>'};
constexpr int kInf = INT_MAX;
constexpr int kChars = int(kDelimiters.size());

int Add(int a, int b)
{
    return a == kInf || b == kInf ? kInf : a + b;
}
int Mul(int a, int times)
{
    return a == 0 || times == 0 ? 0 : (a == kInf || times == kInf ? kInf : a * times);
}

struct TStats {
    int Length = 0;
    std::array<int, kChars> Count{};
    void Append(const TStats &o)
    {
        Length = Add(Length, o.Length);
        for (int i = 0; i < kChars; ++i)
            Count[i] = Add(Count[i], o.Count[i]);
    }
    void Widen(const TStats &o)
    {
        Length = qMax(Length, o.Length);
        for (int i = 0; i < kChars; ++i)
            Count[i] = qMax(Count[i], o.Count[i]);
    }
    TStats Times(int n) const
    {
        TStats r;
        r.Length = Mul(Length, n);
        for (int i = 0; i < kChars; ++i)
            r.Count[i] = Mul(Count[i], n);
        return r;
    }
};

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
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

class TParser {
public:
    TParser(const QString &p, int pinnedIndex) : P(p), N(int(p.size())), FPinned(pinnedIndex) {}

    TNode Run()
    {
        TNode n = Alternation();
        if (i != N)
            throw TUnsupported{};
        return n;
    }

private:
    const QString &P;
    const int N;
    const int FPinned; // 0-based index of the pinned "("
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
            result.Prefix = atom.Full.Times(max == kInf ? kInf : max - 1);
            result.Prefix.Append(atom.Prefix);
        }
        return result;
    }

    bool Quantifier(int &min, int &max)
    {
        if (i >= N)
            return false;
        const QChar c = P[i];
        if (c == u'*' || c == u'+') {
            min = c == u'*' ? 0 : 1;
            max = kInf;
            ++i;
        } else if (c == u'?') {
            min = 0;
            max = 1;
            ++i;
        } else if (c == u'{') {
            int j = i + 1;
            const int first = Number(j);
            if (first < 0)
                throw TUnsupported{};
            min = max = first;
            if (j < N && P[j] == u',') {
                ++j;
                const int second = Number(j);
                max = second < 0 ? kInf : second;
            }
            if (j >= N || P[j] != u'}')
                throw TUnsupported{};
            i = j + 1;
        } else {
            return false;
        }
        if (i < N && P[i] == u'?')
            ++i;
        return true;
    }

    int Number(int &j)
    {
        int value = -1;
        while (j < N && P[j].isDigit() && P[j].unicode() < 0x80) {
            value = qMin(qMax(value, 0) * 10 + (P[j].unicode() - u'0'), 1 << 20);
            ++j;
        }
        return value;
    }

    static TNode CharAtom(const TCharSet &set, int length)
    {
        TNode n;
        n.Full.Length = length;
        for (int k = 0; k < kChars; ++k)
            n.Full.Count[k] = set[k] ? 1 : 0;
        return n;
    }

    static TCharSet Only(char16_t c)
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
            const bool pinned = i == FPinned;
            ++i;
            TNode inner = Alternation();
            if (i >= N || P[i] != u')')
                throw TUnsupported{};
            ++i;
            if (pinned) {
                inner.HasPinned = true;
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
            return CharAtom(Where([](char16_t) { return true; }, false), 2);
        case u'[':
            return CharAtom(Set(), 2);
        case u'\\':
            return Escape();
        default:
            ++i;
            if (c.isHighSurrogate())
                return CharAtom(TCharSet{}, 2);
            return CharAtom(Only(c.unicode()), 1);
        }
    }

    TNode Escape()
    {
        if (i + 1 >= N)
            throw TUnsupported{};
        const char16_t e = P[i + 1].unicode();
        i += 2;
        switch (e) {
        case u'd':
            return CharAtom(TCharSet{}, 1);
        case u'D':
            return CharAtom(Where([](char16_t c) { return c >= u'0' && c <= u'9'; }, true), 2);
        case u'w':
            return CharAtom(Where(IsWord, false), 1);
        case u'W':
            return CharAtom(Where(IsWord, true), 2);
        case u's':
            return CharAtom(Where(IsSpace, false), 1);
        case u'S':
            return CharAtom(Where(IsSpace, true), 2);
        case u'b':
        case u'B':
            return TNode{};
        case u'A':
        case u'Z':
            throw TUnsupported{};
        default:
            break;
        }
        if (e >= u'1' && e <= u'9') { // a back-reference can be anything
            TNode n;
            n.Full.Length = kInf;
            n.Full.Count.fill(kInf);
            return n;
        }
        i -= 2;
        const char16_t literal = EscapedChar();
        return CharAtom(Only(literal), literal >= 0xD800 && literal < 0xE000 ? 2 : 1);
    }

    // Reads a backslash and what it stands for as one character; i moves past it.
    char16_t EscapedChar()
    {
        const char16_t e = P[i + 1].unicode();
        i += 2;
        switch (e) {
        case u't':
            return u'\t';
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u'f':
            return u'\f';
        case u'a':
            return 7;
        case u'e':
            return 27;
        case u'x': {
            int value = 0;
            if (i < N && P[i] == u'{') {
                const qsizetype close = P.indexOf(u'}', i);
                if (close < 0)
                    throw TUnsupported{};
                value = P.mid(i + 1, close - i - 1).toInt(nullptr, 16);
                i = int(close) + 1;
            } else {
                value = P.mid(i, 2).toInt(nullptr, 16);
                i += 2;
            }
            return char16_t(value);
        }
        default:
            return e;
        }
    }

    TCharSet Set()
    {
        ++i; // "["
        bool negate = false;
        if (i < N && P[i] == u'^') {
            negate = true;
            ++i;
        }
        TCharSet in{};
        bool first = true;
        while (true) {
            if (i >= N)
                throw TUnsupported{};
            if (P[i] == u']' && !first)
                break;
            first = false;
            char16_t low;
            if (P[i] == u'\\') {
                if (i + 1 >= N)
                    throw TUnsupported{};
                const char16_t e = P[i + 1].unicode();
                bool (*cls)(char16_t) = nullptr;
                bool clsNegate = false;
                switch (e) {
                case u'd':
                case u'D':
                    cls = [](char16_t c) { return c >= u'0' && c <= u'9'; };
                    clsNegate = e == u'D';
                    break;
                case u'w':
                case u'W':
                    cls = IsWord;
                    clsNegate = e == u'W';
                    break;
                case u's':
                case u'S':
                    cls = IsSpace;
                    clsNegate = e == u'S';
                    break;
                default:
                    break;
                }
                if (cls) {
                    i += 2;
                    const TCharSet s = Where(cls, clsNegate);
                    for (int k = 0; k < kChars; ++k)
                        in[k] = in[k] || s[k];
                    continue;
                }
                low = EscapedChar();
            } else {
                low = P[i++].unicode();
            }
            char16_t high = low;
            if (i + 1 < N && P[i] == u'-' && P[i + 1] != u']') {
                ++i;
                if (P[i] == u'\\') {
                    if (i + 1 >= N)
                        throw TUnsupported{};
                    high = EscapedChar();
                } else {
                    high = P[i++].unicode();
                }
            }
            for (int k = 0; k < kChars; ++k)
                in[k] = in[k] || (kDelimiters[k] >= low && kDelimiters[k] <= high);
        }
        ++i; // "]"
        if (negate) {
            for (bool &b : in)
                b = !b;
        }
        return in;
    }
};

} // namespace

TPinnedContext AnalyzePinnedContext(const QString &pattern, int groupStart)
{
    TPinnedContext context;
    if (groupStart < 1 || groupStart > pattern.size() || pattern[groupStart - 1] != u'(')
        return context;
    try {
        const TNode root = TParser(pattern, groupStart - 1).Run();
        if (!root.HasPinned)
            return context;
        if (root.Prefix.Length != kInf)
            context.MaxLength = root.Prefix.Length;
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
    }
    return context;
}

} // namespace lexifold
