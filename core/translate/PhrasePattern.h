#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "translate/PinnedContext.h"

#include <optional>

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

/// The pattern of a translation run for every phrase at once: BuildTranslationPattern with an
/// empty group "()" where each literal goes. Slots are the 1-based positions of those groups'
/// "(", in group order; the token's literal goes into the first where TokenSlot holds, the
/// phrase's into the next where PhraseSlot holds (see TRegExpr::SetExpression with slots).
/// No slots when the expression has no group to pin.
struct TSlotPattern {
    QString Pattern;
    QList<int> Slots;
    bool TokenSlot = false;
    bool PhraseSlot = false;
    /// The pinned context every phrase's pattern has (AnalyzeSlotContext), when it is the same
    /// for all of them.
    std::optional<TPinnedContext> Context;

    /// The literals of one phrase in the order of Slots.
    QStringList Literals(const QString &token, const QString &phrase) const;
};
TSlotPattern BuildSlotPattern(const QString &expression, bool useToken);

} // namespace lexifold
