/*
 * Holds a private key and its certificate by reference count: it takes its own references on
 * construction and on copy, and reads subject attributes out of the certificate.
 */
#include "transfer/SigningCertificate.h"

#include <openssl/objects.h>

SigningCertificate::SigningCertificate(EVP_PKEY *key, X509 *certificate, std::shared_ptr<void> keepAlive)
    : m_keepAlive(std::move(keepAlive))
{
    // If the pointer is null or the reference cannot be taken, the member stays empty and isNull()
    // reports true.
    if (key && EVP_PKEY_up_ref(key) == 1)
        m_key.reset(key);
    if (certificate && X509_up_ref(certificate) == 1)
        m_certificate.reset(certificate);
}

SigningCertificate::~SigningCertificate() = default;

SigningCertificate::SigningCertificate(const SigningCertificate &other)
    : SigningCertificate(other.m_key.get(), other.m_certificate.get(), other.m_keepAlive)
{
}

// The copy takes its fresh references first. keepAlive is replaced last, so the old key and
// certificate are released while their old keepAlive still holds.
SigningCertificate &SigningCertificate::operator=(const SigningCertificate &other)
{
    if (this != &other) {
        SigningCertificate copy(other);
        m_key = std::move(copy.m_key);
        m_certificate = std::move(copy.m_certificate);
        m_keepAlive = std::move(copy.m_keepAlive);
    }
    return *this;
}

QString SigningCertificate::subjectAttribute(const QString &name) const
{
    if (!m_certificate)
        return {};
    const X509_NAME *subject = X509_get_subject_name(m_certificate.get());
    const int count = X509_NAME_entry_count(subject);
    for (int i = 0; i < count; ++i) {
        const X509_NAME_ENTRY *entry = X509_NAME_get_entry(subject, i);
        const ASN1_OBJECT *object = X509_NAME_ENTRY_get_object(entry);
        const int nid = OBJ_obj2nid(object);
        char oid[80];
        OBJ_obj2txt(oid, sizeof oid, object, 1);
        const QString shortName = nid != NID_undef ? QString::fromLatin1(OBJ_nid2sn(nid)) : QString();
        const QString longName = nid != NID_undef ? QString::fromLatin1(OBJ_nid2ln(nid)) : QString();
        // Short and long names match case-insensitively, the dotted OID only exactly; the first
        // matching entry decides the result.
        if (name.compare(shortName, Qt::CaseInsensitive) != 0 && name.compare(longName, Qt::CaseInsensitive) != 0
            && name != QString::fromLatin1(oid))
            continue;
        unsigned char *utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        // If the value cannot be converted to UTF-8, the result is an empty string and later
        // entries are not tried.
        if (n < 0)
            return {};
        const QString value = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
        OPENSSL_free(utf8);
        return value;
    }
    return {};
}
