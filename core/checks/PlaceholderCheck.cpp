// "placeholders": printf conversions (%s, %d, %1$s, %%), {0} and {name}, :name, %name% and $1
// missing, added or changed in the translation. Numbered and named ones may change places; the
// plain printf conversions must keep their order, since they are filled in turn.

#include "checks/Check.h"

#include "CoreText.h"
#include "checks/MarkupDifference.h"
#include "translate/StoredTranslations.h"

namespace lexifold {

namespace {

// %name% comes first, so that its "%n" is not read as a printf conversion.
const QString kPattern = QStringLiteral(
    R"(%[A-Za-z_]\w+%)"
    R"(|%(?:\d+\$)?[-+#0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|q|j|z|t)?[diouxXeEfFgGaAcsp%])"
    R"(|\{\w+\})"
    R"(|(?<![\w:]):[A-Za-z_]\w*)"
    R"(|\$\d+)");

QString Whole(const QRegularExpressionMatch &match)
{
    return match.captured(0);
}

bool InTurn(const QString &item)
{
    return item.startsWith(u'%') && !item.endsWith(u'%') && !item.contains(u'$');
}

QStringList InTurnOnly(const QStringList &items)
{
    QStringList result;
    for (const QString &item : items) {
        if (InTurn(item))
            result << item;
    }
    return result;
}

class TPlaceholderCheck : public TCheck {
public:
    QString Name() const override { return QStringLiteral("placeholders"); }
    QString Problem(const TCheckedPhrase &phrase) const override
    {
        if (IsBlankText(phrase.Translation))
            return QString();
        static const TMarkupDifference markup(kPattern, QStringLiteral("%{:$"));
        const QStringList source = markup.Items(phrase.Source, Whole);
        const QStringList translation = markup.Items(phrase.Translation, Whole);
        const QString detail = TMarkupDifference::Detail(source, translation);
        if (!detail.isNull())
            return detail;
        const QStringList sourceInTurn = InTurnOnly(source);
        if (sourceInTurn != InTurnOnly(translation))
            return TCoreText::tr("%1 in another order").arg(sourceInTurn.join(QStringLiteral(" ")));
        return QString();
    }
};

} // namespace

std::unique_ptr<TCheck> MakePlaceholderCheck()
{
    return std::make_unique<TPlaceholderCheck>();
}

} // namespace lexifold
