#include "Error.h"
#include "InterfaceLanguage.h"
#include "WindowState.h"
#include "data/DatabaseLocation.h"
#include "lexifoldcode.h"

#include <QApplication>
#include <cstdio>

namespace {

// Without a display Qt would abort with a terse plugin message; say what is missing instead.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!HasDisplay()) {
        std::fputs("lexifold: no display found (DISPLAY is not set). Start it from a desktop session, "
                   "or under a virtual display: xvfb-run lexifold\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexifold"));
    QApplication::setOrganizationName(QStringLiteral("Lexifold")); // where the window keeps its layout
    QString databasePath;
    try {
        lexifold::InstallInterfaceLanguage(lexifold::LanguageFromArguments(QApplication::arguments()));
        databasePath = lexifold::DatabasePathFromArguments(QApplication::arguments());
    } catch (const lexifold::Error &e) {
        std::fprintf(stderr, "lexifold: %s\n", e.what());
        return 2;
    }
    lexifold::TWindowState state; // outlives the window, whose widgets watch its data module
    lexifold::TfrmMain frmMain(state, databasePath);
    frmMain.show();
    return app.exec();
}
