/*
 * Shortens the build's four version numbers to two and puts a version text into the caption.
 */
#include "Utils.h"

#include "BuildInfo.h"
#include "CoreText.h"

namespace lexifold {

// Builds that differ only in minor or release get the same text.
QString VersionText(unsigned major, unsigned /*minor*/, unsigned /*release*/, unsigned build)
{
    return QString::number(major) + u'.' + QString::number(build);
}

QString FileVersionString()
{
    return VersionText(build::versionMajor, build::versionMinor, build::versionRelease, build::versionBuild);
}

QString MainCaption(const QString &versionText)
{
    return TCoreText::tr("Lexifold ver. %1 beta").arg(versionText);
}

} // namespace lexifold
