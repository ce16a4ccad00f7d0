#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantList>

class SandboxKeys;
class TaxpayerRegistry;

// Takes a SaveData call apart as the administration would: checks the signatures of a signed
// declaration (types 11 to 15), unwraps the one-time keys with the service's private keys,
// decrypts the payload and the client information (with its outer password layer), verifies
// the SHA-512 digest and parses the value lists.
class DeclarationDecoder
{
public:
    DeclarationDecoder(const SandboxKeys &keys, const TaxpayerRegistry &registry, QString outerPassword);

    struct Result {
        qint64 code = 0; // 0: decoded and consistent; otherwise the refusal code
        QString reason; // why refused (English, for the log)
        QJsonObject document; // everything decoded so far
        QString hashedData;
    };

    // arguments: the 16 SaveData arguments in contract order.
    Result decode(const QVariantList &arguments) const;

    static constexpr int kEstateValues = 174;
    static constexpr int kRowValues = 71;

private:
    const SandboxKeys &m_keys;
    const TaxpayerRegistry &m_registry;
    QString m_outerPassword;
};
