// "whitespace": leading or trailing blanks, and real or escaped line breaks, that differ from
// the source's.

#include "checks/Check.h"

#include "CoreText.h"
#include "translate/StoredTranslations.h"

namespace lexifold {

namespace {

QStringView Leading(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n].isSpace())
        ++n;
    return QStringView(text).left(n);
}

QStringView Trailing(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n].isSpace())
        ++n;
    return QStringView(text).right(n);
}

// CR LF and a lone CR count as one break each, as a lone LF does.
int RealBreaks(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++n;
    }
    return n;
}

// "\n" as the two characters a script writes in a string.
int EscapedBreaks(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\\') {
            if (text[i + 1] == u'n')
                ++n;
            ++i; // "\\n" is a backslash and an n
        }
    }
    return n;
}

class TWhitespaceCheck : public TCheck {
public:
    QString Name() const override { return QStringLiteral("whitespace"); }
    QString Problem(const TCheckedPhrase &phrase) const override
    {
        const QString &source = phrase.Source;
        const QString &translation = phrase.Translation;
        if (IsBlankText(translation))
            return QString();
        QStringList details;
        if (Leading(source) != Leading(translation))
            details << TCoreText::tr("leading blanks differ");
        if (Trailing(source) != Trailing(translation))
            details << TCoreText::tr("trailing blanks differ");
        const int realSource = RealBreaks(source), realTranslation = RealBreaks(translation);
        if (realSource != realTranslation)
            details << TCoreText::tr("%1 line breaks for %2").arg(realTranslation).arg(realSource);
        const int escapedSource = EscapedBreaks(source), escapedTranslation = EscapedBreaks(translation);
        if (escapedSource != escapedTranslation)
            details << TCoreText::tr("%1 escaped line breaks (\\n) for %2").arg(escapedTranslation).arg(escapedSource);
        return details.isEmpty() ? QString() : details.join(QStringLiteral("; "));
    }
};

} // namespace

std::unique_ptr<TCheck> MakeWhitespaceCheck()
{
    return std::make_unique<TWhitespaceCheck>();
}

} // namespace lexifold
