#include "scan/FileSearch.h"

#include "BatchQueue.h"
#include "scan/FileMask.h"
#include "text/Utf8.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTimeZone>

#include <cerrno>
#include <chrono>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace lexifold {

namespace {

QDateTime LocalTime(const struct statx_timestamp &t, const QTimeZone &zone)
{
    const qint64 ms = qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    return zone.isValid() ? QDateTime::fromMSecsSinceEpoch(ms, zone)
                          : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

bool DayMatches(QDate day, QDate first, QDate second, TDateFilterKind kind)
{
    switch (kind) {
    case TDateFilterKind::dfkBetween:
        return first <= day && day <= second;
    case TDateFilterKind::dfkBefore:
        return day < first;
    case TDateFilterKind::dfkAfter:
        return day > first;
    case TDateFilterKind::dfkSame:
        return day == first;
    }
    return false;
}

// Reads the entry's status following links; a link whose target is gone is described
// by the link itself, so it still appears (as a system entry).
bool StatEntry(int dirFd, const char *name, struct statx &status)
{
    constexpr unsigned wanted = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(dirFd, name, AT_STATX_SYNC_AS_STAT, wanted, &status) == 0)
        return true;
    return statx(dirFd, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, wanted, &status) == 0;
}

std::pair<dev_t, ino_t> FolderIdentity(const struct statx &status)
{
    return {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
}

// A name that does not decode shown readably: its ASCII as it is, every other byte as \xHH.
QString ShownName(const char *name)
{
    QString shown;
    for (const char *p = name; *p; ++p) {
        const uchar byte = uchar(*p);
        shown += byte < 0x80 ? QString(QChar(byte)) : QStringLiteral("\\x") + QString::number(byte, 16).toUpper();
    }
    return shown;
}

// The name as QFile::decodeName gives it on this system (Qt takes file names as UTF-8),
// without its detour through the locale's converter. An ASCII name is copied into `buffer`,
// whose storage serves name after name until one is kept (most are only tested on the mask).
const QString &DecodedName(QByteArrayView bytes, QString &buffer)
{
    for (const char byte : bytes) {
        if (uchar(byte) >= 0x80) {
            buffer = QString::fromUtf8(bytes);
            return buffer;
        }
    }
    buffer.resize(bytes.size());
    QChar *out = buffer.data();
    for (const char byte : bytes)
        *out++ = QLatin1Char(byte);
    return buffer;
}

bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

quint32 EntryAttributes(mode_t mode, const QString &name, bool writable)
{
    quint32 attr = 0;
    if (!writable)
        attr |= FileAttr::ReadOnly;
    if (name.startsWith(u'.'))
        attr |= FileAttr::Hidden;
    if (S_ISDIR(mode))
        attr |= FileAttr::Directory;
    else if (S_ISREG(mode))
        attr |= FileAttr::Archive;
    else
        attr |= FileAttr::System;
    return attr;
}

struct TFileSearch::WalkState {
    explicit WalkState(const QString &filter) : mask(filter), anyFolderName(filter == u"*.*") {}

    TFileMask mask;
    bool anyFolderName; // "*.*" reports every folder, dot or not
    quint32 wanted = 0;
    bool needStatus = true; // every reported entry's status is read
    QDate firstDay;
    QDate secondDay;
    // The system zone converts without re-reading the zone file for every time, as
    // Qt::LocalTime does; it is the same local time.
    QTimeZone zone = QTimeZone::systemTimeZone();
    std::deque<QString> queue;
    std::set<std::pair<dev_t, ino_t>> queuedFolders; // a folder reached again through a link is not walked again
    std::optional<std::pair<dev_t, ino_t>> excludedFolder;
    TStatistics stats;
    QString failedFolder; // the folder whose listing failed
    QString name;         // the entry's name (DecodedName's buffer)
};

TFileSearch::TFileSearch()
    : DateFilterFirstDate(QDateTime::currentDateTime()), DateFilterSecondDate(DateFilterFirstDate)
{}

// Where a walk's events go, in the order the walk meets them.
class TFileSearch::Events {
public:
    virtual ~Events() = default;
    virtual void Folder(const QString &path) = 0;
    virtual void Found(TFileInformations &&info) = 0;
    virtual void Skipped(QString shown) = 0;
    /// The folder named last was listed to its end.
    virtual void FolderListed() {}
};

// Straight to the callbacks.
class TFileSearch::DirectEvents : public TFileSearch::Events {
public:
    explicit DirectEvents(TFileSearch &search) : m_search(search) {}
    void Folder(const QString &path) override
    {
        if (m_search.OnChangeFolder)
            m_search.OnChangeFolder(path);
    }
    void Found(TFileInformations &&info) override
    {
        if (m_search.OnFileFinded)
            m_search.OnFileFinded(info);
    }
    void Skipped(QString shown) override { m_search.m_skippedNames << std::move(shown); }

private:
    TFileSearch &m_search;
};

namespace {

struct TWalkEvent {
    enum class Kind : quint8 { Folder, Found, Skipped };
    Kind kind;
    QString text; // the folder, or the skipped name as shown
    TFileInformations info;
};

// Enough events that handing a batch over costs little beside handling it, few enough batches
// that a walk far ahead of its callbacks holds little memory.
constexpr std::size_t kBatchEvents = 256;
constexpr std::size_t kQueuedBatches = 16;

} // namespace

// Into batches for the thread that runs the callbacks.
class TFileSearch::QueuedEvents : public TFileSearch::Events {
public:
    // Ends the walk when the callbacks' side has stopped taking events.
    struct Closed {};

    explicit QueuedEvents(TBatchQueue<TWalkEvent> &queue) : m_queue(queue) { m_batch.reserve(kBatchEvents); }
    void Folder(const QString &path) override { Add({TWalkEvent::Kind::Folder, path, {}}); }
    void Found(TFileInformations &&info) override { Add({TWalkEvent::Kind::Found, {}, std::move(info)}); }
    void Skipped(QString shown) override { Add({TWalkEvent::Kind::Skipped, std::move(shown), {}}); }
    // A callback side with nothing to do gets what there is, so that it follows a slow listing;
    // not more often than kPartialEvery, since each hand-over wakes it.
    void FolderListed() override
    {
        if (m_batch.empty() || std::chrono::steady_clock::now() - m_handed < kPartialEvery)
            return;
        if (m_queue.ConsumerWaits())
            Hand();
    }
    void Flush()
    {
        if (!m_batch.empty())
            Hand();
    }

private:
    void Add(TWalkEvent &&event)
    {
        m_batch.push_back(std::move(event));
        if (m_batch.size() == kBatchEvents)
            Hand();
    }
    void Hand()
    {
        if (!m_queue.Push(std::move(m_batch)))
            throw Closed{};
        m_batch = {};
        m_batch.reserve(kBatchEvents);
        m_handed = std::chrono::steady_clock::now();
    }

    static constexpr std::chrono::milliseconds kPartialEvery{20};
    TBatchQueue<TWalkEvent> &m_queue;
    std::vector<TWalkEvent> m_batch;
    std::chrono::steady_clock::time_point m_handed = std::chrono::steady_clock::now();
};

bool TFileSearch::Execute()
{
    WalkState walk(Filter); // an invalid mask throws here, before anything is listed
    m_failedFolder.clear();
    m_skippedNames.clear();
    walk.wanted = WantedAttributes();
    walk.needStatus = ReadStatus || !okLookForAnyFile || FilterOnDate || FilterOnSize;
    walk.firstDay = DateFilterFirstDate.toLocalTime().date();
    walk.secondDay = DateFilterSecondDate.toLocalTime().date();
    QElapsedTimer timer;
    timer.start();

    DirectEvents direct(*this);
    const bool listedAll = WalkAhead ? WalkOnThread(walk) : Walk(walk, direct);
    m_failedFolder = walk.failedFolder;

    walk.stats.ElapsedMs = quint32(timer.elapsed());
    if (OnStatistics)
        OnStatistics(walk.stats);
    return listedAll;
}

bool TFileSearch::Walk(WalkState &walk, Events &events)
{
    struct statx rootStatus;
    if (!RootPath.isEmpty() && StatEntry(AT_FDCWD, QFile::encodeName(RootPath).constData(), rootStatus))
        walk.queuedFolders.emplace(FolderIdentity(rootStatus));
    struct statx excludedStatus;
    if (!ExcludedFolder.isEmpty() && StatEntry(AT_FDCWD, QFile::encodeName(ExcludedFolder).constData(), excludedStatus)
        && S_ISDIR(excludedStatus.stx_mode))
        walk.excludedFolder = FolderIdentity(excludedStatus);

    QString folder = RootPath;
    for (bool first = true;; first = false) {
        if (!first) {
            if (walk.queue.empty())
                return true;
            folder = std::move(walk.queue.front());
            walk.queue.pop_front();
        }
        events.Folder(folder);
        if (!ListFolder(folder, walk, events)) {
            walk.failedFolder = folder;
            return false;
        }
        events.FolderListed();
    }
}

bool TFileSearch::WalkOnThread(WalkState &walk)
{
    TBatchQueue<TWalkEvent> queue(kQueuedBatches);
    QueuedEvents queued(queue);
    bool listedAll = false;
    std::exception_ptr failure;
    std::thread lister;
    try {
        lister = std::thread([&] {
            try {
                listedAll = Walk(walk, queued);
                queued.Flush();
            } catch (const QueuedEvents::Closed &) {
                // The callbacks' side stopped; it tells why.
            } catch (...) {
                failure = std::current_exception();
            }
            queue.Finish();
        });
    } catch (const std::system_error &) {
        // No thread to be had: the same walk, one folder at a time.
        DirectEvents direct(*this);
        return Walk(walk, direct);
    }
    // A callback's error ends the walk: the lister is stopped before the error goes on.
    auto stop = qScopeGuard([&] {
        queue.Close();
        lister.join();
    });
    std::vector<TWalkEvent> batch;
    while (queue.Pop(batch)) {
        for (TWalkEvent &event : batch) {
            switch (event.kind) {
            case TWalkEvent::Kind::Folder:
                if (OnChangeFolder)
                    OnChangeFolder(event.text);
                break;
            case TWalkEvent::Kind::Found:
                if (OnFileFinded)
                    OnFileFinded(event.info);
                break;
            case TWalkEvent::Kind::Skipped:
                m_skippedNames << std::move(event.text);
                break;
            }
        }
    }
    stop.dismiss();
    lister.join();
    if (failure)
        std::rethrow_exception(failure);
    return listedAll;
}

bool TFileSearch::ListFolder(const QString &folder, WalkState &walk, Events &events)
{
    // An empty root would turn into "/" below; it names no folder.
    if (folder.isEmpty())
        return false;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(QFile::encodeName(folder).constData()), &closedir);
    if (!dir)
        return false;
    const int dirFd = dirfd(dir.get());
    const QString path = folder.endsWith(u'/') ? folder : folder + u'/';

    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir.get());
        if (!entry)
            return errno == 0; // a listing that breaks off midway must not pass as complete
        if (IsDotOrDotDot(entry->d_name))
            continue;
        const QByteArrayView bytes(entry->d_name);
        if (!IsValidUtf8(bytes)) {
            events.Skipped(path + ShownName(entry->d_name));
            continue;
        }
        const QString &name = DecodedName(bytes, walk.name);

        struct statx status;
        bool haveStatus = false;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            haveStatus = StatEntry(dirFd, entry->d_name, status);
            if (!haveStatus)
                continue; // vanished since the listing
            isFolder = S_ISDIR(status.stx_mode);
        }
        if (isFolder && walk.excludedFolder) {
            if (!haveStatus)
                haveStatus = StatEntry(dirFd, entry->d_name, status);
            if (haveStatus && FolderIdentity(status) == *walk.excludedFolder)
                continue;
        }

        if (isFolder && okIncludeSubfolder) {
            if (!haveStatus)
                haveStatus = StatEntry(dirFd, entry->d_name, status);
            // Without a status the folder is queued anyway, so that its listing reports the fault.
            if (!haveStatus || walk.queuedFolders.emplace(FolderIdentity(status)).second)
                walk.queue.push_back(path + name);
        }

        // The name test needs no status, so it runs first; the tests are independent,
        // so their order does not change which entries are reported.
        if (!((isFolder && walk.anyFolderName) || walk.mask.Matches(name)))
            continue;

        TFileInformations info;
        if (haveStatus || walk.needStatus) {
            if (!haveStatus && !StatEntry(dirFd, entry->d_name, status))
                continue;
            info.Attr = EntryAttributes(status.stx_mode, name, faccessat(dirFd, entry->d_name, W_OK, 0) == 0);
            if (!okLookForAnyFile && (info.Attr & walk.wanted) == 0)
                continue;
            info.Size = isFolder ? 0 : qint64(status.stx_size);
            info.CreationTime = LocalTime((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime,
                                          walk.zone);
            info.LastAccessTime = LocalTime(status.stx_atime, walk.zone);
            info.LastWriteTime = LocalTime(status.stx_mtime, walk.zone);
            if (!PassesDateFilter(info, walk) || !PassesSizeFilter(info))
                continue;
        } else {
            // The listing's type is what a status would say of a folder, a file or anything else.
            info.Attr = EntryAttributes(DTTOIF(entry->d_type), name, true);
        }
        info.Name = name;
        info.Path = path;

        if (isFolder)
            ++walk.stats.FoldersFound;
        else
            ++walk.stats.FilesFound;
        events.Found(std::move(info));
    }
}

bool &TFileSearch::Option(TOptionsKind kind)
{
    switch (kind) {
    case TOptionsKind::okIncludeSubfolder:
        return okIncludeSubfolder;
    case TOptionsKind::okLookForReadOnlyFile:
        return okLookForReadOnlyFile;
    case TOptionsKind::okLookForHiddenFile:
        return okLookForHiddenFile;
    case TOptionsKind::okLookForSystemFile:
        return okLookForSystemFile;
    case TOptionsKind::okLookForDirectory:
        return okLookForDirectory;
    case TOptionsKind::okLookForArchiveFile:
        return okLookForArchiveFile;
    case TOptionsKind::okLookForAnyFile:
        break;
    }
    return okLookForAnyFile;
}

quint32 TFileSearch::WantedAttributes() const
{
    quint32 wanted = 0;
    if (okLookForReadOnlyFile)
        wanted |= FileAttr::ReadOnly;
    if (okLookForHiddenFile)
        wanted |= FileAttr::Hidden;
    if (okLookForSystemFile)
        wanted |= FileAttr::System;
    if (okLookForDirectory)
        wanted |= FileAttr::Directory;
    if (okLookForArchiveFile)
        wanted |= FileAttr::Archive;
    return wanted;
}

bool TFileSearch::PassesDateFilter(const TFileInformations &info, const WalkState &walk) const
{
    if (!FilterOnDate)
        return true;
    auto matches = [&](const QDateTime &time) {
        return DayMatches(time.date(), walk.firstDay, walk.secondDay, DateFilterKind);
    };
    switch (DateFilterFileAccess) {
    case TDateFilterAccessKind::dfakCreatedFiles:
        return matches(info.CreationTime);
    case TDateFilterAccessKind::dfakModifiedFiles:
        return matches(info.LastWriteTime);
    case TDateFilterAccessKind::dfakOpenedFiles:
        return matches(info.LastAccessTime);
    case TDateFilterAccessKind::dfakAnyFiles:
        return matches(info.CreationTime) || matches(info.LastWriteTime) || matches(info.LastAccessTime);
    }
    return false;
}

bool TFileSearch::PassesSizeFilter(const TFileInformations &info) const
{
    if (!FilterOnSize)
        return true;
    return SizeFilterKind == TSizeFilterKind::sfkSmallerOrEqualTo ? info.Size <= SizeFilterSize
                                                                  : info.Size >= SizeFilterSize;
}

} // namespace lexifold
