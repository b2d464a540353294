#pragma once

#include "regex/ExprReader.h"

#include <QList>
#include <QString>

namespace lexifold {

/// The PCRE2 form of one expression and what the search rule needs to know about it.
struct TTranslation {
    QString Pattern;
    /// Per code unit of Pattern: characters of the expression read when it was emitted.
    QList<int> SourcePos;
    int GroupCount = 0;
    /// A leading "^" with no top-level "|": the position after the last character is tried too.
    bool Anchored = false;
    /// Per group, in number order: where it stands in the expression, 1-based position of its
    /// "(" and the length up to its ")" inclusive.
    struct TGroupSpan {
        int Start = 0;
        int Length = 0;
    };
    QList<TGroupSpan> GroupSpans;
    /// Every literal slot (see Translate) opens a group where characters match only
    /// themselves: no "i" or "x" switch is in effect there.
    bool SlotsExact = true;
};

/// Reads the expression language and writes an equivalent PCRE2 pattern (16-bit, UTF mode,
/// compiled with PCRE2_DOTALL and nothing else that changes meaning).
class TExprTranslator {
public:
    /// Translates the expression; throws ERegExpr with the position in the expression.
    /// highBytes (see CodePageHighBytes), when not empty, gives what \xNN stands for from 80 on.
    /// literalSlots: 1-based positions of the "(" of empty groups "()" that stand for a literal
    /// given only at the search: each becomes callouts 2k+1 and 2k+2 around ".*?" in an atomic
    /// group (k: the slot's index), which the engine answers from its slot literals.
    static TTranslation Translate(const QString &expression, const QString &highBytes = QString(),
                                  const QList<int> &literalSlots = {});

    static constexpr int MaxGroups = 14;

private:
    struct TFlags {
        bool i = false, m = false, s = true, g = true, r = true, x = false;
    };
    struct TOpenGroup {
        TFlags saved;
        int group = -1; // index into GroupSpans; -1 for a construct that takes no number
    };

    TExprTranslator(const QString &expression, int knownGroups, const QString &highBytes,
                    const QList<int> &literalSlots);
    void Run();
    void ParseOpen();
    void ParseClose();
    void ParseSwitches();
    void ParseSet();
    void ParseEscape();
    void ParseQuantifier();
    void AppendRange(QString &out, char32_t first, char32_t last);
    void AppendByteRange(QString &out, int first, int last);
    void Emit(QStringView text);
    void EmitLiteral(char32_t c);
    void EmitAtom(QStringView text);
    [[noreturn]] void Fail(const char *text, int code, int pos) const;

    const QString &E;
    const int N;
    const int FKnownGroups; // -1: not yet known, every reference is taken as existing
    const QString &FHighBytes;
    const QList<int> &FLiteralSlots;
    int FSlotsMet = 0;
    const TExprReader FReader;
    int p = 0;
    TFlags FFlags;
    QList<TOpenGroup> FOpen;
    TTranslation FOut;
    int FMaxReference = 0;
    bool FCanQuantify = false;
    bool FAfterQuantifier = false;
    bool FAtStart = true;
    bool FLeadingCaret = false;
    bool FTopAlternation = false;
};

} // namespace lexifold
