/*
 * Creates an in-memory RSA key and a self-signed X.509 v3 certificate for it, with the given
 * common name, optional serialNumber attribute and end date, and wraps both in a
 * SigningCertificate; a failed key, certificate or signature yields an empty one.
 */
#include "support/TestCertificates.h"

#include <openssl/rsa.h>
#include <openssl/x509v3.h>

namespace TestCertificates {

SigningCertificate make(const QString &commonName, const QString &serialNumber, const QDateTime &notAfter, int bits)
{
    ossl::PKey key(EVP_RSA_gen(unsigned(bits)));
    ossl::Cert cert(X509_new());
    if (!key || !cert)
        return {};
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // notBefore is an hour ago, or two hours before the end when that is earlier, so a certificate
    // that already ended still starts before its end.
    ASN1_TIME_set(X509_getm_notBefore(cert.get()), time_t(std::min(now - 3600, notAfter.toSecsSinceEpoch() - 7200)));
    ASN1_TIME_set(X509_getm_notAfter(cert.get()), time_t(notAfter.toSecsSinceEpoch()));
    X509_NAME *name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    if (!serialNumber.isEmpty()) {
        const QByteArray sn = serialNumber.toUtf8();
        X509_NAME_add_entry_by_txt(
            name, "serialNumber", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(sn.constData()), -1, -1, 0);
    }
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key.get());
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return {};
    return SigningCertificate(key.get(), cert.get());
}

} // namespace TestCertificates
