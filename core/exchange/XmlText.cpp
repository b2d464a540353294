#include "exchange/XmlText.h"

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

} // namespace lexifold
