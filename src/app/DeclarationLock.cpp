#include "app/DeclarationLock.h"

#include "transfer/SaveFailure.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

using namespace Qt::StringLiterals;

DeclarationLock::DeclarationLock(const QString &headerPath)
    : m_path(lockPathOf(headerPath))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    // Only a dead holder makes a lock stale: the entry form may hold it for hours.
    m_lock->setStaleLockTime(0);
}

DeclarationLock::~DeclarationLock() = default;

QString DeclarationLock::lockPathOf(const QString &headerPath)
{
    return headerPath + u".lock"_s;
}

bool DeclarationLock::tryLock(int timeoutMs)
{
    if (m_lock->isLocked())
        return true;
    m_holder.clear();
    if (m_lock->tryLock(timeoutMs))
        return true;
    m_holder = describeHolder();
    return false;
}

void DeclarationLock::unlock()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}

bool DeclarationLock::isLocked() const
{
    return m_lock->isLocked();
}

QString DeclarationLock::describeHolder() const
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (m_lock->error() != QLockFile::LockFailedError || !m_lock->getLockInfo(&pid, &host, &program)) {
        // Not held by another program: the lock file itself could not be written. Say why, as a
        // failed save does (a missing folder, no permission, a full disk).
        const SaveFailure::Cause cause = SaveFailure::diagnose(m_path, 0);
        if (cause == SaveFailure::Cause::Other)
            return u"اظهارنامه قفل نشد: پوشه آن قابل نوشتن نيست."_s;
        return SaveFailure::text(cause, m_path, QString());
    }
    const QDateTime since = QFileInfo(m_path).lastModified();
    if (program.isEmpty())
        program = u"نامعلوم"_s;
    return u"اين اظهارنامه از %1 در دست برنامه %2 (شناسه فرايند %3%4) است؛ تا آن برنامه اظهارنامه را نبسته است، "
           u"تغيير آن ممکن نيست."_s.arg(since.toString(u"yyyy-MM-dd HH:mm:ss"_s), program, QString::number(pid),
               host.isEmpty() ? QString() : u" روي "_s + host);
}
