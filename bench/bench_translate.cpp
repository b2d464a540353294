// Builds a PHP language file of N entries with its translated copy, extracts it and translates
// it in both "Use token" states, checks the result against the copy and prints the times.
// Usage: bench_translate <folder> <entries>   (writes <folder>/en/lang.php and <folder>/de/lang.php)

#include "LanguageFileFixture.h"
#include "WindowState.h"
#include "commands/Translation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace lexifold;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_translate <folder> <entries>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int entries = QString::fromLocal8Bit(argv[2]).toInt();
    const bench::TLanguageFile file = bench::MakeLanguageFile(folder, entries);
    std::printf("entries %d, %.1f MB: extract %d phrases in %lld ms\n", entries, file.Source.toUtf8().size() / 1e6,
                file.Extracted, file.ExtractMs);

    TWindowState state;
    TDM &dm = state.DM;
    dm.Connect(file.Store);
    dm.ProductsList.Open();
    dm.FileName.First(); // the file and its phrases, with their translations
    QElapsedTimer timer;
    for (const bool useToken : {true, false}) {
        dm.OwnView.UseTokenChecked = useToken;
        timer.restart();
        TranslateScript(state);
        const qint64 ms = timer.elapsed();
        SaveTranslated(state);
        const bool same = dm.OwnView.Translation == file.Translated;
        std::printf("translate, use token %s: %lld ms, %s\n", useToken ? "on " : "off", ms,
                    same ? "result equals the translated copy" : "RESULT DIFFERS from the translated copy");
        if (!same)
            return 1;
    }
    return 0;
}
