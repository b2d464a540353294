/*
 * Merges the keys' rowid lists through a min-heap that holds at most one entry per list, counts
 * the lists each rowid stands in, and sorts the rows that reach the needed count. The count relies
 * on ascending lists without repeats, as a rowid listed twice under one key would count as two
 * keys.
 */
#include "memory/KeyRows.h"

#include <queue>
#include <algorithm>
#include <cmath>

namespace lexifold {

QList<qint64> RowsHoldingKeys(const std::vector<std::vector<qint64>> &rowsPerKey, int needed)
{
    // A key held by fewer rows tells more of a row (as an inverse document frequency).
    double listed = 1;
    for (const std::vector<qint64> &rows : rowsPerKey)
        listed += double(rows.size());
    std::vector<double> rarity;
    // An empty list is taken as one row, which avoids dividing by zero. With lists of 1 and 8
    // rows, listed is 10 and the weights are ln 10 = 2.3 and ln 1.25 = 0.22.
    for (const std::vector<qint64> &rows : rowsPerKey)
        rarity.push_back(std::log(listed / double(std::max<size_t>(rows.size(), 1))));

    struct Held {
        qint64 rowid;
        int keys;
        double rarity;
    };
    std::vector<Held> held;
    // The lists merged in rowid order: each row's keys come together.
    using Head = std::pair<qint64, size_t>; // rowid, list
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    std::vector<size_t> next(rowsPerKey.size(), 0);
    for (size_t list = 0; list < rowsPerKey.size(); ++list) {
        if (!rowsPerKey[list].empty())
            heads.push({rowsPerKey[list][0], list});
    }
    while (!heads.empty()) {
        const qint64 rowid = heads.top().first;
        Held row{rowid, 0, 0};
        while (!heads.empty() && heads.top().first == rowid) {
            const size_t list = heads.top().second;
            heads.pop();
            ++row.keys;
            row.rarity += rarity[list];
            if (++next[list] < rowsPerKey[list].size())
                heads.push({rowsPerKey[list][next[list]], list});
        }
        if (row.keys >= needed)
            held.push_back(row);
    }
    // The merge yields rows by ascending rowid, and a stable sort keeps that order among full
    // ties.
    std::stable_sort(held.begin(), held.end(), [](const Held &a, const Held &b) {
        return a.keys != b.keys ? a.keys > b.keys : a.rarity > b.rarity;
    });
    QList<qint64> rowids;
    rowids.reserve(qsizetype(held.size()));
    for (const Held &row : held)
        rowids << row.rowid;
    return rowids;
}

} // namespace lexifold
