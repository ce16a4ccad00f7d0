#include "transfer/SaveFailure.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace SaveFailure {

Cause diagnose(const QString &path, qint64 bytes)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return Cause::FolderMissing;
    const QByteArray folderName = QFile::encodeName(folder.absoluteFilePath());
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        return Cause::PermissionDenied;
    if (file.exists() && (file.isDir() || !file.isWritable()))
        return Cause::PermissionDenied;
    const QStorageInfo storage(folder.absoluteFilePath());
    // The temporary copy needs the whole file beside the old one, plus a block for the rename.
    if (storage.isValid() && storage.bytesAvailable() < bytes + 4096)
        return Cause::DiskFull;
    return Cause::Other;
}

QString text(Cause cause, const QString &path, const QString &detail)
{
    const QString folder = QFileInfo(path).absolutePath();
    switch (cause) {
    case Cause::FolderMissing: return u"فايل %1 ذخيره نشد: پوشه %2 وجود ندارد"_s.arg(path, folder);
    case Cause::PermissionDenied:
        return u"فايل %1 ذخيره نشد: اجازه نوشتن در پوشه %2 وجود ندارد"_s.arg(path, folder);
    case Cause::DiskFull: return u"فايل %1 ذخيره نشد: فضاي خالي ديسک کافي نيست"_s.arg(path);
    case Cause::Other: break;
    }
    // Qt says "Unknown error" when the system gave no reason: that tells the user nothing.
    if (detail.isEmpty() || detail == u"Unknown error"_s)
        return u"فايل %1 ذخيره نشد: نوشتن در ديسک انجام نشد"_s.arg(path);
    return u"فايل %1 ذخيره نشد: %2"_s.arg(path, detail);
}

} // namespace SaveFailure
