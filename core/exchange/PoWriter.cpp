/*
 * Builds a PO text from a plain list of entries in one pass: a fixed header entry, then the
 * strings of each entry through Field, which escapes them and splits them at line breaks. Entries
 * are neither merged nor reordered, and long lines are not wrapped.
 */
#include "exchange/PoWriter.h"

namespace lexifold {

namespace {

QString Escaped(const QString &text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QStringLiteral("\\\\"); break;
        case '"': result += QStringLiteral("\\\""); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default: result += c;
        }
    }
    return result;
}

// keyword "text", or keyword "" and one line per piece ending in a line break.
QString Field(const QString &keyword, const QString &text)
{
    // A break that is the last character needs no split: "a\n" has its first break at 1, which is
    // size - 1, and stays on one line.
    const qsizetype firstBreak = text.indexOf(u'\n');
    if (firstBreak < 0 || firstBreak == text.size() - 1)
        return keyword + QStringLiteral(" \"") + Escaped(text) + QStringLiteral("\"\n");
    QString result = keyword + QStringLiteral(" \"\"\n");
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        // The end lies behind the break, so each piece keeps its own: "a\nb" gives "a\n" and "b".
        end = end < 0 ? text.size() : end + 1;
        result += u'"' + Escaped(text.mid(start, end - start)) + QStringLiteral("\"\n");
        start = end;
    }
    return result;
}

} // namespace

QString PoText(const QList<TPoEntry> &entries)
{
    QString text = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n");
    for (const TPoEntry &entry : entries) {
        text += u'\n';
        if (!entry.Context.isEmpty())
            text += Field(QStringLiteral("msgctxt"), entry.Context);
        text += Field(QStringLiteral("msgid"), entry.Source);
        text += Field(QStringLiteral("msgstr"), entry.Translation);
    }
    return text;
}

} // namespace lexifold
