// Linked into the GUI tests: run on their own, without ctest, they still need no display.
// A platform named in the environment (xcb, to watch a test) is kept.

#include <QByteArray>
#include <QtGlobal>

namespace {

[[maybe_unused]] const bool kOffscreen = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return true;
}();

} // namespace
