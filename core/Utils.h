#pragma once

#include <QString>

namespace lexifold {

/// The short version text: major, ".", build (0.0.0.975 gives "0.975").
QString VersionText(unsigned major, unsigned minor, unsigned release, unsigned build);

/// The version text of this build.
QString FileVersionString();

/// The window caption: "Lexifold ver. " + version text + " beta".
QString MainCaption(const QString &versionText);

} // namespace lexifold
