/*
 * Converts file bytes to text and back through a named code page, refusing any file or text that
 * would not survive the conversion. Find hands out shared, immutable pages from a cache, and
 * building a page decides which of two paths it uses. A page that maps each byte to one distinct
 * character uses two lookup tables. Other pages go through Qt's converters, where Decode encodes
 * its result again and compares it with the input. Failures are thrown as Error, with the offset
 * or the character and line where known.
 */
#include "text/CodePage.h"

#include "CoreText.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lexifold {

namespace {

const char *const kDefaultCodePage = "windows-1252";

// Line breaks before a position, counting CR LF, a lone CR and a lone LF alike.
qsizetype LineOf(QStringView text, qsizetype position)
{
    // Starts at one, so the result is a line number: for "a\r\nb" and position 3 only the LF
    // counts, giving 2.
    qsizetype line = 1;
    for (qsizetype i = 0; i < position; ++i) {
        // The look-ahead is bounded by the text, not by position, so a CR just before position is
        // left uncounted when its LF stands at position.
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

// The code point starting at a position (a lone surrogate stands for itself).
char32_t CodePointAt(QStringView text, qsizetype position)
{
    const QChar c = text[position];
    if (c.isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[position + 1]);
    return c.unicode();
}

// In UTF-16 units: 2 for a surrogate pair, otherwise 1, so a loop stepping by it never lands
// inside a pair.
qsizetype CodePointLength(QStringView text, qsizetype position)
{
    return CodePointAt(text, position) > 0xFFFF ? 2 : 1;
}

// A fresh decoder each time: resetState() leaves the error flag of an ICU converter set.
QString DecodeWith(const QByteArray &codePage, QByteArrayView bytes, bool *error = nullptr)
{
    // By default the decoder drops a leading byte order mark; the flag keeps it as a character, so
    // the probes see every byte.
    QStringDecoder decoder(codePage.constData(), QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    // The error flag means something only after the conversion to QString above, which is what
    // runs the decoder.
    if (error)
        *error = decoder.hasError();
    return text;
}

} // namespace

Error UnencodableCharacter(QStringView text, qsizetype position, const QString &encoding, const QString &fileName)
{
    const char32_t code = CodePointAt(text, position);
    const QString shown = text.mid(position, CodePointLength(text, position)).toString();
    // The code is padded to four hex digits: 0xE9 shows as U+00E9, while 0x1F600 keeps its five.
    return Error(TCoreText::tr("Cannot write file %1: the character \"%2\" (U+%3) at line %4 "
                               "cannot be written in %5.")
                     .arg(fileName, shown, QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper())
                     .arg(LineOf(text, position))
                     .arg(encoding));
}

std::shared_ptr<const TCodePage> TCodePage::Find(const QString &name)
{
    // Building a table costs a few thousand decoder calls; every file of a project reuses it.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const TCodePage>> cache;
    const QString key = name.trimmed().isEmpty() ? QString::fromLatin1(kDefaultCodePage) : name.trimmed();
    // Held while the page is built, so threads asking for the same name build it once. If the
    // constructor throws, nothing is cached and the next call tries again.
    QMutexLocker lock(&mutex);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    std::shared_ptr<const TCodePage> page(new TCodePage(key));
    cache.insert(key, page);
    return page;
}

TCodePage::TCodePage(QString name) : m_name(std::move(name))
{
    // Both directions must exist, since Decode also encodes to check its result.
    const QByteArray latin = m_name.toLatin1();
    if (!QStringDecoder(latin.constData()).isValid() || !QStringEncoder(latin.constData()).isValid())
        throw Error(TCoreText::tr("Unknown code page \"%1\".").arg(m_name));
    BuildByteTable();
}

// Fills the tables and sets m_singleByte only if every test passes. An early return leaves the
// page on the converter path; m_toUnicode may then be partly filled, but it is read only under
// m_singleByte.
void TCodePage::BuildByteTable()
{
    const QByteArray latin = m_name.toLatin1();
    std::array<QString, 256> decoded;
    std::array<bool, 256> defined{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        bool error = false;
        decoded[byte] = DecodeWith(latin, QByteArrayView(&c, 1), &error);
        defined[byte] = !error && decoded[byte].size() == 1 && !decoded[byte][0].isSurrogate()
                        && decoded[byte][0] != QChar(QChar::ReplacementCharacter);
    }

    // A byte that starts a longer sequence, or an escape that switches character sets, shows
    // as a pair or a run that does not decode as its bytes one by one.
    auto decodesByteByByte = [&](QByteArrayView bytes) {
        QString expected;
        for (char c : bytes)
            expected += decoded[uchar(c)];
        return DecodeWith(latin, bytes) == expected;
    };
    for (int lead = 0; lead < 256; ++lead) {
        // In UTF-8, for example, C3 A1 decodes to one character, while the two bytes decoded apart
        // do not give it, so the page is rejected here.
        for (int trail : {0x21, 0x30, 0x40, 0x41, 0x80, 0xA1, 0xFF}) {
            const char pair[2] = {char(lead), char(trail)};
            if (!decodesByteByByte(QByteArrayView(pair, 2)))
                return;
        }
    }
    // Two-byte probes are too short to complete a three-byte escape, so these longer runs are
    // tried as well.
    if (!decodesByteByByte("\x1B$B!!\x1B(B") || !decodesByteByByte("\x1B$)C\x0E!!\x0F"))
        return;

    // Indexed by UTF-16 unit; -1 means no byte, which is why the entries are wider than a byte.
    std::vector<qint16> fromUnicode(0x10000, -1);
    for (int byte = 0; byte < 256; ++byte) {
        // A byte without a usable character stands for the unit of its own value: an undefined
        // 0x81 becomes U+0081, and Encode turns it back into 0x81.
        const char16_t unit = defined[byte] ? decoded[byte][0].unicode() : char16_t(byte);
        if (fromUnicode[unit] != -1)
            return; // two bytes would read as one character: not lossless, use the checked path
        fromUnicode[unit] = qint16(byte);
        m_toUnicode[byte] = unit;
    }
    m_fromUnicode = std::move(fromUnicode);
    m_singleByte = true;
}

QString TCodePage::Decode(QByteArrayView bytes, const QString &fileName) const
{
    if (m_singleByte) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = m_toUnicode[uchar(bytes[i])];
        return text;
    }

    const QByteArray latin = m_name.toLatin1();
    // Without the flag a leading byte order mark would vanish from the text, and the comparison
    // below would fail at offset 0.
    QStringDecoder decoder(latin.constData(), QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    QStringEncoder encoder(latin.constData());
    const QByteArray back = encoder(text);
    if (decoder.hasError() || encoder.hasError() || QByteArrayView(back) != bytes) {
        // Finds the first difference, or the shorter length if one is a prefix of the other. Bytes
        // 61 FF read as UTF-8 come back as 61 EF BF BD, giving offset 1.
        qsizetype offset = 0;
        while (offset < bytes.size() && offset < back.size() && bytes[offset] == back[offset])
            ++offset;
        throw Error(TCoreText::tr("Cannot read file %1 with code page %2 without changing it: "
                                  "the bytes from offset %3 would not be written back the same. "
                                  "Choose the code page the file is written in.")
                        .arg(fileName, m_name)
                        .arg(offset));
    }
    return text;
}

QByteArray TCodePage::Encode(QStringView text, const QString &fileName) const
{
    if (m_singleByte) {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Surrogates have no byte, so a pair stops at its first half and the error can still
            // show the whole character.
            const qint16 byte = m_fromUnicode[text[i].unicode()];
            if (byte < 0)
                throw UnencodableCharacter(text, i, m_name, fileName);
            bytes[i] = char(byte);
        }
        return bytes;
    }

    const QByteArray latin = m_name.toLatin1();
    QStringEncoder encoder(latin.constData());
    QByteArray bytes = encoder(text);
    if (!encoder.hasError())
        return bytes;
    // The encoder tells only that something failed, so each code point is tried alone to find the
    // first culprit. The general error below remains for text that fails only as a whole.
    for (qsizetype i = 0; i < text.size(); i += CodePointLength(text, i)) {
        QStringEncoder single(latin.constData());
        // The encoder runs only when its result becomes a QByteArray.
        const QByteArray alone = single(text.mid(i, CodePointLength(text, i)));
        if (single.hasError())
            throw UnencodableCharacter(text, i, m_name, fileName);
    }
    throw Error(TCoreText::tr("Cannot write file %1: its text cannot be written in %2.").arg(fileName, m_name));
}

// Throws what Encode would throw; a table page is checked without allocating any output.
void TCodePage::CheckEncodable(QStringView text, const QString &fileName) const
{
    if (!m_singleByte) {
        Encode(text, fileName);
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (m_fromUnicode[text[i].unicode()] < 0)
            throw UnencodableCharacter(text, i, m_name, fileName);
    }
}

// An error in a later piece is thrown after earlier pieces have reached sink; CheckEncodable can
// find it beforehand.
void TCodePage::EncodeTo(QStringView text, const QString &fileName,
                         const std::function<void(const QByteArray &)> &sink) const
{
    // A stateful code page (ISO-2022-JP) cannot be encoded piece by piece with fresh encoders.
    if (!m_singleByte) {
        sink(Encode(text, fileName));
        return;
    }
    // Counted in UTF-16 units, one byte each here: 2,500,000 units give two pieces of 1,048,576
    // and one of 402,848. Empty text never calls sink on this path.
    constexpr qsizetype piece = 1 << 20;
    for (qsizetype from = 0; from < text.size(); from += piece)
        sink(Encode(text.sliced(from, qMin(piece, text.size() - from)), fileName));
}

QStringList LegacyCodePages()
{
    static const char *const candidates[] = {
        "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256",
        "windows-1257", "windows-1258", "windows-874",  "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-5",   "ISO-8859-7",
        "ISO-8859-9",   "ISO-8859-15",  "KOI8-R",       "KOI8-U",       "CP866",        "CP850",        "Shift_JIS",
        "EUC-JP",       "GBK",          "GB18030",      "Big5",         "EUC-KR",
    };
    QStringList names;
    // Applies the constructor's own test, so names this Qt build cannot convert are left out and
    // the rest keep their order.
    for (const char *name : candidates) {
        if (QStringEncoder(name).isValid() && QStringDecoder(name).isValid())
            names << QString::fromLatin1(name);
    }
    return names;
}

} // namespace lexifold
