#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace lexifold {

/// The byte order of a UTF-16 file, or none for every other file.
enum class TUtf16 : quint8 { None, LittleEndian, BigEndian };

/// How a script file's text turns back into its bytes.
struct TScriptEncoding {
    bool FUtf8 = true;            ///< valid UTF-8 (plain ASCII included); otherwise FUtf16 or FCodePage was used
    bool FBom = false;            ///< a byte order mark stood first (always, for UTF-16); it is not part of the text
    QString FCodePage;            ///< the legacy code page the file was read with when neither UTF-8 nor UTF-16
    TUtf16 FUtf16 = TUtf16::None; ///< UTF-16 in this byte order, recognised by its byte order mark
};

/// A script file read whole: its text, line ends untouched, and how to write it back.
struct TScriptFile {
    QString FText;
    TScriptEncoding FEncoding;
};

/// A script file that cannot be read (missing, unreadable, too large, not in its code page):
/// a command walking many files names it and goes on with the others.
class EUnreadableFile : public Error {
public:
    using Error::Error;
};

/// A path that names something other than a regular file (a folder, a FIFO, a device, a
/// socket, or a link to one): reading it would fail or never end, so it is left alone.
class ENotRegularFile : public EUnreadableFile {
public:
    /// kind: "a folder", "a FIFO", "a device", "a socket" (in the interface language).
    ENotRegularFile(const QString &path, const QString &kind);
    const QString &Path() const { return m_path; }
    const QString &Kind() const { return m_kind; }

private:
    QString m_path;
    QString m_kind;
};

/// Decodes a file's bytes: valid UTF-8 as UTF-8, UTF-16 after its byte order mark, anything else
/// with the legacy code page (empty means windows-1252). fileName only names the file in error messages.
TScriptFile DecodeScript(const QByteArray &bytes, const QString &legacyCodePage, const QString &fileName);

/// Reads a script file whole. Every failure is an EUnreadableFile naming the file: "Cannot open
/// file <path>" when it cannot be opened, ENotRegularFile (without opening it) when it is no
/// regular file, "Cannot read file <path>: ..." when it is too large to hold or cannot be decoded.
TScriptFile ReadScriptFile(const QString &path, const QString &legacyCodePage);

/// The bytes of a text in the given encoding; an Error naming the character and the file
/// when the encoding cannot hold it. Unchanged text gives back the bytes it was read from.
QByteArray EncodeScript(const QString &text, const TScriptEncoding &encoding, const QString &fileName);

/// Encodes the text, raising as EncodeScript does before handing anything on, and hands its bytes
/// to the sink in pieces of about a megabyte, in order, so no second copy of a large file is held.
void EncodeScriptPieces(const QString &text, const TScriptEncoding &encoding, const QString &fileName,
                        const std::function<void(const QByteArray &)> &sink);

/// Encodes the text and writes it atomically, piece by piece, so no second copy of a large file
/// is held; on any error nothing is written.
void WriteScriptFile(const QString &path, const QString &text, const TScriptEncoding &encoding);

} // namespace lexifold
