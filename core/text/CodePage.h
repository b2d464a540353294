#pragma once

#include "Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace lexifold {

/// A legacy code page, looked up by name, that never loses a byte of a file it reads.
///
/// A single-byte code page works from a 256-entry table built from Qt's decoder, where a byte
/// the code page leaves undefined stands for U+0000+byte, so every byte sequence decodes and
/// encodes back unchanged. Any other code page (Shift_JIS, GBK, ISO-2022-JP, or a single-byte
/// one whose table would not be one-to-one) goes through Qt's converters, and a file whose
/// text would not encode back to the same bytes is refused rather than read with losses.
/// Instances are shared and never change, so they may be used from any thread.
class TCodePage {
public:
    /// The code page of that name (the empty name means windows-1252); an unknown name is an Error.
    static std::shared_ptr<const TCodePage> Find(const QString &name);

    const QString &Name() const { return m_name; }

    /// The text of a file's bytes; an Error naming the file when they cannot be read back unchanged.
    QString Decode(QByteArrayView bytes, const QString &fileName) const;
    /// The bytes of a text; an Error naming the first character that the code page cannot hold.
    QByteArray Encode(QStringView text, const QString &fileName) const;
    /// Raises the Error that Encode would raise for the text, if any.
    void CheckEncodable(QStringView text, const QString &fileName) const;
    /// The bytes of a text that CheckEncodable passed, handed to the sink in pieces.
    void EncodeTo(QStringView text, const QString &fileName, const std::function<void(const QByteArray &)> &sink) const;

private:
    explicit TCodePage(QString name);
    void BuildByteTable();

    QString m_name;
    bool m_singleByte = false;
    std::array<char16_t, 256> m_toUnicode{};
    std::vector<qint16> m_fromUnicode; // one entry per UTF-16 unit, -1 where no byte stands for it
};

/// The legacy code pages offered for a project, limited to those this build can encode.
QStringList LegacyCodePages();

/// The error for a character of a text that the named encoding cannot hold in that file.
Error UnencodableCharacter(QStringView text, qsizetype position, const QString &encoding, const QString &fileName);

} // namespace lexifold
