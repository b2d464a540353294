/*
 * Turns the rows gathered in a TTable into one text, either tab-separated lines or JSON. Both
 * public escape functions run the same character loop and differ only in whether a backslash is
 * doubled. The tab-separated form passes its values through EscapeField, while the JSON form takes
 * them raw, because QJsonDocument does its own escaping.
 */
#include "Table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lexifold {

namespace {

QString Escape(const QString &text, bool backslashes)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Doubling keeps the text reversible: a typed backslash and n become \\n, a real line
        // break \n. Without it both read \n.
        case u'\\':
            out += backslashes ? QStringLiteral("\\\\") : QStringLiteral("\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString EscapeField(const QString &text)
{
    return Escape(text, true);
}

QString EscapeLine(const QString &text)
{
    return Escape(text, false);
}

QString TTable::Text(bool json) const
{
    if (json) {
        QJsonArray array;
        for (const QStringList &row : m_rows) {
            QJsonObject object;
            // Runs over the columns, not the values: a short row gets empty strings, and values
            // beyond the last column are left out. The tab-separated form writes the row as long
            // as it is.
            for (qsizetype i = 0; i < m_columns.size(); ++i)
                object.insert(m_columns[i], row.value(i));
            array.append(object);
        }
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
    }
    QString out = m_columns.join(u'\t') + u'\n';
    for (const QStringList &row : m_rows) {
        QStringList fields;
        for (const QString &value : row)
            fields << EscapeField(value);
        out += fields.join(u'\t') + u'\n';
    }
    return out;
}

} // namespace lexifold
