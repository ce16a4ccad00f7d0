#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <QByteArray>
#include <QString>

#include <memory>

// Owning pointers for the OpenSSL objects the transfer code handles.
namespace ossl {

struct Free {
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
    void operator()(EVP_PKEY_CTX *p) const { EVP_PKEY_CTX_free(p); }
    void operator()(X509 *p) const { X509_free(p); }
    void operator()(PKCS7 *p) const { PKCS7_free(p); }
    void operator()(BIO *p) const { BIO_free_all(p); }
    void operator()(BIGNUM *p) const { BN_free(p); }
    void operator()(EVP_MD_CTX *p) const { EVP_MD_CTX_free(p); }
};

using PKey = std::unique_ptr<EVP_PKEY, Free>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, Free>;
using Cert = std::unique_ptr<X509, Free>;
using Pkcs7 = std::unique_ptr<PKCS7, Free>;
using Bio = std::unique_ptr<BIO, Free>;
using BigNum = std::unique_ptr<BIGNUM, Free>;

// The oldest error in OpenSSL's queue as text (the queue is emptied), or fallback.
QString lastError(const QString &fallback = QString());

// Reads the bytes of a memory BIO.
QByteArray bioBytes(BIO *bio);

} // namespace ossl
