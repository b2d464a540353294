#include "translate/PhrasePattern.h"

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

QString BuildPhrasePattern(const QString &expression, const QString &tokenLiteral,
                           const QString &phraseLiteral, bool useToken)
{
    TSubExprMap map;
    BuildSubExprMap(expression, map);
    if (map.size() <= 1)
        return expression;
    const int index = useToken ? 1 : 2;
    if (index >= map.size())
        throw Error(QStringLiteral("The expression has no group 2 for the phrase: with \"Use token\" cleared, "
                                   "group 1 must capture the token and group 2 the phrase."));
    const TSubExprEntry &entry = map[index];
    QString result = expression;
    // A group that never closed stands at position 0 with no length: the literal goes in front.
    result.remove(qMax(entry.Start - 1, 0), entry.Length);
    result.insert(qMax(entry.Start - 1, 0), QLatin1Char('(') + (useToken ? tokenLiteral : phraseLiteral) + QLatin1Char(')'));
    return result;
}

} // namespace lexifold
