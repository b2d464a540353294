#pragma once

#include "memory/CandidatePlan.h"
#include "memory/WordIndex.h"

#include <functional>

namespace lexifold {

class TDM;

// The fuzzy memory's queries of the store: every statement that finds candidates or loads
// the memory is here. On a SQLite file the word index's lists are read on the file's own
// handle; on a server the statements it words its own way are asked of its dialect
// (MemoryCount, MemoryMatch in data/SqlDialect.h).

/// Rows of the memory index (a phrase's id, or minus an imported unit's id) of the target
/// language ("" any) that reach the plan's minimum score, at most `count`, best first.
QList<qint64> IndexedCandidates(TDM &dm, const TCandidatePlan &plan, const QString &language, qsizetype count);

/// The memory of one target language ("" all of it) as a word index, keyed as the memory
/// index is; `loaded`, where given, is told the rows read so far every 10,000 rows and at the end.
TWordIndex LoadWordIndex(TDM &dm, const QString &language, const std::function<void(qint64 rows)> &loaded = {});

} // namespace lexifold
