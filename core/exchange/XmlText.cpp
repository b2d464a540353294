/*
 * Finds the first character XML cannot carry and writes text elements whose carriage returns
 * survive being read back. The writing does no checking of its own, so a caller runs the check
 * first.
 */
#include "exchange/XmlText.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace lexifold {

qsizetype FirstNonXmlCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
        if (!allowed)
            return i;
    }
    return -1;
}

void WriteTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text,
                      const std::pair<QString, QString> &attribute)
{
    xml.writeStartElement(name);
    if (!attribute.first.isEmpty())
        xml.writeAttribute(attribute.first, attribute.second);
    // "a\r\nb" splits into "a" and "\nb", with one reference written between them; a \r at either
    // end leaves an empty part, for which no characters are written.
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i]);
    }
    xml.writeEndElement();
}

} // namespace lexifold
