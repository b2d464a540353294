#pragma once

#include <QString>

namespace lexifold {

/// What the engine's \xNN (NN 80 to FF) stands for in a project whose scripts are in a legacy
/// code page: the 128 characters that the bytes 80 to FF read as in it, as the project's files
/// are read (a byte that is no character on its own, such as a lead byte of Shift_JIS, is a
/// NUL here). Empty for no code page or UTF-8: then \xNN is U+00NN. An unknown name is an Error.
QString CodePageHighBytes(const QString &codePage);

} // namespace lexifold
