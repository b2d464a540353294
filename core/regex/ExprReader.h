#pragma once

#include <QString>

namespace lexifold {

/// One character an escape or a set member stands for.
struct TExprChar {
    char32_t Code = 0;
    /// The byte it was written as: the value of \xNN, or an ASCII character written as itself
    /// in a set; -1 otherwise. A range of bytes reads by the code page, not by Code.
    int Byte = -1;
};

/// An escape outside a set: a backslash and what follows it.
struct TExprEscape {
    enum class TKind { Char, Class, Assertion, Reference };
    TKind Kind = TKind::Char;
    QChar Letter;  ///< Class: d D w W s S; Assertion: b B A Z
    int Group = 0; ///< Reference: 1 to 9
    TExprChar Char;
};

/// One member of a set.
struct TExprSetMember {
    enum class TKind { Char, Range, Class };
    TKind Kind = TKind::Char;
    QChar Class; ///< d w s: inside a set every other escaped letter is a character
    TExprChar First;
    TExprChar Last; ///< Range only
};

/// A quantifier: *, +, ?, {n}, {n,} or {n,m}, and whether a "?" made it lazy.
struct TExprQuantifier {
    QChar Symbol; ///< *, +, ? or {
    int Min = 0;
    int Max = -1; ///< -1: no upper bound
    bool Lazy = false;
};

/// Reads the escapes, sets and quantifiers of the expression language, for every reader of
/// expressions that must understand them alike (the translator into PCRE2, the analysis of a
/// phrase pattern's context). Each call starts at the 0-based position p and leaves p after
/// what it read. Errors are ERegExpr with a 1-based position.
class TExprReader {
public:
    /// highBytes (see CodePageHighBytes), when not empty, gives what \xNN stands for from 80 on.
    explicit TExprReader(const QString &expression, const QString &highBytes = QString());

    /// The character at p; a surrogate pair is one character, a lone surrogate an error.
    char32_t ReadCodePoint(int &p) const;
    /// p at a backslash outside a set.
    TExprEscape ReadEscape(int &p) const;
    /// p at "[": reads it and a following "^"; true when the set is negated.
    bool OpenSet(int &p) const;
    /// The next member of a set (first: right after OpenSet, where "]" is a member). False when
    /// p stood at the closing "]", which is then read.
    bool ReadSetMember(int &p, bool first, TExprSetMember &member) const;
    /// p at *, +, ? or {.
    TExprQuantifier ReadQuantifier(int &p) const;

    static constexpr int MaxBraces = 65535; // PCRE2's largest repeat count

private:
    TExprChar ReadEscapedChar(int &p) const;
    TExprChar ReadSetChar(int &p) const;
    char32_t ReadHex(int &p) const;
    char32_t ByteChar(char32_t byte, int pos) const;
    int ReadBraceNumber(int &p) const;
    bool IsSetClassAt(int p) const;

    const QString &E;
    const int N;
    const QString FHighBytes;
};

} // namespace lexifold
