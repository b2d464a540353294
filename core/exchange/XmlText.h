#pragma once

#include <QString>

namespace lexifold {

/// The first character of `text` that XML 1.0 cannot carry, even as a reference; -1 when none.
qsizetype FirstNonXmlCharacter(const QString &text);

} // namespace lexifold
