#pragma once

#include <QList>

#include <vector>

namespace lexifold {

/// The rows that hold at least `needed` of a phrase's search keys, given the rows that hold
/// each key (each list ascending): those that hold the most keys first, of those the ones that
/// hold the rarer keys, then the older rows.
QList<qint64> RowsHoldingKeys(const std::vector<std::vector<qint64>> &rowsPerKey, int needed);

} // namespace lexifold
