#pragma once

#include <QString>

namespace lexifold {

/// A project's target language as a BCP 47 tag in its usual letter case ("de", "pt-BR",
/// "zh-Hant-TW", "sr-Latn"); an underscore is read as a hyphen ("pt_BR"), the empty text
/// stays empty (no language). Raises an Error naming the text when it is no tag.
QString CanonicalLanguageTag(const QString &text);

} // namespace lexifold
