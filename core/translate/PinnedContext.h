#pragma once

#include <QList>
#include <QString>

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

} // namespace lexifold
