/*
 * Appends each entry as one compact JSON line stamped with the UTC time in milliseconds; when the
 * file cannot be opened, the entry is dropped without notice.
 */
#include "SandboxLog.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

void SandboxLog::append(QJsonObject entry) const
{
    entry.insert(u"time"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}
