#pragma once

#include <QByteArray>
#include <QString>

namespace lexifold {

/// Writes the bytes to a temporary file beside the path, then renames it over the path, so a
/// failure never leaves a half-written file; missing parent folders are created first.
void SaveFileAtomically(const QString &path, const QByteArray &bytes);

/// True when the path, with "." and ".." resolved, lies strictly inside the folder. Purely by
/// name: symbolic links are not followed.
bool IsInsideFolder(const QString &path, const QString &folder);

} // namespace lexifold
