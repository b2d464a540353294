#pragma once

// Real files that a Debian package ships, for the tests that run on real data. The test's
// CMake target says PACKAGES (cmake/LexifoldTest.cmake), which gives FETCH_PACKAGE and
// FIXTURES_DIR.

#include <QProcess>
#include <QString>

namespace lexifold::test {

/// The folder a Debian package's files are unpacked in, inside the build tree; fetched at the
/// first call of any test (tests/fetch_debian_package.sh), found there afterwards. A package
/// that cannot be fetched ends the test program with the script's error.
inline QString FetchedPackage(const QString &package)
{
    const QString dest = QStringLiteral(FIXTURES_DIR) + u'/' + package;
    QProcess fetch;
    fetch.start(QStringLiteral(FETCH_PACKAGE), {package, dest});
    if (!fetch.waitForFinished(280000) || fetch.exitStatus() != QProcess::NormalExit || fetch.exitCode() != 0)
        qFatal("fetching %s failed: %s", qPrintable(package), fetch.readAllStandardError().constData());
    return dest;
}

} // namespace lexifold::test
