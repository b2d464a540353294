/*
 * Both saves end in one QSaveFile sequence: create the folder, open, run the writer, commit. The
 * byte-array form only wraps its bytes in a writer. The folder test stands apart and compares
 * cleaned absolute names.
 */
#include "text/SaveFile.h"

#include "CoreText.h"
#include "Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace lexifold {

void SaveFileAtomically(const QString &path, const QByteArray &bytes)
{
    SaveFileAtomically(path, [&](QIODevice &file) { file.write(bytes); });
}

void SaveFileAtomically(const QString &path, const std::function<void(QIODevice &file)> &write)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(TCoreText::tr("Cannot create folder %1 for file %2").arg(folder, path));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(TCoreText::tr("Cannot create file %1: %2").arg(path, file.errorString()));
    write(file); // a short write is recorded by the file and fails the commit
    // Only commit renames; when it is not reached, also because the writer threw, the QSaveFile
    // destructor discards the temporary file.
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw Error(TCoreText::tr("Cannot write file %1: %2").arg(path, file.errorString()));
}

bool IsInsideFolder(const QString &path, const QString &folder)
{
    const QString inner = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
    QString outer = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath()));
    // The closing slash keeps "/a/bc" from counting as inside "/a/b"; the root "/" already has
    // one.
    if (!outer.endsWith(u'/'))
        outer += u'/';
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    return inner.size() > outer.size() && inner.startsWith(outer, sensitivity);
}

} // namespace lexifold
