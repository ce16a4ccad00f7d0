/*
 * Builds and checks the attached SHA-1 PKCS #7 messages. sign creates a partial message, adds the
 * one signer, renames its signature algorithm, then lets PKCS7_final hash and sign the content
 * before DER encoding. verify parses strict DER, checks the signature against the certificate
 * carried in the message without checking the chain, and returns the content, both algorithm OIDs
 * and an owned copy of the signer certificate.
 */
#include "transfer/Pkcs7Signature.h"

#include <openssl/objects.h>

using namespace Qt::StringLiterals;

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString oidText(const ASN1_OBJECT *object)
{
    char buffer[80];
    // The last argument 1 forces dotted numbers instead of a short name.
    OBJ_obj2txt(buffer, sizeof buffer, object, 1);
    return QString::fromLatin1(buffer);
}

QDateTime asn1Time(const ASN1_TIME *t)
{
    struct tm tm = {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    // tm counts years from 1900 and months from 0. An absent or unparsable time gives an invalid
    // QDateTime.
    return QDateTime(
        QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
}

} // namespace

std::optional<QByteArray> Pkcs7Signature::sign(QByteArrayView content, const SigningCertificate &signer, QString *error)
{
    if (signer.isNull()) {
        setError(error, u"no certificate with a private key was given"_s);
        return std::nullopt;
    }
    ossl::Bio in(BIO_new_mem_buf(content.data(), int(content.size())));
    // NOATTR leaves out authenticated attributes, so the signature covers the content digest
    // directly; BINARY keeps line endings unchanged.
    const int flags = PKCS7_BINARY | PKCS7_NOATTR | PKCS7_NOSMIMECAP;
    // PARTIAL defers signing, so the signer can be added and its algorithm identifier rewritten
    // before PKCS7_final signs.
    ossl::Pkcs7 p7(PKCS7_sign(nullptr, nullptr, nullptr, nullptr, flags | PKCS7_PARTIAL));
    if (!in || !p7) {
        setError(error, ossl::lastError(u"the signed message could not be made"_s));
        return std::nullopt;
    }
    PKCS7_SIGNER_INFO *si = PKCS7_sign_add_signer(p7.get(), signer.certificate(), signer.key(), EVP_sha1(), flags);
    if (!si) {
        setError(error, ossl::lastError(u"the certificate and key cannot sign"_s));
        return std::nullopt;
    }
    // OpenSSL names the algorithm rsaEncryption; the services expect sha1WithRSAEncryption.
    X509_ALGOR_set0(si->digest_enc_alg, OBJ_nid2obj(NID_sha1WithRSAEncryption), V_ASN1_NULL, nullptr);
    if (PKCS7_final(p7.get(), in.get(), flags) != 1) {
        setError(error, ossl::lastError(u"signing failed"_s));
        return std::nullopt;
    }
    // The first call only measures the size; the second writes into the buffer and moves p
    // forward.
    const int n = i2d_PKCS7(p7.get(), nullptr);
    if (n <= 0) {
        setError(error, ossl::lastError(u"the signed message could not be encoded"_s));
        return std::nullopt;
    }
    QByteArray der(n, '\0');
    auto *p = reinterpret_cast<unsigned char *>(der.data());
    i2d_PKCS7(p7.get(), &p);
    return der;
}

std::optional<Pkcs7Signature::Verified> Pkcs7Signature::verify(QByteArrayView der, QString *error)
{
    const auto *p = reinterpret_cast<const unsigned char *>(der.data());
    ossl::Pkcs7 p7(d2i_PKCS7(nullptr, &p, long(der.size())));
    // The whole input must be consumed, so trailing bytes after the message are refused.
    if (!p7 || p != reinterpret_cast<const unsigned char *>(der.data()) + der.size()) {
        setError(error, u"not a DER PKCS #7 message"_s);
        return std::nullopt;
    }
    if (!PKCS7_type_is_signed(p7.get()) || PKCS7_get_detached(p7.get())) {
        setError(error, u"not an attached signed message"_s);
        return std::nullopt;
    }
    STACK_OF(PKCS7_SIGNER_INFO) *infos = PKCS7_get_signer_info(p7.get());
    if (!infos || sk_PKCS7_SIGNER_INFO_num(infos) != 1) {
        setError(error, u"the message must have exactly one signer"_s);
        return std::nullopt;
    }
    PKCS7_SIGNER_INFO *si = sk_PKCS7_SIGNER_INFO_value(infos, 0);
    Verified result;
    result.signatureAlgorithm = oidText(si->digest_enc_alg->algorithm);
    result.digestAlgorithm = oidText(si->digest_alg->algorithm);

    ossl::Bio out(BIO_new(BIO_s_mem()));
    // NOVERIFY skips the certificate chain, and null certificate arguments make the signer come
    // from the message's own certificates. The content is written to out.
    if (PKCS7_verify(p7.get(), nullptr, nullptr, nullptr, out.get(), PKCS7_NOVERIFY | PKCS7_BINARY) != 1) {
        setError(error, ossl::lastError(u"the signature does not verify"_s));
        return std::nullopt;
    }
    result.content = ossl::bioBytes(out.get());
    STACK_OF(X509) *signers = PKCS7_get0_signers(p7.get(), nullptr, 0);
    if (signers && sk_X509_num(signers) == 1) {
        X509 *cert = sk_X509_value(signers, 0);
        // The certificate belongs to p7 and the stack only points to it, so a reference is taken
        // before result.signer owns it; the stack alone is then freed.
        X509_up_ref(cert);
        result.signer.reset(cert);
        result.notAfter = asn1Time(X509_get0_notAfter(cert));
    }
    sk_X509_free(signers);
    if (!result.signer) {
        setError(error, u"the signer's certificate is not in the message"_s);
        return std::nullopt;
    }
    return result;
}
