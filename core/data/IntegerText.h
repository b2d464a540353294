#pragma once

#include <QString>

namespace lexifold {

/// True when the text is a decimal integer in the signed 32-bit range (leading blanks allowed,
/// nothing after the digits). Every id put into a statement text passes this test first.
bool IsIntegerText(const QString &text);

} // namespace lexifold
