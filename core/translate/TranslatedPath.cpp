#include "translate/TranslatedPath.h"

#include "CoreText.h"
#include "Error.h"
#include "text/SaveFile.h"

#include <QDir>
#include <QFileInfo>

namespace lexifold {

namespace {

// Where a link points once every link on the way is resolved; for a link to nothing, where it
// would create its target.
QString LinkDestination(const QFileInfo &link)
{
    const QString resolved = link.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(link.symLinkTarget()) : resolved;
}

// The folders below the destination that already exist, and the file itself, may be links that
// a write would follow; each must stay inside the destination once resolved.
void RefuseLinksLeading(const QString &target, const QString &folder)
{
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
    if (resolvedFolder.isEmpty())
        return; // nothing below a destination that does not exist yet
    const QDir top(folder);
    const QStringList parts = top.relativeFilePath(target).split(u'/');
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path = path.isEmpty() ? top.filePath(parts[i]) : path + u'/' + parts[i];
        const QFileInfo info(path);
        if (!info.isSymLink() && !info.exists())
            return; // created as a plain folder or file when the translation is written
        if (!info.isSymLink())
            continue;
        const QString destination = LinkDestination(info);
        const bool isFile = i == parts.size() - 1;
        if (!(IsInsideFolder(destination, resolvedFolder) || (!isFile && destination == resolvedFolder)))
            throw Error(TCoreText::tr("%1 is a link to %2, outside the destination folder %3; nothing was saved.")
                            .arg(path, destination, folder));
    }
}

void RefuseOwnSource(const QString &target, const QString &source)
{
    const QString resolvedTarget = QFileInfo(target).canonicalFilePath();
    if (!resolvedTarget.isEmpty() && resolvedTarget == QFileInfo(source).canonicalFilePath())
        throw Error(TCoreText::tr("The translation of %1 would be written over that file itself: choose a destination "
                                  "folder other than the source folder, or a replacement word; nothing was saved.")
                        .arg(source));
}

} // namespace

QString TranslatedFilePath(const QString &filePath, const QString &fileName, const QString &srcPath,
                           const QString &dstPath, const QString &replaceWord, const QString &forWord)
{
    if (dstPath.trimmed().isEmpty())
        throw Error(TCoreText::tr("The project has no destination folder: choose one with the \"...\" button "
                                  "beside \"Dst path:\"."));
    // Relative folders (typed by hand) are taken from the current folder, both alike.
    const QString source = QFileInfo(QDir::fromNativeSeparators(filePath + fileName)).absoluteFilePath();
    // Outside the source folder the name is taken as it stands, so a name such as "../x" is
    // still seen to lead out of the destination folder.
    QString relative
        = !srcPath.trimmed().isEmpty() && IsInsideFolder(source, srcPath)
              ? QDir(QFileInfo(QDir::fromNativeSeparators(srcPath)).absoluteFilePath()).relativeFilePath(source)
              : QDir::fromNativeSeparators(fileName);
    // Folder-per-language layouts (lang/en/x.php) name the language in a folder, not the file.
    if (!replaceWord.isEmpty() && !forWord.isEmpty())
        relative.replace(replaceWord, forWord, Qt::CaseInsensitive);
    const QString folder = QDir::fromNativeSeparators(dstPath);
    const QString target = QDir::cleanPath(folder + u'/' + relative);
    if (relative.isEmpty() || !IsInsideFolder(target, folder))
        throw Error(TCoreText::tr("The file name \"%1\" leads outside the destination folder %2; nothing was saved.")
                        .arg(relative, folder));
    RefuseLinksLeading(target, folder);
    RefuseOwnSource(target, source);
    return target;
}

} // namespace lexifold
