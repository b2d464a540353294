// "does not fit": the translation, put in place of the phrase, is not read back there.

#include "checks/Check.h"

#include "CoreText.h"

namespace lexifold {

namespace {

class TFitCheck : public TCheck {
public:
    QString Name() const override { return QStringLiteral("does not fit"); }
    QString Problem(const TCheckedPhrase &phrase) const override
    {
        if (phrase.Fits.value_or(true))
            return QString();
        return TCoreText::tr("the file would not read back the translation as its phrase");
    }
};

} // namespace

std::unique_ptr<TCheck> MakeFitCheck()
{
    return std::make_unique<TFitCheck>();
}

} // namespace lexifold
