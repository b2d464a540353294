#pragma once

#include <QByteArrayView>

namespace lexifold {

/// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
/// U+10FFFF, no cut sequence at the end. Only such files are read as UTF-8.
bool IsValidUtf8(QByteArrayView bytes);

} // namespace lexifold
