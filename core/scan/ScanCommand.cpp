#include "scan/ScanCommand.h"

#include "Error.h"
#include "CommandProgress.h"
#include "WindowState.h"
#include "data/Transaction.h"

#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>

namespace lexifold {

namespace {

using TListedFile = std::pair<QString, QString>; // FilePath, FileName

// The files the project lists already, so a rescan adds only what is new.
QSet<TListedFile> ListedFiles(TDM &dm, const QString &project)
{
    QSet<TListedFile> listed;
    QSqlQuery query = dm.Select(QStringLiteral("select FilePath, FileName from FileName where ProductID=?"), {project});
    while (query.next())
        listed.insert({query.value(0).toString(), query.value(1).toString()});
    return listed;
}

// One reported entry becomes a file-list row, unless it has no project to belong to.
bool FileSearchFileFinded(TDM &dm, const TFileInformations &found, QSet<TListedFile> &listed)
{
    const QString project = dm.ProductsList.FieldAsString(QStringLiteral("id"));
    if (project.isEmpty())
        return false;
    const TListedFile file{found.Path, found.Name};
    if (listed.contains(file))
        return false;
    listed.insert(file);
    if (!dm.FileName.IsEditing())
        dm.FileName.Append();
    dm.FileName.SetFieldAsString(QStringLiteral("ProductID"), project);
    dm.FileName.SetFieldAsString(QStringLiteral("FileName"), found.Name);
    dm.FileName.SetFieldAsString(QStringLiteral("FilePath"), found.Path);
    dm.FileName.Post();
    return true;
}

} // namespace

TScanResult Button4Click(TWindowState &state)
{
    TDM &dm = state.DM;
    TEasyFileSearch &search = state.FileSearch;
    const QString root = dm.ProductsList.FieldAsString(QStringLiteral("SrcPath"));
    // An empty root would walk whatever the current folder happens to be.
    if (root.trimmed().isEmpty())
        throw Error(QStringLiteral("The project has no source folder: choose one with the \"...\" button beside \"Src path:\"."));
    search.SetRootPath(root);
    // Translated copies written below the source folder are not sources.
    search.SetExcludedFolder(dm.ProductsList.FieldAsString(QStringLiteral("DstPath")).trimmed());
    search.SetFilter(state.View().MaskText());
    search.SearchOptions = TOptions::FromBits(state.View().SearchOptions());
    // The file list stores names and folders only: no file's status is read unless a filter needs it.
    search.ReadStatus = false;

    const QString project = dm.ProductsList.FieldAsString(QStringLiteral("id"));
    QSet<TListedFile> listed = project.isEmpty() ? QSet<TListedFile>() : ListedFiles(dm, project);
    TScanResult result;
    TCommandProgress progress(state.View(), 0);
    search.OnFileFinded = [&](const TFileInformations &found) {
        progress.Tick();
        if (FileSearchFileFinded(dm, found, listed))
            ++((found.Attr & FileAttr::Directory) ? result.FoldersAdded : result.FilesAdded);
    };
    {
        const auto forget = qScopeGuard([&search] { search.OnFileFinded = nullptr; });
        Transaction transaction(dm, Transaction::OnError::Keep);
        TControlsGuard controls{&dm.FileName};
        if (!search.Execute())
            result.FailedFolder = search.FailedFolder();
        result.SkippedNames = search.SkippedNames();
        transaction.Commit();
    }
    state.View().SetMessage(ScanMessage(result));
    return result;
}

QString ScanMessage(const TScanResult &result)
{
    const auto count = [](int n, const char *one, const char *many) {
        return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
    };
    QString message = QStringLiteral("Scan: %1 and %2 added")
                          .arg(count(result.FilesAdded, "file", "files"), count(result.FoldersAdded, "folder", "folders"));
    if (!result.SkippedNames.isEmpty())
        message += QStringLiteral("; skipped, for names that are no valid UTF-8: ") + result.SkippedNames.join(QStringLiteral(", "));
    if (!result.FailedFolder.isEmpty())
        message += QStringLiteral("; stopped at %1, which cannot be listed").arg(result.FailedFolder);
    return message;
}

} // namespace lexifold
