#include "app/DataFolder.h"

#include "common/Settings.h"

using namespace Qt::StringLiterals;

namespace DataFolder {

QString exeDir()
{
    return Settings::instance().exeDir();
}

QString dataDir()
{
    return exeDir() + u"TSTFILES/Kelvora/"_s;
}

QString taxpayerDir(const QString &taxpayerCode)
{
    // The code becomes a folder name: only digits may form it, so no path can be smuggled in.
    if (taxpayerCode.isEmpty())
        return {};
    for (QChar c : taxpayerCode) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return dataDir() + taxpayerCode + u'/';
}

QString versionFile()
{
    return dataDir() + u"Version.TST"_s;
}

} // namespace DataFolder
