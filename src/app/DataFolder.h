#pragma once

#include <QString>

// Where declarations live: ExeDir + "TSTFILES/Kelvora/", one folder per taxpayer below it.
namespace DataFolder {

QString exeDir();
QString dataDir();                               // with a trailing separator
QString taxpayerDir(const QString &taxpayerCode);  // empty when the code is not all digits
QString versionFile();

} // namespace DataFolder
