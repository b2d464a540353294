// "tags": HTML or XML tags and entities of the translation that do not match the source's.
// Tags are compared by name and kind (opening, closing, empty); their attributes may be
// translated.

#include "checks/Check.h"
#include "checks/MarkupDifference.h"
#include "translate/StoredTranslations.h"

namespace lexifold {

namespace {

const QString kPattern = QStringLiteral(R"(<(/?)([A-Za-z][\w:.-]*)(?:\s[^<>]*?)?(/?)>)"
                                        R"(|&(?:[A-Za-z]\w*|#\d+|#[xX][0-9A-Fa-f]+);)");

QString Tag(const QRegularExpressionMatch &match)
{
    if (match.capturedLength(2) == 0)
        return match.captured(0); // an entity
    return u'<' + match.captured(1) + match.captured(2).toLower() + match.captured(3) + u'>';
}

class TTagCheck : public TCheck {
public:
    QString Name() const override { return QStringLiteral("tags"); }
    QString Problem(const TCheckedPhrase &phrase) const override
    {
        if (IsBlankText(phrase.Translation))
            return QString();
        static const TMarkupDifference markup(kPattern, QStringLiteral("<&"));
        return TMarkupDifference::Detail(markup.Items(phrase.Source, Tag), markup.Items(phrase.Translation, Tag));
    }
};

} // namespace

std::unique_ptr<TCheck> MakeTagCheck()
{
    return std::make_unique<TTagCheck>();
}

} // namespace lexifold
