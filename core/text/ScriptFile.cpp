#include "text/ScriptFile.h"

#include "Error.h"
#include "text/CodePage.h"
#include "text/SaveFile.h"
#include "text/Utf8.h"

#include <QFile>
#include <QStringDecoder>

namespace lexifold {

namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

TScriptFile DecodeScript(const QByteArray &bytes, const QString &legacyCodePage,
                         const QString &fileName)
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
    file.FEncoding.FCodePage = codePage->Name();
    file.FText = codePage->Decode(bytes, fileName);
    return file;
}

TScriptFile ReadScriptFile(const QString &path, const QString &legacyCodePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Cannot open file " + path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(path, file.errorString()));
    return DecodeScript(bytes, legacyCodePage, path);
}

QByteArray EncodeScript(const QString &text, const TScriptEncoding &encoding,
                        const QString &fileName)
{
    if (!encoding.FUtf8)
        return TCodePage::Find(encoding.FCodePage)->Encode(text, fileName);

    // Only a surrogate without its partner has no UTF-8 form; Qt would write "?" for it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            throw UnencodableCharacter(text, i, QStringLiteral("UTF-8"), fileName);
    }
    QByteArray bytes = text.toUtf8();
    if (encoding.FBom)
        bytes.prepend(kUtf8Bom);
    return bytes;
}

void WriteScriptFile(const QString &path, const QString &text, const TScriptEncoding &encoding)
{
    SaveFileAtomically(path, EncodeScript(text, encoding, path));
}

} // namespace lexifold
