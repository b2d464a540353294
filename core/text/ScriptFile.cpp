#include "text/ScriptFile.h"

#include "CoreText.h"
#include "Error.h"
#include "text/CodePage.h"
#include "text/SaveFile.h"
#include "text/Utf8.h"

#include <QFile>
#include <QStringDecoder>

#include <climits>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lexifold {

namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom = QByteArrayLiteral("\xFF\xFE");
const QByteArray kUtf16BeBom = QByteArrayLiteral("\xFE\xFF");

// Characters encoded and written at a time, so that a large file's bytes are never held whole.
constexpr qsizetype kPiece = 1 << 20;

// The position of the first surrogate without its partner, -1 when every one has it.
qsizetype FirstLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

// A UTF-16 file's code units, taken as they stand, so they write back unchanged.
QString Utf16Text(QByteArrayView units, bool littleEndian)
{
    QString text(units.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const uchar *>(units.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar first = in[2 * i], second = in[2 * i + 1];
        out[i] = littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
    }
    return text;
}

QByteArray Utf16Bytes(QStringView text, bool littleEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 * i] = char(littleEndian ? unit & 0xFF : unit >> 8);
        bytes[2 * i + 1] = char(littleEndian ? unit >> 8 : unit & 0xFF);
    }
    return bytes;
}

// Raises the error that encoding the text would raise, before anything is created or written.
void CheckEncodable(const QString &text, const TScriptEncoding &encoding, const QString &fileName)
{
    if (encoding.FUtf16 != TUtf16::None)
        return; // UTF-16 holds every code unit
    if (!encoding.FUtf8) {
        TCodePage::Find(encoding.FCodePage)->CheckEncodable(text, fileName);
        return;
    }
    // Only a surrogate without its partner has no UTF-8 form; Qt would write "?" for it.
    const qsizetype lone = FirstLoneSurrogate(text);
    if (lone >= 0)
        throw UnencodableCharacter(text, lone, QStringLiteral("UTF-8"), fileName);
}

// The bytes of a text that CheckEncodable passed, in pieces handed to the sink in order.
void EncodePieces(const QString &text, const TScriptEncoding &encoding, const QString &fileName,
                  const std::function<void(const QByteArray &)> &sink)
{
    if (encoding.FUtf16 != TUtf16::None) {
        const bool little = encoding.FUtf16 == TUtf16::LittleEndian;
        sink(little ? kUtf16LeBom : kUtf16BeBom);
        for (qsizetype from = 0; from < text.size(); from += kPiece)
            sink(Utf16Bytes(QStringView(text).sliced(from, qMin(kPiece, text.size() - from)), little));
        return;
    }
    if (!encoding.FUtf8) {
        TCodePage::Find(encoding.FCodePage)->EncodeTo(text, fileName, sink);
        return;
    }
    if (encoding.FBom)
        sink(kUtf8Bom);
    for (qsizetype from = 0; from < text.size();) {
        qsizetype length = qMin(kPiece, text.size() - from);
        if (text[from + length - 1].isHighSurrogate() && from + length < text.size())
            ++length; // a pair is never cut in two
        sink(QStringView(text).sliced(from, length).toUtf8());
        from += length;
    }
}

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return TCoreText::tr("a folder");
    if (S_ISFIFO(mode))
        return TCoreText::tr("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return TCoreText::tr("a device");
    if (S_ISSOCK(mode))
        return TCoreText::tr("a socket");
    return TCoreText::tr("no regular file");
}

// Refuses what is no regular file before opening it: opening a FIFO waits for a writer, and a
// device may never end. The check is made again on the opened file, in case the name changed
// hands in between.
int OpenRegularFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    const auto refuse = [&](int fd) {
        if (fd >= 0)
            ::close(fd);
        throw ENotRegularFile(path, KindOf(status.st_mode));
    };
    if (::stat(name.constData(), &status) != 0)
        throw EUnreadableFile(TCoreText::tr("Cannot open file %1").arg(path));
    if (!S_ISREG(status.st_mode))
        refuse(-1);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw EUnreadableFile(TCoreText::tr("Cannot open file %1").arg(path));
    }
    if (!S_ISREG(status.st_mode))
        refuse(fd);
    return fd;
}

EUnreadableFile TooLarge(const QString &path, qint64 size, const QString &why)
{
    return EUnreadableFile(
        TCoreText::tr("Cannot read file %1: at %2 MB it is %3.").arg(path).arg(double(size) / 1e6, 0, 'f', 0).arg(why));
}

// Where a piece of UTF-8 may be cut without cutting a character: before a lead byte at the end
// whose sequence the piece does not hold whole.
qsizetype WholeCharactersEnd(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const uchar byte = uchar(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

// The text of a file that is UTF-8 throughout, read and decoded piece by piece so that its bytes
// are never held whole beside its text; nothing when it is not UTF-8.
std::optional<QString> ReadUtf8(QFile &file, qint64 size, bool &bom)
{
    QString text;
    text.reserve(size);
    QByteArray pending;
    // Qt drops a leading BOM by default; one after the file's own belongs to the text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // Qt's read allocates all it is asked for: a small file is read in pieces of its own size,
    // not of 4 MB (each such buffer, once freed, also raises malloc's threshold for giving
    // memory back, so freed memory stays with the process).
    const qint64 pieceSize = qBound(qint64(1), size, qint64(4 * kPiece));
    for (bool first = true;; first = false) {
        const QByteArray piece = file.read(pieceSize);
        if (file.error() != QFileDevice::NoError)
            throw EUnreadableFile(TCoreText::tr("Cannot read file %1: %2").arg(file.fileName(), file.errorString()));
        if (piece.isEmpty())
            break;
        pending += piece;
        QByteArrayView whole(pending);
        if (first) {
            bom = pending.startsWith(kUtf8Bom);
            whole = whole.sliced(bom ? 3 : 0);
        }
        const QByteArrayView ready = whole.first(WholeCharactersEnd(whole));
        if (!IsValidUtf8(ready))
            return std::nullopt;
        text += QString(utf8(ready));
        pending = whole.sliced(ready.size()).toByteArray();
    }
    if (!pending.isEmpty())
        return std::nullopt; // a cut sequence at the end
    text.squeeze();
    return text;
}

} // namespace

// A folder keeps the plain message it always had.
ENotRegularFile::ENotRegularFile(const QString &path, const QString &kind)
    : EUnreadableFile(kind == TCoreText::tr("a folder")
                          ? TCoreText::tr("Cannot open file %1").arg(path)
                          : TCoreText::tr("Cannot open file %1: it is %2, not a regular file").arg(path, kind)),
      m_path(path), m_kind(kind)
{}

TScriptFile DecodeScript(const QByteArray &bytes, const QString &legacyCodePage, const QString &fileName)
{
    // Looked up even for UTF-8 files, so a misspelt project setting shows at once.
    const auto codePage = TCodePage::Find(legacyCodePage);

    TScriptFile file;
    if (IsValidUtf8(bytes)) {
        file.FEncoding.FBom = bytes.startsWith(kUtf8Bom);
        const QByteArrayView body = QByteArrayView(bytes).sliced(file.FEncoding.FBom ? 3 : 0);
        // Qt drops a leading BOM by default; a second one belongs to the text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        file.FText = utf8(body);
        return file;
    }
    file.FEncoding.FUtf8 = false;
    // UTF-16 is known by its byte order mark and well-formed units; a legacy file that merely
    // starts with the bytes of "ÿþ" or "þÿ" fails the second test.
    const bool little = bytes.startsWith(kUtf16LeBom);
    if ((little || bytes.startsWith(kUtf16BeBom)) && bytes.size() % 2 == 0) {
        QString text = Utf16Text(QByteArrayView(bytes).sliced(2), little);
        if (FirstLoneSurrogate(text) < 0) {
            file.FEncoding.FBom = true;
            file.FEncoding.FUtf16 = little ? TUtf16::LittleEndian : TUtf16::BigEndian;
            file.FText = std::move(text);
            return file;
        }
    }
    file.FEncoding.FCodePage = codePage->Name();
    file.FText = codePage->Decode(bytes, fileName);
    return file;
}

TScriptFile ReadScriptFile(const QString &path, const QString &legacyCodePage)
{
    TCodePage::Find(legacyCodePage); // an unknown code page is the project's fault, not the file's
    const int fd = OpenRegularFile(path);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EUnreadableFile(TCoreText::tr("Cannot open file %1").arg(path));
    }
    const qint64 size = file.size();
    // Positions in a text are ints throughout the search engine.
    if (size >= qint64(INT_MAX))
        throw TooLarge(path, size, TCoreText::tr("larger than the 2,147 MB a script file may have"));
    try {
        TScriptFile script;
        if (std::optional<QString> text = ReadUtf8(file, size, script.FEncoding.FBom)) {
            script.FText = std::move(*text);
            return script;
        }
        if (!file.seek(0))
            throw EUnreadableFile(TCoreText::tr("Cannot read file %1: %2").arg(path, file.errorString()));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw EUnreadableFile(TCoreText::tr("Cannot read file %1: %2").arg(path, file.errorString()));
        return DecodeScript(bytes, legacyCodePage, path);
    } catch (const std::bad_alloc &) {
        throw TooLarge(path, size, TCoreText::tr("too large to be held in memory"));
    } catch (const EUnreadableFile &) {
        throw;
    } catch (const Error &e) {
        throw EUnreadableFile(e.message()); // a code page that cannot read it back unchanged
    }
}

void EncodeScriptPieces(const QString &text, const TScriptEncoding &encoding, const QString &fileName,
                        const std::function<void(const QByteArray &)> &sink)
{
    CheckEncodable(text, encoding, fileName);
    EncodePieces(text, encoding, fileName, sink);
}

QByteArray EncodeScript(const QString &text, const TScriptEncoding &encoding, const QString &fileName)
{
    QByteArray bytes;
    EncodeScriptPieces(text, encoding, fileName, [&](const QByteArray &piece) {
        if (bytes.isEmpty())
            bytes = piece; // a text of one piece is not copied
        else
            bytes += piece;
    });
    return bytes;
}

void WriteScriptFile(const QString &path, const QString &text, const TScriptEncoding &encoding)
{
    CheckEncodable(text, encoding, path);
    SaveFileAtomically(path, [&](QIODevice &file) {
        EncodePieces(text, encoding, path, [&](const QByteArray &piece) { file.write(piece); });
    });
}

} // namespace lexifold
