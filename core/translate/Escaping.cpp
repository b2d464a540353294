/*
 * Escapes text for the strings of a file by a chosen rule, and converts such rules to and from
 * their stored names. FromText parses a name into a rule, and EscapeText picks the helper for its
 * kind. The helpers walk the text once from left to right and step over escapes they recognise,
 * copying them whole so that their characters are not escaped again.
 */
#include "translate/Escaping.h"

#include "CoreText.h"
#include "Error.h"

namespace lexifold {

namespace {

const QLatin1String kBackslashPrefix("backslash:");

// The brace covers the "${name}" form.
bool IsNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'{';
}

bool IsHex(QChar c)
{
    return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
}

// Backslash before each character of the set. A backslash already before one of them is an
// escape and stays; before anything else it stands for itself (PHP keeps "\d" as written), but
// at the end it would escape the closing quote. "$" matters only where a variable could start.
QString EscapeBackslash(const QString &set, const QString &text)
{
    // Without a backslash in the set, a backslash is copied like an ordinary character and the one
    // after it is judged on its own.
    const bool backslashEscapes = set.contains(u'\\');
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool last = i + 1 == text.size();
        if (c == u'\\' && backslashEscapes) {
            // With a set of backslash and double quote, a"b becomes a\"b, while a\"b and \d stay
            // as they are. Taking the next character along also pairs up two backslashes, so the
            // second is not mistaken for a lone one at the end.
            if (last) {
                result += QStringLiteral("\\\\");
            } else {
                result += c;
                if (set.contains(text[i + 1]))
                    result += text[++i];
            }
        } else if (c == u'$' && set.contains(c)) {
            // With "$" in the set, "$name" gets a backslash, but "$5" and a "$" at the end do not.
            if (!last && IsNameStart(text[i + 1]))
                result += u'\\';
            result += c;
        } else {
            if (set.contains(c))
                result += u'\\';
            result += c;
        }
    }
    return result;
}

QString EscapeJson(const QString &text)
{
    // The characters that form a two-character escape after a backslash; "u" is missing because it
    // needs four hex digits as well.
    static const QString simple = QStringLiteral("\"\\/bfnrt");
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            const qsizetype rest = text.size() - i - 1;
            if (rest >= 1 && simple.contains(text[i + 1])) {
                result += c;
                result += text[++i];
            } else if (rest >= 5 && text[i + 1] == u'u' && IsHex(text[i + 2]) && IsHex(text[i + 3])
                       && IsHex(text[i + 4]) && IsHex(text[i + 5])) {
                result += text.mid(i, 6);
                i += 5;
            } else {
                result += QStringLiteral("\\\\");
            }
        } else if (c == u'"') {
            result += QStringLiteral("\\\"");
        } else if (c.unicode() < 0x20) {
            switch (c.unicode()) {
            case '\b':
                result += QStringLiteral("\\b");
                break;
            case '\f':
                result += QStringLiteral("\\f");
                break;
            case '\n':
                result += QStringLiteral("\\n");
                break;
            case '\r':
                result += QStringLiteral("\\r");
                break;
            case '\t':
                result += QStringLiteral("\\t");
                break;
            default:
                result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            }
        } else {
            result += c;
        }
    }
    return result;
}

// A backslash escapes whatever follows it; line breaks end the value and a leading blank
// would be taken for the space after the separator.
QString EscapeProperties(const QString &text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            // A single backslash at the end of a line would continue the value on the next one.
            if (i + 1 == text.size()) {
                result += QStringLiteral("\\\\");
            } else {
                result += c;
                result += text[++i];
            }
        } else if (c == u'\n') {
            result += QStringLiteral("\\n");
        } else if (c == u'\r') {
            result += QStringLiteral("\\r");
        } else if (i == 0 && (c == u' ' || c == u'\t' || c == u'\f')) {
            result += c == u' ' ? QStringLiteral("\\ ") : c == u'\t' ? QStringLiteral("\\t") : QStringLiteral("\\f");
        } else {
            result += c;
        }
    }
    return result;
}

// The length of the entity reference starting at i ("&amp;", "&#39;", "&#x27;"), 0 when none does.
qsizetype EntityLength(const QString &text, qsizetype i)
{
    // The length returned counts the ampersand and the semicolon, so "&#39;" gives 5. The caller
    // copies that many characters.
    qsizetype j = i + 1;
    if (j < text.size() && text[j] == u'#') {
        ++j;
        const bool hex = j < text.size() && (text[j] == u'x' || text[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        while (j < text.size() && (hex ? IsHex(text[j]) : text[j].isDigit()))
            ++j;
        // "&#;" and "&#x;" have no digits and are no references.
        if (j == digits)
            return 0;
    } else {
        const qsizetype name = j;
        while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == u'_'))
            ++j;
        if (j == name || !text[name].isLetter())
            return 0;
    }
    // Without the closing semicolon it is plain text: in "AT&T" the name runs to the end of the
    // text, the result is 0 and the ampersand becomes "&amp;".
    return j < text.size() && text[j] == u';' ? j + 1 - i : 0;
}

// Markup inside a translation (tags, entities) stays; a bare "&", a "<" that starts no tag
// and double quotes outside tags become entities.
QString EscapeXml(const QString &text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            const qsizetype length = EntityLength(text, i);
            if (length > 0) {
                result += text.mid(i, length);
                i += length - 1;
            } else {
                result += QStringLiteral("&amp;");
            }
        } else if (c == u'<') {
            const bool tagStart = i + 1 < text.size()
                                  && (text[i + 1].isLetter() || text[i + 1] == u'/' || text[i + 1] == u'!'
                                      || text[i + 1] == u'?');
            // A "<" with no ">" after it counts as text too. In "a < b" a blank follows, so it
            // becomes "&lt;", while "<b>" is copied whole.
            const qsizetype end = tagStart ? text.indexOf(u'>', i + 1) : -1;
            if (end > 0) {
                // Quotes around attribute values are copied with their tag and so do not reach the
                // branch for double quotes.
                result += text.mid(i, end + 1 - i);
                i = end;
            } else {
                result += QStringLiteral("&lt;");
            }
        } else if (c == u'"') {
            result += QStringLiteral("&quot;");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

TEscaping TEscaping::FromText(const QString &text)
{
    TEscaping rule;
    const QString name = text.trimmed();
    if (name.isEmpty() || name == QLatin1String("none"))
        return rule;
    // Looks at the untrimmed text, because blanks after the colon belong to the set. A bare
    // "backslash:" names no characters and ends in the error below.
    if (text.startsWith(kBackslashPrefix) && text.size() > kBackslashPrefix.size()) {
        rule.Kind = TKind::Backslash;
        rule.Characters = text.mid(kBackslashPrefix.size());
    } else if (name == QLatin1String("json")) {
        rule.Kind = TKind::Json;
    } else if (name == QLatin1String("properties")) {
        rule.Kind = TKind::Properties;
    } else if (name == QLatin1String("xml")) {
        rule.Kind = TKind::Xml;
    } else {
        throw Error(
            TCoreText::tr("Unknown escaping rule \"%1\": use none, backslash:CHARACTERS, json, properties or xml.")
                .arg(text));
    }
    return rule;
}

// Writes the form FromText reads; a rule read from an empty text comes back as "none".
QString TEscaping::Text() const
{
    switch (Kind) {
    case TKind::None:
        return QStringLiteral("none");
    case TKind::Backslash:
        return kBackslashPrefix + Characters;
    case TKind::Json:
        return QStringLiteral("json");
    case TKind::Properties:
        return QStringLiteral("properties");
    case TKind::Xml:
        return QStringLiteral("xml");
    }
    return QStringLiteral("none");
}

QString EscapeText(const TEscaping &rule, const QString &text)
{
    switch (rule.Kind) {
    case TEscaping::TKind::None:
        return text;
    case TEscaping::TKind::Backslash:
        return EscapeBackslash(rule.Characters, text);
    case TEscaping::TKind::Json:
        return EscapeJson(text);
    case TEscaping::TKind::Properties:
        return EscapeProperties(text);
    case TEscaping::TKind::Xml:
        return EscapeXml(text);
    }
    // Reached just for a value outside the enum, since the cases above cover the kinds and return.
    return text;
}

} // namespace lexifold
