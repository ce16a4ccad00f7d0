#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The training service's registry of test taxpayers (answered by IsAuthenticatedSimple) and
// permit holders (answered by validateAuthorizeduser), kept as registry.json in the data
// folder. A default registry is written on first start; trainers edit the file.
class TaxpayerRegistry
{
public:
    bool load(const QString &dataDir, QString *error);

    // The registration text of a taxpayer: 22 single-quoted values joined by ","; nullopt for
    // an unknown username or a wrong password.
    std::optional<QString> registrationText(const QString &username, const QString &password) const;

    // validateAuthorizeduser: the holder's positive result, or -31 (wrong login or password),
    // -33 (permit disabled), -32 (not from one of the holder's registered computers).
    int permitHolderResult(const QString &login, const QString &password, const QString &userMacAdr) const;

    static QJsonObject defaultRegistry();
    static QString registrationText(const QJsonObject &taxpayer);

private:
    QList<QJsonObject> m_taxpayers;
    QList<QJsonObject> m_permitHolders;
};
