#pragma once

#include <QString>
#include <QStringList>

namespace lexifold {

/// The pairs an expression finds in a text, in match order: one item per match, group 1's
/// text, "=", group 2's text. Duplicates are kept.
using TPhrasePairList = QStringList;

/// The token of an item: the part before its first "=".
inline QString PairName(const QString &item)
{
    const qsizetype eq = item.indexOf(u'=');
    return eq < 0 ? item : item.left(eq);
}

/// The phrase of an item: the part after its first "=" (a token holding "=" gives the rest
/// of itself to the phrase).
inline QString PairValue(const QString &item)
{
    const qsizetype eq = item.indexOf(u'=');
    return eq < 0 ? QString() : item.mid(eq + 1);
}

} // namespace lexifold
