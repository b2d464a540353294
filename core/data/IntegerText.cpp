/*
 * Judges the text by its characters alone and converts to a number only when ten digits beginning
 * with 2 leave the range open.
 */
#include "data/IntegerText.h"

namespace lexifold {

bool IsIntegerText(const QString &text)
{
    qsizetype i = 0;
    const qsizetype len = text.size();
    while (i < len && text[i] == u' ')
        ++i;
    if (i == len)
        return false;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
        if (i == len)
            return false;
    }
    const qsizetype n = len - i;
    for (qsizetype k = i; k < len; ++k) {
        if (text[k] < u'0' || text[k] > u'9')
            return false;
    }
    if (n <= 9)
        return true;
    // Leading zeros count as digits, so 00000000007, with eleven, is refused.
    if (n > 10)
        return false;
    const QChar first = text[i];
    if (first == u'0' || first == u'1')
        return true;
    if (first != u'2')
        return false;
    // At most 2999999999 here, which fits 64 bits; -2147483648 passes, +2147483648 does not.
    const qint64 value = text.mid(i).toLongLong();
    return negative ? value <= 2147483648LL : value <= 2147483647LL;
}

} // namespace lexifold
