/*
 * Writes exchange units as an XLIFF 1.2 document and reads one back through Qt's streaming XML
 * classes. WriteXliff first checks and groups the live units by file, then writes one file element
 * per group; ReadXliff walks the elements in order and gives each unit the file element it is in.
 * The phrase state is carried by the target element: its absence means untranslated, and otherwise
 * StateName and StateOf translate between the state and its attribute. Both functions throw an
 * Error on failure instead of returning part of the result.
 */
#include "exchange/XliffFile.h"

#include "CoreText.h"
#include "Error.h"
#include "exchange/XmlText.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace lexifold {

namespace {

const QString kNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");

// Called only for units that are not untranslated, since WriteXliff writes no target for those;
// anything but Translated therefore goes out as open for review.
QString StateName(TPhraseState state)
{
    return state == TPhraseState::Translated ? QStringLiteral("translated")
                                             : QStringLiteral("needs-review-translation");
}

// XLIFF 1.2 knows ten states; those a person has signed for count as translated, the
// "needs-..." ones and "new" as open.
TPhraseState StateOf(const QString &name, bool hasText)
{
    if (name == QLatin1String("translated") || name == QLatin1String("final") || name == QLatin1String("signed-off"))
        return TPhraseState::Translated;
    // The state attribute is optional, so without it the presence of a text decides.
    if (name.isEmpty())
        return hasText ? TPhraseState::Translated : TPhraseState::Untranslated;
    // Here a text contradicts the state's claim that nothing is translated yet, so it is kept but
    // marked for review.
    if (name == QLatin1String("new") || name == QLatin1String("needs-translation"))
        return hasText ? TPhraseState::NeedsReview : TPhraseState::Untranslated;
    // Takes the other "needs-..." names and also names the format does not define, whether or not
    // there is a text.
    return TPhraseState::NeedsReview;
}

void CheckCharacters(const TExchangeUnit &unit)
{
    for (const QString *text : {&unit.token, &unit.source, &unit.translation}) {
        const qsizetype at = FirstNonXmlCharacter(*text);
        // Prints the value as four hexadecimal digits filled up with zeros, so a character of
        // value 1 is named U+0001.
        if (at >= 0)
            throw Error(TCoreText::tr("Phrase %1 (%2): the character U+%3 cannot be written to XML")
                            .arg(unit.id)
                            .arg(unit.token)
                            .arg(int(text->at(at).unicode()), 4, 16, QChar(u'0')));
    }
}

} // namespace

QByteArray WriteXliff(const TExchangeUnits &units, const TXliffLanguages &languages)
{
    // Keeps the files in the order they first appear, which the hash does not. Units given for the
    // files a, b, a are written as a with two units, then b.
    QList<QString> files;
    QHash<QString, QList<const TExchangeUnit *>> byFile;
    for (const TExchangeUnit &unit : units) {
        if (unit.obsolete)
            continue;
        CheckCharacters(unit);
        if (!byFile.contains(unit.file))
            files << unit.file;
        // Points into the caller's list, which is not changed during this call, so the pointers
        // stay valid until the writing is done.
        byFile[unit.file] << &unit;
    }

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("xliff"));
    xml.writeDefaultNamespace(kNamespace);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    for (const QString &file : std::as_const(files)) {
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("original"), file);
        xml.writeAttribute(QStringLiteral("source-language"), languages.source);
        if (!languages.target.isEmpty())
            xml.writeAttribute(QStringLiteral("target-language"), languages.target);
        xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
        xml.writeStartElement(QStringLiteral("body"));
        for (const TExchangeUnit *unit : std::as_const(byFile[file])) {
            xml.writeStartElement(QStringLiteral("trans-unit"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(unit->id));
            xml.writeAttribute(QStringLiteral("resname"), unit->token);
            // Asks other tools to keep the blanks and line breaks of the texts as they are.
            xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            WriteTextElement(xml, QStringLiteral("source"), unit->source);
            // An untranslated unit gets no target element at all, even if it holds a text;
            // ReadXliff turns the missing element back into the untranslated state.
            if (unit->state != TPhraseState::Untranslated)
                WriteTextElement(xml, QStringLiteral("target"), unit->translation,
                                 {QStringLiteral("state"), StateName(unit->state)});
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

TExchangeUnits ReadXliff(const QByteArray &bytes, const QString &name)
{
    QXmlStreamReader xml(bytes);
    auto fail = [&](const QString &what) {
        throw Error(QStringLiteral("%1:%2: %3").arg(name).arg(xml.lineNumber()).arg(what));
    };
    TExchangeUnits units;
    // The original name of the last file element opened; it applies to the units that follow until
    // another one opens.
    QString file;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        // The loop looks at start elements at any depth, so units inside body or nested group
        // elements are found without handling those elements.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto element = xml.name();
        if (element == QLatin1String("xliff")) {
            sawRoot = true;
            if (xml.attributes().value(QStringLiteral("version")) != QLatin1String("1.2"))
                fail(TCoreText::tr("only XLIFF version 1.2 is read"));
        } else if (element == QLatin1String("file")) {
            file = xml.attributes().value(QStringLiteral("original")).toString();
        } else if (element == QLatin1String("trans-unit")) {
            TExchangeUnit unit;
            unit.file = file;
            // XLIFF allows any text as an id. One that is not a number gives 0, the value for a
            // unit without an id.
            unit.id = xml.attributes().value(QStringLiteral("id")).toLongLong();
            unit.token = xml.attributes().value(QStringLiteral("resname")).toString();
            bool hasTarget = false;
            QString state;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    unit.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (xml.name() == QLatin1String("target")) {
                    state = xml.attributes().value(QStringLiteral("state")).toString();
                    unit.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasTarget = true;
                } else {
                    // Skipping whole elements matters for alt-trans, whose own source and target
                    // would otherwise overwrite those of the unit.
                    xml.skipCurrentElement();
                }
            }
            unit.state = hasTarget ? StateOf(state, !unit.translation.isEmpty()) : TPhraseState::Untranslated;
            units << unit;
        }
    }
    // A syntax error just ends the loop, so it has to be asked for here, before an incomplete list
    // could be returned.
    if (xml.hasError())
        fail(xml.errorString());
    if (!sawRoot)
        fail(TCoreText::tr("this is no XLIFF document (no <xliff> element)"));
    return units;
}

} // namespace lexifold
