#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

namespace lexifold {

/// The seven option flags, in this order; a set of them uses bit i for member i.
enum class TOptionsKind {
    okIncludeSubfolder,
    okLookForReadOnlyFile,
    okLookForHiddenFile,
    okLookForSystemFile,
    okLookForDirectory,
    okLookForArchiveFile,
    okLookForAnyFile,
};

/// Which file time(s) the date filter tests.
enum class TDateFilterAccessKind { dfakCreatedFiles, dfakModifiedFiles, dfakOpenedFiles, dfakAnyFiles };

/// How a file time is compared with the bounds, by calendar day.
enum class TDateFilterKind { dfkBetween, dfkBefore, dfkAfter, dfkSame };

/// How a size is compared with SizeFilterSize; both bounds inclusive.
enum class TSizeFilterKind { sfkSmallerOrEqualTo, sfkBiggerOrEqualTo };

/// Bits of the attribute word; their values are fixed because callers store and test them.
namespace FileAttr {
inline constexpr quint32 ReadOnly = 0x01;
inline constexpr quint32 Hidden = 0x02;
inline constexpr quint32 System = 0x04;
inline constexpr quint32 Directory = 0x10;
inline constexpr quint32 Archive = 0x20;
} // namespace FileAttr

/// One reported folder entry.
struct TFileInformations {
    QString Name;           // without folder
    QString Path;           // the folder holding it, always ending with "/"
    quint32 Attr = 0;       // FileAttr bits
    qint64 Size = 0;        // bytes; 0 for folders
    QDateTime CreationTime; // local time (the system zone); birth time where recorded, else status change
    QDateTime LastAccessTime;
    QDateTime LastWriteTime;
};

/// The counters of one walk.
struct TStatistics {
    qint32 FilesFound = 0;   // reported entries that are not folders
    qint32 FoldersFound = 0; // reported folder entries
    quint32 ElapsedMs = 0;
};

using TOnFileFinded = std::function<void(const TFileInformations &FileFinded)>;
using TOnChangeFolder = std::function<void(const QString &NewPath)>;
using TOnStatistics = std::function<void(const TStatistics &Stats)>;

/// The attribute word of an entry from its followed file mode, its name and whether the
/// running user may write it.
quint32 EntryAttributes(mode_t mode, const QString &name, bool writable);

/// Breadth-first walk of a folder tree that reports every entry passing the attribute,
/// date, size and name-mask filters. The callbacks run inside Execute, on its thread.
class TFileSearch {
public:
    TFileSearch();

    /// Runs one walk; false when a folder could not be listed (see FailedFolder).
    /// Throws EMaskError for an invalid Filter before anything is listed.
    bool Execute();

    /// The option flag named by kind, for code that holds the options as a set.
    bool &Option(TOptionsKind kind);

    /// The folder whose listing failed in the last Execute, as OnChangeFolder saw it; empty otherwise.
    const QString &FailedFolder() const { return m_failedFolder; }

    /// Entries of the last Execute left out because their names are no valid text in the system's
    /// encoding (UTF-8), so no path built from them would name them again; each is shown with its
    /// folder and the name's other bytes as \xHH.
    const QStringList &SkippedNames() const { return m_skippedNames; }

    bool okIncludeSubfolder = false;
    bool okLookForReadOnlyFile = true;
    bool okLookForHiddenFile = true;
    bool okLookForSystemFile = true;
    bool okLookForDirectory = true;
    bool okLookForArchiveFile = true;
    bool okLookForAnyFile = true;

    bool FilterOnDate = false;
    TDateFilterAccessKind DateFilterFileAccess = TDateFilterAccessKind::dfakAnyFiles;
    TDateFilterKind DateFilterKind = TDateFilterKind::dfkBefore;
    QDateTime DateFilterFirstDate;
    QDateTime DateFilterSecondDate;

    bool FilterOnSize = false;
    TSizeFilterKind SizeFilterKind = TSizeFilterKind::sfkSmallerOrEqualTo;
    qint64 SizeFilterSize = 0;

    QString Filter = QStringLiteral("*.*");
    QString RootPath = QStringLiteral("./");
    /// A folder below the root that is neither reported nor walked (a project's destination
    /// inside its source folder), found by identity, so any name or link to it counts; empty for none.
    QString ExcludedFolder;

    /// Whether every reported entry carries its status: size, times and the read-only bit.
    /// Without it an entry's status is read only where the listing cannot tell what it is or
    /// a filter (attributes, date, size) needs it; entries reported without one have no size
    /// and no times, and attributes from the listing alone (read-only clear).
    bool ReadStatus = true;

    /// Whether the folders are listed on a thread of their own while the callbacks handle what
    /// was listed before, so that slow callbacks (a store's inserts) and the listing overlap.
    /// The callbacks still run on Execute's thread, with the same events in the same order, but
    /// OnChangeFolder may come after its folder was listed; the settings above must not change
    /// during such a walk.
    bool WalkAhead = false;

    TOnFileFinded OnFileFinded;
    TOnChangeFolder OnChangeFolder;
    TOnStatistics OnStatistics;

private:
    struct WalkState;
    class Events;
    class DirectEvents;
    class QueuedEvents;

    bool Walk(WalkState &walk, Events &events);
    bool WalkOnThread(WalkState &walk);
    bool ListFolder(const QString &folder, WalkState &walk, Events &events);
    quint32 WantedAttributes() const;
    bool PassesDateFilter(const TFileInformations &info, const WalkState &walk) const;
    bool PassesSizeFilter(const TFileInformations &info) const;

    QString m_failedFolder;
    QStringList m_skippedNames;
};

} // namespace lexifold
