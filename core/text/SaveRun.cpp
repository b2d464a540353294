#include "text/SaveRun.h"

#include "CoreText.h"
#include "Error.h"
#include "text/RunTemporaries.h"
#include "text/ScriptFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexifold {

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a save of the path writes: a symbolic link is followed to the file it names (also
// one that does not exist yet), as QSaveFile does for a single save.
QString SavedFile(const QString &path)
{
    QFileInfo target(path);
    int depth = 128;
    while (--depth > 0 && target.isSymLink())
        target.setFile(target.symLinkTarget());
    return depth > 0 ? target.filePath() : path;
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Waits until everything written to the file systems holding the folders is on disk: one
// syncfs per file system. Where the system refuses syncfs, each folder and each file given is
// flushed on its own instead.
void SyncFileSystems(const QSet<QByteArray> &folders, const QList<QByteArray> &files, const QString &anyPath)
{
    QSet<dev_t> synced;
    bool fallBack = false;
    for (const QByteArray &folder : folders) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            throw Error(TCoreText::tr("Cannot write file %1: %2").arg(anyPath, SystemError(errno)));
        struct stat status;
        int failure = 0;
        if (::fstat(fd, &status) != 0)
            failure = errno;
        else if (!fallBack && !synced.contains(status.st_dev)) {
            if (::syncfs(fd) == 0)
                synced.insert(status.st_dev);
            else if (errno == ENOSYS || errno == EPERM)
                fallBack = true;
            else
                failure = errno;
        }
        if (fallBack && failure == 0 && ::fsync(fd) != 0)
            failure = errno;
        ::close(fd);
        if (failure != 0)
            throw Error(TCoreText::tr("Cannot write file %1: %2").arg(anyPath, SystemError(failure)));
    }
    if (!fallBack)
        return;
    for (const QByteArray &file : files) {
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        const int failure = fd < 0 ? errno : ::fdatasync(fd) == 0 ? 0 : errno;
        if (fd >= 0)
            ::close(fd);
        if (failure != 0)
            throw Error(TCoreText::tr("Cannot write file %1: %2").arg(QFile::decodeName(file), SystemError(failure)));
    }
}

QByteArray FolderOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : file.left(slash);
}

} // namespace

TSaveRun::~TSaveRun()
{
    for (const TPendingFile &file : std::as_const(m_pending))
        ::unlink(file.temporary.constData());
}

TSaveRun::TTemporary::~TTemporary()
{
    if (!IsEmpty())
        ::unlink(m_file.temporary.constData());
}

TSaveRun::TTemporary::TTemporary(TTemporary &&other) noexcept : m_file(std::exchange(other.m_file, TPendingFile())) {}

TSaveRun::TTemporary &TSaveRun::TTemporary::operator=(TTemporary &&other) noexcept
{
    TTemporary gone(std::move(*this));
    m_file = std::exchange(other.m_file, TPendingFile());
    return *this;
}

void TSaveRun::Write(const QString &path, const QByteArray &bytes)
{
    m_pending.append(WritePieces(path, [&bytes](const TSink &sink) { sink(bytes); }));
}

void TSaveRun::Write(const QString &path, const QString &text, const TScriptEncoding &encoding)
{
    Adopt(WriteTemporary(path, text, encoding));
}

TSaveRun::TTemporary TSaveRun::WriteTemporary(const QString &path, const QString &text, const TScriptEncoding &encoding)
{
    return TTemporary(WritePieces(path, [&](const TSink &sink) { EncodeScriptPieces(text, encoding, path, sink); }));
}

void TSaveRun::Adopt(TTemporary file)
{
    m_pending.append(std::exchange(file.m_file, TPendingFile()));
}

TSaveRun::TPendingFile TSaveRun::WritePieces(const QString &path, const std::function<void(const TSink &)> &pieces)
{
    const QString saved = QFileInfo(SavedFile(path)).absoluteFilePath();
    const QString folder = QFileInfo(saved).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(TCoreText::tr("Cannot create folder %1 for file %2").arg(folder, path));
    const QByteArray destination = QFile::encodeName(saved);

    TPendingFile file{QByteArray(), destination, path};
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        file.temporary = RunTemporaryName(destination, attempt);
        fd = ::open(file.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            throw Error(TCoreText::tr("Cannot create file %1: %2").arg(path, SystemError(errno)));
    }
    // A file that fails is never renamed: a commit after the error keeps the files before it.
    const auto forget = [&file] { ::unlink(file.temporary.constData()); };
    // A file written anew keeps the permissions the destination had.
    struct stat existing;
    int failure = 0;
    if (::stat(destination.constData(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0)
        failure = errno;
    try {
        if (failure == 0) {
            pieces([&](const QByteArray &piece) {
                if (failure == 0 && !WriteAll(fd, piece))
                    failure = errno;
            });
        }
    } catch (...) {
        ::close(fd);
        forget();
        throw; // a text the encoding cannot hold
    }
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        forget();
        throw Error(TCoreText::tr("Cannot write file %1: %2").arg(path, SystemError(failure)));
    }
    return file;
}

void TSaveRun::Commit()
{
    if (m_pending.isEmpty())
        return;
    QSet<QByteArray> folders;
    QList<QByteArray> temporaries;
    temporaries.reserve(m_pending.size());
    for (const TPendingFile &file : std::as_const(m_pending)) {
        folders.insert(FolderOf(file.destination));
        temporaries.append(file.temporary);
    }
    SyncFileSystems(folders, temporaries, m_pending.first().path);

    qsizetype renamed = 0;
    const auto forgetRenamed = [&] { m_pending.remove(0, renamed); };
    for (const TPendingFile &file : std::as_const(m_pending)) {
        if (::rename(file.temporary.constData(), file.destination.constData()) != 0) {
            const int failure = errno;
            forgetRenamed();
            throw Error(TCoreText::tr("Cannot write file %1: %2").arg(file.path, SystemError(failure)));
        }
        ++renamed;
    }
    const QString anyPath = m_pending.first().path;
    forgetRenamed();
    // What a killed run left in these folders goes now; the sync below makes that durable too.
    for (const QByteArray &folder : std::as_const(folders))
        RemoveDeadRunsTemporaries(folder);
    // The new names themselves on disk, so that a run reported done stays done.
    SyncFileSystems(folders, {}, anyPath);
}

} // namespace lexifold
