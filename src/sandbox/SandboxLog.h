#pragma once

#include <QJsonObject>
#include <QString>

// Appends one JSON object per line to a file of the data folder (requests.jsonl, errorlog.jsonl),
// so trainers and tests can see what reached the service. Passwords and service credentials
// are never written: callers pass redacted objects.
class SandboxLog
{
public:
    explicit SandboxLog(QString path)
        : m_path(std::move(path))
    {
    }
    void append(QJsonObject entry) const;
    QString path() const { return m_path; }

private:
    QString m_path;
};
