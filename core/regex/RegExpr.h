#pragma once

#include "regex/ERegExpr.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>

namespace lexifold {

/// The 0-based index of the character after the one at index: two code units further for a
/// surrogate pair, so that a search never starts between its halves.
inline int NextCharIndex(QStringView text, int index)
{
    return index + 1 < text.size() && text[index].isHighSurrogate() && text[index + 1].isLowSurrogate() ? index + 2
                                                                                                        : index + 1;
}

/// The expression engine: the workbench's expression language over PCRE2 (16-bit, UTF, JIT).
/// Positions are 1-based QString indexes. Not thread-safe: one owner searches at a time.
class TRegExpr {
public:
    static constexpr int MaxSubExpr = 14;

    /// What a search limited to a range of start positions found.
    enum class TRangeResult { Found, NotFound, NeedsMore };

    TRegExpr();
    ~TRegExpr();
    TRegExpr(const TRegExpr &) = delete;
    TRegExpr &operator=(const TRegExpr &) = delete;

    /// Compiled at the next search; the same text keeps the compiled form; empty = no expression.
    void SetExpression(const QString &text);
    /// An expression whose empty groups "()" at the 1-based positions literalSlots stand for
    /// literals given with SetSlotLiterals: each matches exactly its literal's characters, as
    /// the literal written into the group would where SlotsExact holds. One compiled form then
    /// serves every literal.
    void SetExpression(const QString &text, const QList<int> &literalSlots);
    /// Compiles the expression; false when a literal slot would not match as its characters
    /// written there would (an "i" or "x" switch is in effect).
    bool SlotsExact();
    /// The literals of the slots, in the order of literalSlots, for the searches that follow.
    void SetSlotLiterals(const QStringList &literals);
    /// The expression last set.
    QString Expression() const;
    /// What \xNN from 80 on stands for (see CodePageHighBytes); empty: U+00NN. A change
    /// discards the compiled form.
    void SetHighBytes(const QString &table);

    /// Takes a new input and searches it from position 1.
    bool Exec(const QString &input);
    /// Searches on right after the last match, one character further after an empty one.
    bool ExecNext();
    /// Searches the current input from a 1-based position.
    bool ExecPos(int pos = 1);

    /// Takes a new input, a piece of a longer text, and searches it for a match that starts
    /// between the 1-based positions from and lastStart. With moreFollows, a match that could
    /// run on past the piece's end gives NeedsMore: search a longer piece.
    TRangeResult ExecRange(const QString &input, int from, int lastStart, bool moreFollows);

    /// Takes a new input and forgets the last match.
    void SetInputString(const QString &input);
    /// The current input, whole (searches stop at its first NUL).
    QString InputString() const;

    /// 1-based start of a group of the last match; -1 when it did not take part or nothing matched.
    int MatchPos(int group = 0) const;
    /// Length of a group of the last match; -1 likewise.
    int MatchLen(int group = 0) const;
    /// Text of a group of the last match; empty likewise.
    QString Match(int group = 0) const;
    /// Highest group that took part (0: only the whole match); -1 when nothing matched.
    int SubExprMatchCount() const;

private:
    struct TCompiled;
    struct TMatchSetup;
    enum class TState { NoSearch, Found, NotFound };

    const TCompiled &Compiled();
    void UseCallouts();
    bool Search(int from);
    bool TakeMatch(int rc, const TCompiled &c);

    QString FExpression;
    QString FHighBytes;
    QList<int> FLiteralSlots;

public:
    /// What the callouts of the literal slots read.
    struct TSlotLiterals {
        QStringList Literals;
        QList<qsizetype> Starts; // where each slot's literal began in the attempt under way
    };

private:
    TSlotLiterals FSlots;
    std::unique_ptr<TCompiled> FCompiled;
    std::unique_ptr<TMatchSetup> FMatchSetup;
    QString FInput;
    int FInputEnd = 0; // index of the first NUL, or the length
    TState FState = TState::NoSearch;
    int FSubExprCount = -1;
    std::array<int, 2 * (MaxSubExpr + 1)> FSpans{}; // 0-based start, end; -1 when unset
};

} // namespace lexifold
