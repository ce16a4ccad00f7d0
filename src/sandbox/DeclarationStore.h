#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

// The declarations the training service received: accepted ones as
// declarations/<trace code>.json, and the ones answered -401/-402 kept in memory until
// CallSaveDataAgainNatural confirms them.
class DeclarationStore
{
public:
    bool open(const QString &dataDir, QString *error);

    // True when a declaration with this payload digest was accepted before.
    bool knows(const QString &hashedData) const { return m_accepted.contains(hashedData); }
    bool save(const QString &traceCode, const QJsonObject &declaration, QString *error);

    void keepPending(const QString &hashedData, const QJsonObject &declaration);
    std::optional<QJsonObject> takePending(const QString &hashedData);

private:
    QString m_dir;
    QSet<QString> m_accepted;
    QHash<QString, QJsonObject> m_pending;
};
