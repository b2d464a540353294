/*
 * Writes translation memory units as a TMX document and reads such documents back, both with Qt's
 * streaming XML classes. WriteTmx labels all units with the two languages it is given and ignores
 * those stored in the units, while ReadTmx takes the languages from the variants it finds. The
 * origin travels as a property whose type both sides share through kToken. Both throw an Error on
 * failure and then return nothing.
 */
#include "exchange/TmxFile.h"

#include "CoreText.h"
#include "Error.h"
#include "exchange/XmlText.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace lexifold {

namespace {

const QString kToken = QStringLiteral("x-token");

void WriteVariant(QXmlStreamWriter &xml, const QString &language, const QString &text)
{
    xml.writeStartElement(QStringLiteral("tuv"));
    xml.writeAttribute(QStringLiteral("xml:lang"), language);
    WriteTextElement(xml, QStringLiteral("seg"), text);
    xml.writeEndElement();
}

} // namespace

QByteArray WriteTmx(const TMemoryUnits &units, const QString &sourceLanguage, const QString &targetLanguage)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("tmx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
    xml.writeEmptyElement(QStringLiteral("header"));
    xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("Lexifold"));
    xml.writeAttribute(QStringLiteral("creationtoolversion"), QStringLiteral("0.1"));
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("block"));
    xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("en"));
    xml.writeAttribute(QStringLiteral("srclang"), sourceLanguage);
    xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("Lexifold"));
    xml.writeStartElement(QStringLiteral("body"));
    int number = 0;
    for (const TMemoryUnit &unit : units) {
        // A memory unit has no id, so the error names its position in the list, counted from 1,
        // together with its source.
        ++number;
        for (const QString *text : {&unit.source, &unit.translation, &unit.origin}) {
            if (FirstNonXmlCharacter(*text) >= 0)
                throw Error(TCoreText::tr("Unit %1 (%2): a character of it cannot be written to XML")
                                .arg(number)
                                .arg(unit.source));
        }
        xml.writeStartElement(QStringLiteral("tu"));
        // A unit without an origin gets no property and is read back with an empty origin all the
        // same.
        if (!unit.origin.isEmpty()) {
            xml.writeStartElement(QStringLiteral("prop"));
            xml.writeAttribute(QStringLiteral("type"), kToken);
            xml.writeCharacters(unit.origin);
            xml.writeEndElement();
        }
        WriteVariant(xml, sourceLanguage, unit.source);
        WriteVariant(xml, targetLanguage, unit.translation);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

TMemoryUnits ReadTmx(const QByteArray &bytes, const QString &name)
{
    QXmlStreamReader xml(bytes);
    // Reports the line the reader has reached at the moment of the call.
    auto fail = [&](const QString &what) {
        throw Error(QStringLiteral("%1:%2: %3").arg(name).arg(xml.lineNumber()).arg(what));
    };
    TMemoryUnits units;
    QString srclang;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("tmx")) {
            sawRoot = true;
        } else if (xml.name() == QLatin1String("header")) {
            srclang = xml.attributes().value(QStringLiteral("srclang")).toString();
        } else if (xml.name() == QLatin1String("tu")) {
            QList<std::pair<QString, QString>> variants; // language, text
            QString origin;
            // Visits the children of this unit and stops at its end tag. That works only if each
            // branch consumes its child whole, by reading its text or skipping it; otherwise the
            // loop would step into the child and stop at the child's end.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("prop") && xml.attributes().value(QStringLiteral("type")) == kToken) {
                    origin = xml.readElementText();
                } else if (xml.name() == QLatin1String("tuv")) {
                    QString language = xml.attributes().value(QStringLiteral("xml:lang")).toString();
                    if (language.isEmpty())
                        language = xml.attributes().value(QStringLiteral("lang")).toString(); // TMX 1.1
                    QString text;
                    while (xml.readNextStartElement()) {
                        // Inline markup inside a segment is reduced to its text. Without this
                        // option a child element would be a read error.
                        if (xml.name() == QLatin1String("seg"))
                            text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                        else
                            xml.skipCurrentElement();
                    }
                    variants.append({language, text});
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (variants.size() < 2)
                continue; // a unit without a translation teaches nothing
            // The first variant stands in as the source when none carries the header's language,
            // for instance when srclang is "*all*". Apart from case the tags must be equal: en-us
            // matches en-US, but en does not.
            qsizetype source = 0;
            for (qsizetype i = 0; i < variants.size(); ++i) {
                if (variants[i].first.compare(srclang, Qt::CaseInsensitive) == 0) {
                    source = i;
                    break;
                }
            }
            // The target is picked by position, as the first variant that is not the source. With
            // de, en, fr and the source language en, the source is 1 and the target 0, so de is
            // taken and fr is dropped.
            const qsizetype target = source == 0 ? 1 : 0;
            units.append({variants[source].first, variants[target].first, variants[source].second,
                          variants[target].second, origin});
        }
    }
    // Malformed XML ends the loop through atEnd and shows only here. It is asked before the
    // missing root, since a broken document may fail before its root is reached and the parser's
    // message says more.
    if (xml.hasError())
        fail(xml.errorString());
    if (!sawRoot)
        fail(TCoreText::tr("this is no TMX document (no <tmx> element)"));
    return units;
}

} // namespace lexifold
