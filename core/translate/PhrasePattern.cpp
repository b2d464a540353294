/*
 * Turns a search expression into the pattern for one phrase by cutting out capture group 1, group
 * 2 or both and putting a group with a literal there. Each builder takes the group positions from
 * GroupsOf and splices through PinGroup, which inserts literals as given, so they must already
 * have gone through EscapePhrase. BuildSlotPattern runs the same path with empty literals to get
 * one form for all phrases. The group positions are cached per thread, for the last expression
 * only.
 */
#include "translate/PhrasePattern.h"

#include "CoreText.h"
#include "Error.h"
#include "workbench/SubExprMap.h"

namespace lexifold {

namespace {

bool IsMetacharacter(char16_t c)
{
    switch (c) {
    case u'$':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u'-':
    case u'.':
    case u'?':
    case u'[':
    case u'\\':
    case u']':
    case u'^':
    case u'{':
    case u'|':
    case u'}':
        return true;
    default:
        return false;
    }
}

// A run builds one pattern per phrase from the same expression: its groups are read once.
const TSubExprMap &GroupsOf(const QString &expression)
{
    // The flag covers an empty expression on the first call: it equals the initial last, so the
    // map would otherwise be returned without being built.
    thread_local QString last;
    thread_local TSubExprMap map;
    thread_local bool known = false;
    if (!known || expression != last) {
        map.clear();
        BuildSubExprMap(expression, map);
        last = expression;
        known = true;
    }
    return map;
}

// The expression with the group of the entry replaced by a group holding the literal. A group
// that never closed stands at position 0 with no length: the literal goes in front.
QString PinGroup(const QString &expression, const TSubExprEntry &entry, const QString &literal)
{
    // Start is 1-based and Length counts both parentheses: for "a(b)c" with Start 2, Length 3 and
    // literal "x", at is 1, "a" and "c" are kept and the result is "a(x)c".
    const qsizetype at = qMax(entry.Start - 1, 0);
    QString result;
    result.reserve(expression.size() - entry.Length + literal.size() + 2);
    result.append(QStringView(expression).first(at)).append(u'(').append(literal).append(u')');
    return result.append(QStringView(expression).sliced(at + entry.Length));
}

bool Overlap(const TSubExprEntry &a, const TSubExprEntry &b)
{
    // Half-open ranges: groups that only touch do not overlap, while a nested one does, and
    // replacing the outer would remove the inner.
    return a.Start < b.Start + b.Length && b.Start < a.Start + a.Length;
}

// With "Use token", whether group 2 is pinned to the phrase as well.
bool PinsBoth(const TSubExprMap &map, bool useToken)
{
    return useToken && map.size() > 2 && map[1].Start > 0 && map[2].Start > 0 && !Overlap(map[1], map[2]);
}

QString PinOneGroup(const QString &expression, const TSubExprMap &map, const QString &tokenLiteral,
                    const QString &phraseLiteral, bool useToken)
{
    if (map.size() <= 1)
        return expression;
    const int index = useToken ? 1 : 2;
    // Only reachable with useToken cleared, as a map of two or more entries has index 1.
    if (index >= map.size())
        throw Error(TCoreText::tr("The expression has no group 2 for the phrase: with \"Use token\" cleared, "
                                  "group 1 must capture the token and group 2 the phrase."));
    return PinGroup(expression, map[index], useToken ? tokenLiteral : phraseLiteral);
}

} // namespace

QString EscapePhrase(const QString &text)
{
    // Sized for the worst case, every character escaped, then cut to what was written: "a.b" gets
    // 6 and uses 4.
    QString result(text.size() * 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (const QChar c : text) {
        if (IsMetacharacter(c.unicode()))
            *out++ = u'\\';
        *out++ = c.unicode();
    }
    result.truncate(out - reinterpret_cast<const char16_t *>(result.constData()));
    return result;
}

QString BuildPhrasePattern(const QString &expression, const QString &tokenLiteral, const QString &phraseLiteral,
                           bool useToken)
{
    return PinOneGroup(expression, GroupsOf(expression), tokenLiteral, phraseLiteral, useToken);
}

TPhrasePattern BuildTranslationPattern(const QString &expression, const QString &tokenLiteral,
                                       const QString &phraseLiteral, bool useToken)
{
    const TSubExprMap &map = GroupsOf(expression);
    if (map.size() <= 1)
        return {expression, 0};
    const bool both = PinsBoth(map, useToken);
    if (!both) {
        const QString pattern = PinOneGroup(expression, map, tokenLiteral, phraseLiteral, useToken);
        // PinOneGroup has already thrown if group 2 is absent, so this index exists. Text before
        // the group is untouched, so its Start still holds.
        return {pattern, map[useToken ? 1 : 2].Start};
    }
    const TSubExprEntry &token = map[1];
    const TSubExprEntry &phrase = map[2];
    // The later group first, so that the earlier one's position still holds.
    if (phrase.Start > token.Start)
        return {PinGroup(PinGroup(expression, phrase, phraseLiteral), token, tokenLiteral), token.Start};
    // The phrase group stands first here, so replacing it moves the token group: a 5-character
    // literal plus two parentheses in place of a 4-character group shifts it by 3.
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
    const TSubExprMap map = GroupsOf(expression);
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
    // Emptying both groups moves the second, so positions are read again from the new pattern:
    // "(\w+)=(.+)" becomes "()=()", with slots 1 and 4.
    TSubExprMap pinned;
    BuildSubExprMap(slot.Pattern, pinned);
    slot.Slots = {pinned[1].Start, pinned[2].Start};
    slot.TokenSlot = slot.PhraseSlot = true;
    slot.Context = AnalyzeSlotContext(slot.Pattern, slot.Slots);
    return slot;
}

} // namespace lexifold
