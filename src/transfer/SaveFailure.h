#pragma once

#include <QString>

// Why a file could not be saved, told in words the user can act on instead of the system's
// "Unknown error".
namespace SaveFailure {

enum class Cause { FolderMissing, PermissionDenied, DiskFull, Other };

// Looks at the file's folder after a failed save of `bytes` bytes to path.
Cause diagnose(const QString &path, qint64 bytes);
// The Persian text of a cause; detail (the system's own words) is used for Other only.
QString text(Cause cause, const QString &path, const QString &detail);

} // namespace SaveFailure
