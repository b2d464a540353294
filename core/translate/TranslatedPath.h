#pragma once

#include <QString>

namespace lexifold {

/// Where the translation of a file row (its folder and name) is saved: the destination folder
/// followed by the file's path relative to the source folder (its name when it lies outside),
/// with the word replacement applied to that relative path (subfolders and file name, never the
/// destination folder), letter case ignored, when both words are given. Raises an Error for an
/// empty destination folder, a path leading outside it by name or through a link already in it,
/// and a path that is the source file itself.
QString TranslatedFilePath(const QString &filePath, const QString &fileName, const QString &srcPath,
                           const QString &dstPath, const QString &replaceWord, const QString &forWord);

} // namespace lexifold
