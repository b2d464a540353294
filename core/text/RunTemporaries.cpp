#include "text/RunTemporaries.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexifold {

namespace {

constexpr char kMark[] = ".lexifold-";

// Eight hex digits of the host's name: a run on another machine sharing the folder has its
// own, and whether its process lives cannot be asked here.
const QByteArray &HostMark()
{
    static const QByteArray mark = [] {
        char name[HOST_NAME_MAX + 1] = {};
        if (::gethostname(name, sizeof name - 1) != 0)
            name[0] = '\0';
        quint32 hash = 2166136261u; // FNV-1a
        for (const char *c = name; *c != '\0'; ++c)
            hash = (hash ^ quint8(*c)) * 16777619u;
        return QByteArray::number(hash, 16).rightJustified(8, '0');
    }();
    return mark;
}

// The number written at `at` (moving past it); -1 where no digit or too many stand there.
qint64 NumberAt(const QByteArray &text, qsizetype &at)
{
    const qsizetype from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at == from || at - from > 10)
        return -1;
    return text.mid(from, at - from).toLongLong();
}

// Whether `c` stands at `at`, moving past it.
bool Takes(const QByteArray &text, qsizetype &at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// The id of the process that wrote a temporary file of this host under this name; 0 when the
// name is not one of ours: "." NAME ".lexifold-" HOST "-" PID "-" COUNTER ["-" ATTEMPT].
pid_t WriterOf(const QByteArray &name)
{
    const qsizetype mark = name.lastIndexOf(kMark);
    if (!name.startsWith('.') || mark <= 1)
        return 0;
    qsizetype at = mark + qsizetype(sizeof kMark) - 1;
    if (name.mid(at, HostMark().size()) != HostMark())
        return 0;
    at += HostMark().size();
    if (!Takes(name, at, '-'))
        return 0;
    const qint64 pid = NumberAt(name, at);
    if (pid <= 0 || !Takes(name, at, '-') || NumberAt(name, at) < 0)
        return 0;
    if (Takes(name, at, '-') && NumberAt(name, at) < 0)
        return 0;
    return at == name.size() && pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : 0;
}

bool Runs(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

QByteArray RunTemporaryName(const QByteArray &destination, int attempt)
{
    const qsizetype slash = destination.lastIndexOf('/');
    const QByteArray folder = destination.left(slash + 1);
    const QByteArray name = destination.mid(slash + 1).left(200); // within the system's name limit
    static std::atomic<int> counter = 0;                          // temporary files are written on several threads
    return folder + '.' + name + kMark + HostMark() + '-' + QByteArray::number(::getpid()) + '-'
           + QByteArray::number(++counter) + (attempt > 0 ? '-' + QByteArray::number(attempt) : QByteArray());
}

void RemoveDeadRunsTemporaries(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *entries = ::fdopendir(fd);
    if (!entries) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        const pid_t writer = WriterOf(name);
        struct stat status;
        if (writer > 0 && !Runs(writer) && ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode))
            ::unlinkat(fd, entry->d_name, 0); // one that cannot be removed stays as it was
    }
    ::closedir(entries);
}

} // namespace lexifold
