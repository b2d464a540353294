#pragma once

#include <QString>

namespace lexifold {

class TWindowState;

/// Selects the first match of the phrase's pattern in the source view and puts the
/// translation view's caret at the same offset; does nothing for an empty token or expression
/// or when nothing matches. Raises the pattern's and the engine's errors.
void LocatePhrase(TWindowState &state, const QString &token, const QString &phrase, bool useToken);

} // namespace lexifold
