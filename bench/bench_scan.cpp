// Times the whole Scan command: the walk plus one stored file-list row per reported entry,
// each run on a fresh database. Usage: bench_scan ROOT [MASK] [RUNS]

#include "WindowState.h"
#include "commands/ScanCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace lexifold;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_scan ROOT [MASK] [RUNS]\n");
        return 2;
    }
    const QString root = args[1];
    const QString mask = args.value(2, QStringLiteral("*.php"));
    const int runs = args.value(3, QStringLiteral("5")).toInt();
    qint64 best = -1;
    int added = 0;
    for (int run = 0; run < runs; ++run) {
        // The folder is declared before the state, so the state and its connection are destroyed
        // first and the database file is removed after them.
        QTemporaryDir dir;
        TWindowState state;
        state.DM.Connect(dir.filePath(QStringLiteral("scan.db")));
        state.DM.RunCommand(QStringLiteral("insert into ProductsList (ProductName, SrcPath) values ('bench', ?)"),
                            {root});
        // The project row, the open list and the mask are all in place before the timer starts, so
        // the time covers ScanFiles alone.
        state.DM.ProductsList.Open();
        state.DM.OwnView.Mask = mask;
        QElapsedTimer timer;
        timer.start();
        const TScanResult result = ScanFiles(state);
        const qint64 ms = timer.elapsed();
        // This keeps the last run's count. Each run begins with an empty file list, so the counts
        // agree as long as ROOT doesn't change meanwhile.
        added = result.FilesAdded + result.FoldersAdded;
        if (best < 0 || ms < best)
            best = ms;
    }
    std::printf("Scan command, rows stored, '%s'  best of %d: %6lld ms, %d rows stored\n", qPrintable(mask), runs,
                static_cast<long long>(best), added);
    return 0;
}
