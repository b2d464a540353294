#include "translate/PhrasePattern.h"

#include "CoreText.h"
#include "Error.h"
#include "workbench/SubExprMap.h"

namespace lexifold {

QString EscapePhrase(const QString &text)
{
    static const QString metacharacters = QStringLiteral("$()*+-.?[\\]^{|}");
    QString result;
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (metacharacters.contains(c))
            result += u'\\';
        result += c;
    }
    return result;
}

namespace {

// The expression with the group of the entry replaced by a group holding the literal. A group
// that never closed stands at position 0 with no length: the literal goes in front.
QString PinGroup(const QString &expression, const TSubExprEntry &entry, const QString &literal)
{
    QString result = expression;
    result.remove(qMax(entry.Start - 1, 0), entry.Length);
    result.insert(qMax(entry.Start - 1, 0), QLatin1Char('(') + literal + QLatin1Char(')'));
    return result;
}

bool Overlap(const TSubExprEntry &a, const TSubExprEntry &b)
{
    return a.Start < b.Start + b.Length && b.Start < a.Start + a.Length;
}

// With "Use token", whether group 2 is pinned to the phrase as well.
bool PinsBoth(const TSubExprMap &map, bool useToken)
{
    return useToken && map.size() > 2 && map[1].Start > 0 && map[2].Start > 0 && !Overlap(map[1], map[2]);
}

} // namespace

QString BuildPhrasePattern(const QString &expression, const QString &tokenLiteral, const QString &phraseLiteral,
                           bool useToken)
{
    TSubExprMap map;
    BuildSubExprMap(expression, map);
    if (map.size() <= 1)
        return expression;
    const int index = useToken ? 1 : 2;
    if (index >= map.size())
        throw Error(TCoreText::tr("The expression has no group 2 for the phrase: with \"Use token\" cleared, "
                                  "group 1 must capture the token and group 2 the phrase."));
    return PinGroup(expression, map[index], useToken ? tokenLiteral : phraseLiteral);
}

TPhrasePattern BuildTranslationPattern(const QString &expression, const QString &tokenLiteral,
                                       const QString &phraseLiteral, bool useToken)
{
    TSubExprMap map;
    BuildSubExprMap(expression, map);
    if (map.size() <= 1)
        return {expression, 0};
    const bool both = PinsBoth(map, useToken);
    if (!both) {
        const QString pattern = BuildPhrasePattern(expression, tokenLiteral, phraseLiteral, useToken);
        return {pattern, map[useToken ? 1 : 2].Start};
    }
    const TSubExprEntry &token = map[1];
    const TSubExprEntry &phrase = map[2];
    // The later group first, so that the earlier one's position still holds.
    if (phrase.Start > token.Start)
        return {PinGroup(PinGroup(expression, phrase, phraseLiteral), token, tokenLiteral), token.Start};
    const int shift = int(phraseLiteral.size()) + 2 - phrase.Length;
    return {PinGroup(PinGroup(expression, token, tokenLiteral), phrase, phraseLiteral), token.Start + shift};
}

QStringList TSlotPattern::Literals(const QString &token, const QString &phrase) const
{
    QStringList literals;
    if (TokenSlot)
        literals << token;
    if (PhraseSlot)
        literals << phrase;
    return literals;
}

TSlotPattern BuildSlotPattern(const QString &expression, bool useToken)
{
    TSubExprMap map;
    BuildSubExprMap(expression, map);
    if (map.size() <= 1)
        return {};
    TSlotPattern slot;
    const TPhrasePattern built = BuildTranslationPattern(expression, QString(), QString(), useToken);
    slot.Pattern = built.Pattern;
    if (!PinsBoth(map, useToken)) {
        slot.Slots = {built.PinnedStart};
        slot.TokenSlot = useToken;
        slot.PhraseSlot = !useToken;
        slot.Context = AnalyzeSlotContext(slot.Pattern, slot.Slots);
        return slot;
    }
    TSubExprMap pinned;
    BuildSubExprMap(slot.Pattern, pinned);
    slot.Slots = {pinned[1].Start, pinned[2].Start};
    slot.TokenSlot = slot.PhraseSlot = true;
    slot.Context = AnalyzeSlotContext(slot.Pattern, slot.Slots);
    return slot;
}

} // namespace lexifold
