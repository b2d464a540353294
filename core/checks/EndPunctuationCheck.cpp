// "end punctuation": the source ends in a full stop, colon, exclamation or question mark or an
// ellipsis and the translation does not, or the other way round. The marks of other scripts
// count as their Latin peers.

#include "checks/Check.h"

#include "CoreText.h"
#include "translate/StoredTranslations.h"

namespace lexifold {

namespace {

QChar EndMark(const QString &text)
{
    static const QString marks = QStringLiteral(".:!?\u2026\u3002\uff0e\uff1a\uff01\uff1f\u061f\u0964");
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return end > 0 && marks.contains(text[end - 1]) ? text[end - 1] : QChar();
}

class TEndPunctuationCheck : public TCheck {
public:
    QString Name() const override { return QStringLiteral("end punctuation"); }
    QString Problem(const TCheckedPhrase &phrase) const override
    {
        if (IsBlankText(phrase.Translation))
            return QString();
        const QChar source = EndMark(phrase.Source);
        const QChar translation = EndMark(phrase.Translation);
        if (source.isNull() == translation.isNull())
            return QString();
        return source.isNull() ? TCoreText::tr("the translation ends in \"%1\", the source does not").arg(translation)
                               : TCoreText::tr("the source ends in \"%1\", the translation does not").arg(source);
    }
};

} // namespace

std::unique_ptr<TCheck> MakeEndPunctuationCheck()
{
    return std::make_unique<TEndPunctuationCheck>();
}

} // namespace lexifold
