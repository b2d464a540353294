#include "commands/ScanCommand.h"

#include "CommandProgress.h"
#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "data/BackgroundInsert.h"
#include "data/CommitGroups.h"
#include "data/IntegerText.h"
#include "data/NewFileChecks.h"
#include "data/SqliteHandle.h"
#include "data/Transaction.h"

#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <optional>

namespace lexifold {

namespace {

using TListedFile = std::pair<QString, QString>; // FilePath, FileName

// The files the project lists already, so a rescan adds only what is new.
QSet<TListedFile> ListedFiles(TDM &dm, const QString &project)
{
    QSet<TListedFile> listed;
    const QString sql = QStringLiteral("select FilePath, FileName from FileName where ProductID=?");
    // Read on the SQLite handle, the rows come without Qt SQL's variants, which were most of a
    // rescan's time.
    if (sqlite3 *handle = SqliteHandle(dm.Conn); handle && IsIntegerText(project)) {
        THandleSelect select(dm.Conn, handle, sql);
        select.Run(project.trimmed().toLongLong());
        while (select.Next())
            listed.insert({select.Text(0), select.Text(1)});
        return listed;
    }
    QSqlQuery query = dm.Select(sql, {project});
    while (query.next())
        listed.insert({query.value(0).toString(), query.value(1).toString()});
    return listed;
}

// The file-list rows of one scan written in bulk: stored as statements fill, and added to the
// file list at the end as appending and posting each would have left it. The list's rows are
// made of the values written, the ids as the store gave them, so nothing is read back. A closed
// list gets none: it reads them from the store when it opens, and until then nothing shows it.
class TBulkFileRows {
public:
    TBulkFileRows(TDM &dm, qint64 project)
        : m_dm(dm), m_project(project), m_listing(dm.FileName.IsOpen()),
          m_name(dm.ProductsList.FieldAsString(QStringLiteral("ProductName"))),
          m_checks(NewFileChecks(dm.Conn, project, m_name)),
          m_rows(dm.Conn, QStringLiteral("FileName"),
                 {QStringLiteral("ProductID"), QStringLiteral("FileName"), QStringLiteral("FilePath")}, m_checks)
    {}
    void Add(const TFileInformations &found)
    {
        // The entries of a folder come one after another with the same folder text: it is
        // encoded once.
        if (found.Path != m_path) {
            m_path = found.Path;
            m_pathValue = TBoundValue::Text(m_path);
        }
        m_rows.Add(TBoundValue::Integer(m_project));
        m_rows.Add(TBoundValue::Text(found.Name));
        m_rows.Add(m_pathValue);
        m_rows.EndRow();
        if (m_listing)
            m_listed.append({QVariant(), m_project, found.Name, found.Path}); // the id comes with the write
    }
    // Writes the rows added so far, so that a commit holds them.
    void Flush() { m_rows.Flush(); }
    // After a commit, under the next transaction's write lock: the project that the rows checked
    // here need may have gone meanwhile.
    void Committed()
    {
        if (m_checks == TBulkInsert::Checks::Caller)
            RequireProject(m_dm.Conn, m_project, m_name);
    }
    // Writes the rows left; a refused row's error is raised once the rows before it are listed.
    void Finish()
    {
        try {
            m_rows.Finish();
        } catch (const Error &) {
            ListWritten();
            throw;
        }
        ListWritten();
    }

private:
    void ListWritten()
    {
        if (!m_listing || m_rows.RowsWritten() == 0)
            return;
        Dataset &files = m_dm.FileName;
        // The columns a select of the list gives the rows written; a list of other columns reads them.
        if (files.FieldNames()
            != QStringList{QStringLiteral("id"), QStringLiteral("ProductID"), QStringLiteral("FileName"),
                           QStringLiteral("FilePath")}) {
            QSqlQuery stored = m_dm.Select(QStringLiteral(
                                               "select * from FileName where id between ? and ? order by id"),
                                           {m_rows.FirstId(), m_rows.LastId()});
            files.AppendStoredRows(stored);
            return;
        }
        QList<QList<QVariant>> rows = std::move(m_listed);
        m_listed.clear();
        rows.resize(m_rows.RowsWritten());
        qint64 id = m_rows.FirstId();
        for (QList<QVariant> &row : rows)
            row[0] = id++;
        files.AppendStoredRows(std::move(rows));
    }

    TDM &m_dm;
    const qint64 m_project;
    const bool m_listing; // the file list is open to take the rows
    const QString m_name; // the project's
    const TBulkInsert::Checks m_checks;
    TBackgroundInsert m_rows;
    QString m_path;                  // the folder of the row added last
    TBoundValue m_pathValue;         // and its text as bound
    QList<QList<QVariant>> m_listed; // the list's row of each row added
};

// One reported entry becomes a file-list row, unless it has no project to belong to or the
// list holds it already. A walk reports each path once, so only the rows listed before it
// are looked up.
bool FileSearchFileFinded(TDM &dm, const TFileInformations &found, const QSet<TListedFile> &listed, TBulkFileRows *bulk)
{
    if (bulk) {
        if (listed.contains({found.Path, found.Name}))
            return false;
        bulk->Add(found);
        return true;
    }
    const QString project = dm.ProductsList.FieldAsString(QStringLiteral("id"));
    if (project.isEmpty() || listed.contains({found.Path, found.Name}))
        return false;
    if (!dm.FileName.IsEditing())
        dm.FileName.Append();
    dm.FileName.SetFieldAsString(QStringLiteral("ProductID"), project);
    dm.FileName.SetFieldAsString(QStringLiteral("FileName"), found.Name);
    dm.FileName.SetFieldAsString(QStringLiteral("FilePath"), found.Path);
    dm.FileName.Post();
    return true;
}

} // namespace

TScanResult ScanFiles(TWindowState &state)
{
    TDM &dm = state.DM;
    TEasyFileSearch &search = state.FileSearch;
    const QString root = dm.ProductsList.FieldAsString(QStringLiteral("SrcPath"));
    // An empty root would walk whatever the current folder happens to be.
    if (root.trimmed().isEmpty())
        throw Error(TCoreText::tr(
            "The project has no source folder: choose one with the \"...\" button beside \"Src path:\"."));
    search.SetRootPath(root);
    // Translated copies written below the source folder are not sources.
    search.SetExcludedFolder(dm.ProductsList.FieldAsString(QStringLiteral("DstPath")).trimmed());
    search.SetFilter(state.View().MaskText());
    search.SearchOptions = TOptions::FromBits(state.View().SearchOptions());
    // The file list stores names and folders only: no file's status is read unless a filter needs it.
    search.ReadStatus = false;
    // The folders are listed while the rows found before are stored; on one CPU the hand-overs
    // between the threads cost more than the overlap saves.
    search.WalkAhead = QThread::idealThreadCount() > 1;

    const QString project = dm.ProductsList.FieldAsString(QStringLiteral("id"));
    const QSet<TListedFile> listed = project.isEmpty() ? QSet<TListedFile>() : ListedFiles(dm, project);
    TScanResult result;
    TCommandProgress progress(state.View());
    {
        const auto forget = qScopeGuard([&search] { search.OnFileFinded = nullptr; });
        Transaction transaction(dm, Transaction::OnError::Keep);
        TControlsGuard controls{&dm.FileName};
        // A row the user is inserting in the file list takes the first file found, as a post
        // through the list would do; only then do the rows go one by one.
        std::optional<TBulkFileRows> bulk;
        if (dm.WritesInBulk() && IsIntegerText(project) && !dm.FileName.IsEditing())
            bulk.emplace(dm, project.toLongLong());
        else if (IsIntegerText(project) && !dm.FileName.IsOpen()) {
            // The rows are posted through the list (the cascade gave it the project's rows): it
            // opens for them, without the cascade reading its first file into a view nobody shows.
            const TBusyGuard quiet(dm, dm.FBusy);
            dm.FileName.Open();
        }
        TCommitGroups groups(dm, transaction);
        QString folder; // of the entry found last
        search.OnFileFinded = [&](const TFileInformations &found) {
            progress.Tick();
            // In bulk the folders done are committed in groups (a folder's entries come together).
            if (bulk && found.Path != folder) {
                folder = found.Path;
                if (groups.UnitDone(result.FilesAdded + result.FoldersAdded, [&] { bulk->Flush(); }))
                    bulk->Committed();
            }
            if (FileSearchFileFinded(dm, found, listed, bulk ? &*bulk : nullptr))
                ++((found.Attr & FileAttr::Directory) ? result.FoldersAdded : result.FilesAdded);
        };
        try {
            if (!search.Execute())
                result.FailedFolder = search.FailedFolder();
            result.SkippedNames = search.SkippedNames();
        } catch (...) {
            // The rows found before the error are kept and listed, as posted ones would be.
            if (bulk)
                bulk->Finish();
            throw;
        }
        if (bulk)
            bulk->Finish();
        transaction.Commit();
        groups.Finish();
    }
    state.View().SetMessage(ScanMessage(result));
    return result;
}

QString ScanMessage(const TScanResult &result)
{
    const auto count = [](int n, const QString &one, const QString &many) { return (n == 1 ? one : many).arg(n); };
    QString message = TCoreText::tr("Scan: %1 and %2 added")
                          .arg(count(result.FilesAdded, TCoreText::tr("%1 file"), TCoreText::tr("%1 files")),
                               count(result.FoldersAdded, TCoreText::tr("%1 folder"), TCoreText::tr("%1 folders")));
    if (!result.SkippedNames.isEmpty())
        message += TCoreText::tr("; skipped, for names that are no valid UTF-8: %1")
                       .arg(result.SkippedNames.join(QStringLiteral(", ")));
    if (!result.FailedFolder.isEmpty())
        message += TCoreText::tr("; stopped at %1, which cannot be listed").arg(result.FailedFolder);
    return message;
}

} // namespace lexifold
