#pragma once

#include <QString>

namespace lexifold {

class TDM;

/// Removes the obsolete phrases (no longer in their files) of a project, or of one of its files
/// when a file id is given; returns how many were removed.
int PurgeObsoletePhrases(TDM &dm, const QString &projectId, const QString &fileId = {});

} // namespace lexifold
