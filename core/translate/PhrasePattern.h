#pragma once

#include <QString>

namespace lexifold {

/// The text with a backslash before each of the engine's 15 metacharacters, so that the engine
/// matches it character for character.
QString EscapePhrase(const QString &text);

/// The expression with group 1 (useToken) or group 2 replaced by a group holding the given,
/// already escaped literal; unchanged when the expression has no group. Raises an Error when
/// the group to replace does not exist.
QString BuildPhrasePattern(const QString &expression, const QString &tokenLiteral, const QString &phraseLiteral,
                           bool useToken);

/// The pattern a translation run replaces one phrase by, and where its pinned group stands.
struct TPhrasePattern {
    QString Pattern;
    int PinnedStart = 0; ///< 1-based position of the "(" of the group holding the searched literal; 0 for none
};

/// The pattern of a translation run: as BuildPhrasePattern, except that with useToken group 2
/// is pinned to the phrase literal as well, so that an occurrence is replaced only by the phrase
/// whose token and source text it carries (a token stored twice keeps each of its texts). Where
/// groups 1 and 2 overlap, only group 1 is pinned. PinnedStart is group 1's with useToken.
TPhrasePattern BuildTranslationPattern(const QString &expression, const QString &tokenLiteral,
                                       const QString &phraseLiteral, bool useToken);

} // namespace lexifold
