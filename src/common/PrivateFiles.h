#pragma once

#include <QFileDevice>
#include <QString>

// What the programs write holds names, national codes and addresses: it is readable by its
// owner alone, whatever the session's umask says.
namespace PrivateFiles {

constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolderMode
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Called first thing by every program, so that whatever a library creates is private too.
void usePrivateUmask();

// Creates the folder and its missing parents as 0700 (an existing folder keeps its mode: it
// may be one the user shares on purpose). False when it cannot be created.
bool makeFolder(const QString &path);

} // namespace PrivateFiles
