#pragma once

#include "data/PhraseState.h"

#include <QList>

namespace lexifold {

class TWindowState;

/// "Mark reviewed" and set-state: gives each of the phrase list's rows (0-based) the state and
/// posts it, in one transaction, the grids held until the end; the last row stays current.
/// Returns the number of phrases whose state changed.
int SetPhraseStates(TWindowState &state, const QList<int> &rows, TPhraseState phraseState);

} // namespace lexifold
