#pragma once

#include <QByteArray>

namespace lexifold {

// The temporary files a save run writes beside its destinations, and those that runs which
// were killed left behind. Paths are local 8-bit, as the system calls take them.

/// A name of its own beside the destination for the calling process: hidden, with a mark of
/// this host and the process's id, so that a later run can tell a dead run's file from a live
/// one's; `attempt` makes another name when one is taken.
QByteArray RunTemporaryName(const QByteArray &destination, int attempt);

/// Removes the regular files in the folder that a save run of this host wrote under such a
/// name and whose process no longer runs; any other file, and a live run's, stays.
void RemoveDeadRunsTemporaries(const QByteArray &folder);

} // namespace lexifold
