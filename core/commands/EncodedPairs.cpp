#include "commands/EncodedPairs.h"

namespace lexifold {

void TEncodedPairs::Append(QStringView token, QStringView phrase)
{
    AppendText(token);
    AppendText(phrase);
}

void TEncodedPairs::AppendText(QStringView text)
{
    const qsizetype start = m_bytes.size();
    const qsizetype most = start + 3 * text.size();
    // Grown by doubling: resize alone would reallocate for nearly every text.
    if (most > m_bytes.capacity())
        m_bytes.reserve(qMax(2 * m_bytes.capacity(), most));
    m_bytes.resize(most);
    const char *end = m_utf8.appendToBuffer(m_bytes.data() + start, text);
    if (m_utf8.hasError()) {
        // A lone surrogate, which the encoder writes as U+FFFD: encoded as every bound text is.
        m_utf8.resetState();
        m_bytes.resize(start);
        m_bytes += text.toUtf8();
    } else {
        m_bytes.resize(end - m_bytes.constData());
    }
    m_ends.append(m_bytes.size());
}

TPhrasePairList TEncodedPairs::Decoded() const
{
    TPhrasePairList pairs;
    pairs.reserve(Size());
    for (qsizetype i = 0; i < Size(); ++i)
        pairs.append({QString::fromUtf8(Token(i)), QString::fromUtf8(Phrase(i))});
    return pairs;
}

} // namespace lexifold
