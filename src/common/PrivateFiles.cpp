/*
 * Keeps the files and folders the programs create private to their owner, through a process-wide
 * umask and a folder creator that sets owner-only permissions on each folder it makes.
 */
#include "common/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace PrivateFiles {

void usePrivateUmask()
{
    ::umask(077);
}

bool makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // Walks up from the target and puts each missing ancestor in front, so folders are created
    // parent first. It stops at the first existing folder, or at the root, whose parent path is
    // itself.
    for (QString p = absolute; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (p == QFileInfo(p).path())
            break;
    }
    for (const QString &p : std::as_const(missing)) {
        // A failed mkdir is tolerated when the folder exists afterwards, for example when another
        // process made it in the meantime.
        if (!QDir().mkdir(p) && !QFileInfo(p).isDir())
            return false;
        QFile::setPermissions(p, kFolderMode);
    }
    return QFileInfo(absolute).isDir();
}

} // namespace PrivateFiles
