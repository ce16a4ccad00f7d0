/*
 * Cleanup of the header's folder runs before the lock is tried, even when another program then
 * turns out to hold it.
 */
#include "cli/CommandLock.h"

#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"

#include <QFileInfo>

bool lockForWriting(DeclarationLock &lock, const QString &headerPath, QTextStream &err)
{
    DeclarationSet::removeLeftovers(QFileInfo(headerPath).absolutePath());
    if (lock.tryLock())
        return true;
    err << lock.holderText() << Qt::endl;
    return false;
}
