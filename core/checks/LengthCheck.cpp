// "length": a translation more than three times as long as its source, or less than a third,
// for sources of ten characters or more.

#include "checks/Check.h"

#include "CoreText.h"
#include "translate/StoredTranslations.h"

namespace lexifold {

namespace {

class TLengthCheck : public TCheck {
public:
    QString Name() const override { return QStringLiteral("length"); }
    QString Problem(const TCheckedPhrase &phrase) const override
    {
        const qsizetype source = phrase.Source.size();
        const qsizetype translation = phrase.Translation.size();
        if (source < 10 || IsBlankText(phrase.Translation))
            return QString();
        if (translation > 3 * source || 3 * translation < source)
            return TCoreText::tr("%1 characters for a source of %2").arg(translation).arg(source);
        return QString();
    }
};

} // namespace

std::unique_ptr<TCheck> MakeLengthCheck()
{
    return std::make_unique<TLengthCheck>();
}

} // namespace lexifold
