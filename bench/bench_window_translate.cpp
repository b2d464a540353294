// The window's translation of one large PHP language file (see LanguageFileFixture.h), offscreen:
// first as a run in the foreground (the window frozen throughout), then as the Translate button
// runs it (in the background from 512 K characters), with a 10 ms heartbeat on the window's event
// loop telling the longest time the window did not answer. Checks both results against the
// translated copy.
// Usage: bench_window_translate <folder> <entries>

#include "BackgroundTranslation.h"
#include "LanguageFileFixture.h"
#include "MainPage.h"
#include "WindowState.h"
#include "commands/Translation.h"
#include "lexifoldcode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

using namespace lexifold;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_window_translate <folder> <entries>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int entries = QString::fromLocal8Bit(argv[2]).toInt();
    const bench::TLanguageFile file = bench::MakeLanguageFile(folder, entries);

    TWindowState state;
    TfrmMain window(state, file.Store);
    window.Timer->stop();
    window.show();
    window.ConnectClick();
    state.DM.FileName.First();
    window.PageControl->setCurrentWidget(window.TabSheet3);
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    TranslateScript(state);
    const qint64 foregroundMs = timer.elapsed();
    if (window.TranslationText() != file.Translated) {
        std::printf("foreground: RESULT DIFFERS from the translated copy\n");
        return 1;
    }

    qint64 longestGap = 0;
    QElapsedTimer beat;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { longestGap = qMax(longestGap, beat.restart()); });
    QEventLoop loop;
    QObject::connect(window.Background, &TBackgroundTranslation::Ended, &loop, &QEventLoop::quit);
    heartbeat.start();
    beat.start();
    timer.restart();
    window.SpeedButton4Click();
    const qint64 clickMs = timer.elapsed();
    // From here on the run's end, with the paint and anything else the shown result brings.
    const qint64 startGap = qMax(longestGap, beat.restart());
    longestGap = 0;
    if (window.Background->IsRunning())
        loop.exec();
    const qint64 backgroundMs = timer.elapsed();
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    longestGap = qMax(longestGap, beat.elapsed());
    const qint64 endGap = longestGap;
    longestGap = qMax(startGap, endGap);
    if (window.TranslationText() != file.Translated) {
        std::printf("background: RESULT DIFFERS from the translated copy\n");
        return 1;
    }
    std::printf("entries %d, %.1f MB\n", entries, file.Source.toUtf8().size() / 1e6);
    std::printf("window, run in the foreground: %lld ms frozen\n", foregroundMs);
    std::printf("window, Translate button: result after %lld ms, the button back after %lld ms, "
                "longest time without an answer %lld ms (%.2fx the foreground run): %lld ms at the start, "
                "%lld ms from then to 300 ms after the result\n",
                backgroundMs, clickMs, longestGap, double(longestGap) / double(qMax<qint64>(foregroundMs, 1)), startGap,
                endGap);
    return 0;
}
