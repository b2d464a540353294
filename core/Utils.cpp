#include "Utils.h"

#include "BuildInfo.h"

namespace lexifold {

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
    return QStringLiteral("Lexifold ver. ") + versionText + QStringLiteral(" beta");
}

} // namespace lexifold
