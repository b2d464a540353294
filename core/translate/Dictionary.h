#pragma once

#include <QString>
#include <optional>

namespace lexifold {

class TWindowState;

// The dictionary commands work on the phrase list (the current file's phrases) and post each
// change through it, so the phrase writers store it. Each runs in one transaction that is
// committed also when an error ends it; every error leaves FBusy clear, the phrase list's
// controls enabled and the dictionary closed.

/// "Auto translate": gives each phrase the first stored translation, in id order and of any
/// project, whose source text equals its own (letter case ignored) and is not blank; returns
/// the number of translations changed.
int Autotranslate1Click(TWindowState &state);

/// "Fill the gaps": gives each phrase without translation its own source text; returns the
/// number of translations changed.
int Fillthegaps1Click(TWindowState &state);
} // namespace lexifold
