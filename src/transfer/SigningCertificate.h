#pragma once

#include "transfer/OpenSslPtr.h"

#include <QString>

#include <memory>

// A certificate together with the private key that signs for it, from any source: a PKCS #11
// token (libp11 gives an EVP_PKEY), a PKCS #12 file, or a key made in a test. keepAlive holds
// whatever must outlive the key (a token session, a loaded module); it is released last.
class SigningCertificate
{
public:
    SigningCertificate() = default;
    // Takes its own references to key and certificate; the caller keeps its own.
    SigningCertificate(EVP_PKEY *key, X509 *certificate, std::shared_ptr<void> keepAlive = {});
    ~SigningCertificate();
    SigningCertificate(const SigningCertificate &other);
    SigningCertificate &operator=(const SigningCertificate &other);

    bool isNull() const { return !m_key || !m_certificate; }
    EVP_PKEY *key() const { return m_key.get(); }
    X509 *certificate() const { return m_certificate.get(); }

    // Subject attribute by its short name or dotted OID, compared case-insensitively
    // ("serialNumber", "SERIALNUMBER", "2.5.4.5"); empty when absent.
    QString subjectAttribute(const QString &name) const;

private:
    std::shared_ptr<void> m_keepAlive; // declared first: destroyed after the key and certificate
    ossl::PKey m_key;
    ossl::Cert m_certificate;
};
