// "untranslated": a blank translation, or one equal to a source that holds letters, unless the
// phrase's state says it is meant so.

#include "checks/Check.h"

#include "CoreText.h"
#include "translate/StoredTranslations.h"

namespace lexifold {

namespace {

// Letters other than a printf conversion's ("%d", "%1$s"): "%d / %d" has nothing to translate.
bool HasWords(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLetter() && (i == 0 || (text[i - 1] != u'%' && text[i - 1] != u'$')))
            return true;
    }
    return false;
}

class TUntranslatedCheck : public TCheck {
public:
    QString Name() const override { return QStringLiteral("untranslated"); }
    QString Problem(const TCheckedPhrase &phrase) const override
    {
        if (phrase.MeantAsIs)
            return QString();
        if (IsBlankText(phrase.Translation))
            return IsBlankText(phrase.Source) ? QString() : TCoreText::tr("no translation");
        if (HasWords(phrase.Source) && phrase.Translation == phrase.Source)
            return TCoreText::tr("the translation is the source text");
        return QString();
    }
};

} // namespace

std::unique_ptr<TCheck> MakeUntranslatedCheck()
{
    return std::make_unique<TUntranslatedCheck>();
}

} // namespace lexifold
