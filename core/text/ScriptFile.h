#pragma once

#include <QByteArray>
#include <QString>

namespace lexifold {

/// How a script file's text turns back into its bytes.
struct TScriptEncoding {
    bool FUtf8 = true;   ///< valid UTF-8 (plain ASCII included); otherwise FCodePage was used
    bool FBom = false;   ///< a UTF-8 byte order mark stood first; it is not part of the text
    QString FCodePage;   ///< the legacy code page the file was read with when not UTF-8
};

/// A script file read whole: its text, line ends untouched, and how to write it back.
struct TScriptFile {
    QString FText;
    TScriptEncoding FEncoding;
};

/// Decodes a file's bytes: valid UTF-8 as UTF-8, anything else with the legacy code page
/// (empty means windows-1252). fileName only names the file in error messages.
TScriptFile DecodeScript(const QByteArray &bytes, const QString &legacyCodePage,
                         const QString &fileName);

/// Reads a script file whole; "Cannot open file <path>" when it cannot be opened.
TScriptFile ReadScriptFile(const QString &path, const QString &legacyCodePage);

/// The bytes of a text in the given encoding; an Error naming the character and the file
/// when the encoding cannot hold it. Unchanged text gives back the bytes it was read from.
QByteArray EncodeScript(const QString &text, const TScriptEncoding &encoding,
                        const QString &fileName);

/// Encodes the text and writes it atomically; on any error nothing is written.
void WriteScriptFile(const QString &path, const QString &text, const TScriptEncoding &encoding);

} // namespace lexifold
