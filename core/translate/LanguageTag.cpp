/*
 * Brings a language tag into its usual letter case, or raises an error when its shape is wrong.
 * The text is trimmed, underscores become hyphens, and the subtags are walked once in the fixed
 * order language, script, region, variants, extensions. Each step takes what it recognises and
 * moves the shared index on. Only the shape is checked, not whether a language or region exists.
 */
#include "translate/LanguageTag.h"

#include "CoreText.h"
#include "Error.h"

#include <QStringList>

namespace lexifold {

namespace {

// ASCII letters only, as tags allow no others. Empty text fails, which refuses the empty subtag in
// "de--AT".
bool IsAlpha(const QString &s)
{
    for (const QChar c : s)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return !s.isEmpty();
}

bool IsDigits(const QString &s)
{
    for (const QChar c : s)
        if (!(c >= u'0' && c <= u'9'))
            return false;
    return !s.isEmpty();
}

bool IsAlnum(const QString &s)
{
    for (const QChar c : s)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return !s.isEmpty();
}

// The subtags of a well-formed tag (RFC 5646, langtag or privateuse), letter case fixed; an
// empty list when the tag is not well formed.
QStringList CanonicalSubtags(const QStringList &subtags)
{
    QStringList out;
    int i = 0;
    const int n = int(subtags.size());
    auto lower = [&](int k) { return subtags[k].toLower(); };
    if (n > 0 && lower(0) == QLatin1String("x")) {
        // A private-use tag: x followed by subtags of 1 to 8 characters.
        out << QStringLiteral("x");
        for (i = 1; i < n; ++i) {
            if (!IsAlnum(subtags[i]) || subtags[i].size() > 8)
                return {};
            out << lower(i);
        }
        // A lone "x" is refused.
        return out.size() > 1 ? out : QStringList();
    }
    // language: 2-3 letters with up to three extended subtags, or 4 to 8 letters.
    if (i >= n || !IsAlpha(subtags[i]) || subtags[i].size() < 2 || subtags[i].size() > 8)
        return {};
    const bool shortLanguage = subtags[i].size() <= 3;
    out << lower(i++);
    // Extended subtags can follow a short language only, as in "zh-yue".
    for (int ext = 0; shortLanguage && ext < 3 && i < n && IsAlpha(subtags[i]) && subtags[i].size() == 3; ++ext)
        out << lower(i++);
    if (i < n && IsAlpha(subtags[i]) && subtags[i].size() == 4) { // script: Title case
        const QString s = lower(i++);
        out << s.left(1).toUpper() + s.mid(1);
    }
    if (i < n && ((IsAlpha(subtags[i]) && subtags[i].size() == 2) || (IsDigits(subtags[i]) && subtags[i].size() == 3)))
        out << subtags[i++].toUpper(); // region
    // A four-character variant must start with a digit, like "1996" in "de-1996"; four letters
    // would be a script.
    while (
        i < n && IsAlnum(subtags[i])
        && ((subtags[i].size() >= 5 && subtags[i].size() <= 8) || (subtags[i].size() == 4 && subtags[i][0].isDigit())))
        out << lower(i++); // variants
    while (i < n && subtags[i].size() == 1 && IsAlnum(subtags[i])) {
        const QString singleton = lower(i++);
        out << singleton;
        const bool privateUse = singleton == QLatin1String("x");
        const int minimum = privateUse ? 1 : 2;
        int count = 0;
        // A single character ends an extension and starts the next one, but after "x" it is
        // ordinary content.
        while (i < n && IsAlnum(subtags[i]) && subtags[i].size() >= minimum && subtags[i].size() <= 8
               && (privateUse || subtags[i].size() > 1)) {
            out << lower(i++);
            ++count;
        }
        if (count == 0)
            return {};
        if (privateUse)
            break;
    }
    // A subtag no step took leaves i short of n: in "de-DE-AT" the second region stays over, so
    // the tag is refused.
    return i == n ? out : QStringList();
}

} // namespace

QString CanonicalLanguageTag(const QString &text)
{
    const QString tag = text.trimmed();
    if (tag.isEmpty())
        return QString();
    // "pt_br" is split into "pt" and "br" and comes back as "pt-BR".
    const QStringList subtags = CanonicalSubtags(QString(tag).replace(u'_', u'-').split(u'-'));
    if (subtags.isEmpty())
        throw Error(
            TCoreText::tr("\"%1\" is not a language tag: use a BCP 47 tag such as de, pt-BR or zh-Hant-TW").arg(text));
    return subtags.join(u'-');
}

} // namespace lexifold
