#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace lexifold {

/// Writes the bytes to a temporary file beside the path, then renames it over the path, so a
/// failure never leaves a half-written file; missing parent folders are created first.
void SaveFileAtomically(const QString &path, const QByteArray &bytes);

/// The same, with the bytes written piece by piece by the writer; an error the writer raises
/// leaves the path as it was.
void SaveFileAtomically(const QString &path, const std::function<void(QIODevice &file)> &write);

/// True when the path, with "." and ".." resolved, lies strictly inside the folder. Purely by
/// name: symbolic links are not followed.
bool IsInsideFolder(const QString &path, const QString &folder);

} // namespace lexifold
