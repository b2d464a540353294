#pragma once

#include <QList>
#include <QString>

namespace lexifold {

/// One match of an expression: group 1's text, the token, and group 2's text, the phrase. Kept
/// apart, since either may hold any character ("=" included).
struct TPhrasePair {
    QString Token;
    QString Phrase;
    bool operator==(const TPhrasePair &) const = default;
};

/// The pairs an expression finds in a text, in match order, one per match. Duplicates are kept.
using TPhrasePairList = QList<TPhrasePair>;

} // namespace lexifold
