#pragma once

#include <QString>

namespace lexifold {

/// The text with a backslash before each of the engine's 15 metacharacters, so that the engine
/// matches it character for character.
QString EscapePhrase(const QString &text);

/// The expression with group 1 (useToken) or group 2 replaced by a group holding the given,
/// already escaped literal; unchanged when the expression has no group. Raises an Error when
/// the group to replace does not exist.
QString BuildPhrasePattern(const QString &expression, const QString &tokenLiteral,
                           const QString &phraseLiteral, bool useToken);

} // namespace lexifold
