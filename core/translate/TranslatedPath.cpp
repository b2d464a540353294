#include "translate/TranslatedPath.h"

#include "Error.h"
#include "text/SaveFile.h"

#include <QDir>
#include <QFileInfo>

namespace lexifold {

QString TranslatedFilePath(const QString &filePath, const QString &fileName, const QString &srcPath,
                           const QString &dstPath, const QString &replaceWord, const QString &forWord)
{
    if (dstPath.trimmed().isEmpty())
        throw Error(QStringLiteral("The project has no destination folder: choose one with the \"...\" button "
                                   "beside \"Dst path:\"."));
    // Relative folders (typed by hand) are taken from the current folder, both alike.
    const QString source = QFileInfo(QDir::fromNativeSeparators(filePath + fileName)).absoluteFilePath();
    // Outside the source folder the name is taken as it stands, so a name such as "../x" is
    // still seen to lead out of the destination folder.
    QString relative = !srcPath.trimmed().isEmpty() && IsInsideFolder(source, srcPath)
                           ? QDir(QFileInfo(QDir::fromNativeSeparators(srcPath)).absoluteFilePath()).relativeFilePath(source)
                           : QDir::fromNativeSeparators(fileName);
    if (!replaceWord.isEmpty() && !forWord.isEmpty()) {
        const qsizetype slash = relative.lastIndexOf(u'/');
        QString name = relative.mid(slash + 1);
        name.replace(replaceWord, forWord, Qt::CaseInsensitive);
        relative = relative.left(slash + 1) + name;
    }
    const QString folder = QDir::fromNativeSeparators(dstPath);
    const QString target = QDir::cleanPath(folder + u'/' + relative);
    if (relative.isEmpty() || !IsInsideFolder(target, folder))
        throw Error(QStringLiteral("The file name \"%1\" leads outside the destination folder %2; nothing was saved.")
                        .arg(relative, folder));
    return target;
}

} // namespace lexifold
