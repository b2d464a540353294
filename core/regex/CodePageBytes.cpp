/*
 * Decodes the bytes 80 to FF one at a time through the named code page and stores each result at
 * byte minus 0x80.
 */
#include "regex/CodePageBytes.h"

#include "text/CodePage.h"

namespace lexifold {

QString CodePageHighBytes(const QString &codePage)
{
    const QString name = codePage.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0)
        return QString();
    const auto page = TCodePage::Find(name);
    QString table(128, QChar(0));
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char c = char(byte);
        try {
            const QString text = page->Decode(QByteArrayView(&c, 1), QString());
            // Anything but exactly one UTF-16 unit leaves the initial NUL in place, so index and
            // byte stay aligned.
            if (text.size() == 1)
                table[byte - 0x80] = text[0];
        } catch (const Error &) {
            // A byte that begins a longer sequence stands for no character alone.
        }
    }
    return table;
}

} // namespace lexifold
