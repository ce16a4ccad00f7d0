#pragma once

#include "transfer/OpenSslPtr.h"

#include <QString>

// The training service's RSA key pairs, made on first start and kept (private, mode 0600) in
// its data folder; nothing of them is ever committed. The client gets their public blobs
// through the client settings file.
class SandboxKeys
{
public:
    bool loadOrCreate(const QString &dataDir, QString *error);

    // The payload key the main window installs before each send (client setting PayloadKey).
    EVP_PKEY *payloadKey() const { return m_payload.get(); }
    // The client's starting payload key (client setting DefaultPayloadKey).
    EVP_PKEY *defaultPayloadKey() const { return m_defaultPayload.get(); }
    // Wraps the one-time key of the client information (client setting ExtendedInfoKey).
    EVP_PKEY *extendedInfoKey() const { return m_extendedInfo.get(); }
    // The password of the client information's outer layer: the Base64 public blob of a
    // further key, as the administration's own is (client setting OuterPassword).
    QString outerPassword() const { return m_outerPassword; }

    static QString publicBlobBase64(EVP_PKEY *key);

private:
    ossl::PKey m_payload;
    ossl::PKey m_defaultPayload;
    ossl::PKey m_extendedInfo;
    QString m_outerPassword;
};
