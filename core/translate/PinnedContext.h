#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lexifold {

/// How far before its pinned literal group a phrase pattern can start a match, read from the
/// pattern text: at most MaxLength characters before it, or past fewer than Limit + 1 copies of
/// a character. A translation run uses it to search only near the literal's occurrences.
struct TPinnedContext {
    struct TCharLimit {
        QChar Char;
        int Limit; // the most copies of Char the context can hold
    };
    bool Bounded = false; ///< false: the context can be anything, search the whole text
    int MaxLength = -1;   ///< -1: no length bound (then CharLimits bound it)
    QList<TCharLimit> CharLimits;
};

/// The context before the group whose "(" stands at the 1-based position groupStart. Patterns
/// with anchors, "(?" constructs or an ill-formed quantifier are reported as unbounded.
TPinnedContext AnalyzePinnedContext(const QString &pattern, int groupStart);

/// The context of the pinned group (the first of slotStarts) that every phrase's pattern built from
/// the slot pattern (BuildSlotPattern) has, whatever literals stand in the slots; none where a
/// literal's own characters may stand before the pinned group (a repeated group holding a slot).
std::optional<TPinnedContext> AnalyzeSlotContext(const QString &slotPattern, const QList<int> &slotStarts);

} // namespace lexifold
