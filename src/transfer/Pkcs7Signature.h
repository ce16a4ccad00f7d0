#pragma once

#include "transfer/OpenSslPtr.h"
#include "transfer/SigningCertificate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Attached PKCS #7 SignedData as the administration's services expect it: one signer, SHA-1,
// the signature algorithm named sha1WithRSAEncryption (1.2.840.113549.1.1.5), the signer's
// certificate included, binary content, DER.
class Pkcs7Signature
{
public:
    // DER of the signed message; nullopt with OpenSSL's reason (a refused token PIN, a removed
    // token, a certificate without key ...).
    static std::optional<QByteArray> sign(QByteArrayView content, const SigningCertificate &signer, QString *error);

    struct Verified {
        QByteArray content;
        ossl::Cert signer;
        QString signatureAlgorithm; // dotted OID
        QString digestAlgorithm; // dotted OID
        QDateTime notAfter; // the signer certificate's expiry (UTC)
    };
    // Checks the signature (not the certificate chain) and returns the content and signer.
    static std::optional<Verified> verify(QByteArrayView der, QString *error);
};
