// Times the folder walk alone: TFileSearch over a tree with one mask, every option on,
// best of several runs, beside a QDirIterator walk that does the same per-entry work.
// Usage: bench_walk ROOT [MASK] [RUNS]

#include "scan/FileMask.h"
#include "scan/FileSearch.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace lexifold;

namespace {

// Both walks reach Best as callables returning how many entries they reported, so the timing loop
// knows nothing of either. The engine's runs come first, the iterator's second, over the same root
// and mask, and each gets one printed line. The two counts are printed for the reader to compare;
// the code does not compare them.
struct Run {
    qint64 ms = 0;
    qint64 reported = 0;
};

Run Best(int runs, const std::function<qint64()> &walk)
{
    // The -1 marks that no run was kept yet, since 0 ms is a possible time. For runs of 12, 9 and
    // 9 ms the second is kept: a tie does not replace it.
    Run best{-1, 0};
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const qint64 reported = walk();
        const qint64 ms = timer.elapsed();
        if (best.ms < 0 || ms < best.ms)
            best = {ms, reported};
    }
    return best;
}

qint64 EngineWalk(const QString &root, const QString &mask)
{
    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.Filter = mask;
    search.RootPath = root;
    qint64 reported = 0;
    search.OnFileFinded = [&](const TFileInformations &) { ++reported; };
    if (!search.Execute())
        std::fprintf(stderr, "walk stopped at %s\n", qPrintable(search.FailedFolder()));
    return reported;
}

// The same report as the engine's: name test, then size, kind and the three times.
qint64 DirIteratorWalk(const QString &root, const QString &mask)
{
    const TFileMask compiled(mask);
    qint64 reported = 0;
    // AllEntries leaves out hidden and system entries, so both are asked for by name.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The name is tested before size and times are asked for, so an entry outside the mask
        // skips that work.
        if (!compiled.Matches(info.fileName()))
            continue;
        TFileInformations record;
        record.Name = info.fileName();
        record.Path = info.path() + u'/';
        record.Attr = info.isWritable() ? 0 : FileAttr::ReadOnly;
        record.Size = info.isDir() ? 0 : info.size();
        // Where no birth time is available, the metadata change time takes its place.
        record.CreationTime = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
        record.LastAccessTime = info.lastRead();
        record.LastWriteTime = info.lastModified();
        reported += record.Name.isEmpty() ? 0 : 1;
    }
    return reported;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_walk ROOT [MASK] [RUNS]\n");
        return 2;
    }
    const QString root = args.at(1);
    const QString mask = args.value(2, QStringLiteral("*.php"));
    // Text that is no number converts to 0 and is raised to 1, so Best has at least one run to
    // return.
    const int runs = std::max(1, args.value(3, QStringLiteral("5")).toInt());

    const Run engine = Best(runs, [&] { return EngineWalk(root, mask); });
    std::printf("TFileSearch walk   mask %-8s best of %d: %6lld ms, %lld entries reported\n", qPrintable(mask), runs,
                engine.ms, engine.reported);
    const Run iterator = Best(runs, [&] { return DirIteratorWalk(root, mask); });
    std::printf("QDirIterator walk  mask %-8s best of %d: %6lld ms, %lld entries reported\n", qPrintable(mask), runs,
                iterator.ms, iterator.reported);
    return 0;
}
