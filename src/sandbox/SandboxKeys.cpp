/*
 * Loads or creates the training service's four 1024-bit RSA key pairs in the keys folder of the
 * data folder. loadOrCreate takes them in a fixed order and stops at the first failure. Each one
 * goes through loadOrMake, which reads an existing PEM file or generates a key and saves it
 * readable by its owner only. The outer-password key is kept only as its Base64 public blob.
 */
#include "SandboxKeys.h"

#include "transfer/CryptoApiBlob.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/pem.h>
#include <openssl/rsa.h>

using namespace Qt::StringLiterals;

namespace {

constexpr unsigned kKeyBits = 1024; // the administration's keys are 1024-bit

// For an existing file, the error is set when its key cannot be parsed or has another size.
ossl::PKey loadOrMake(const QString &path, QString *error)
{
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"cannot read %1"_s.arg(path);
            return {};
        }
        const QByteArray pem = file.readAll();
        ossl::Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
        ossl::PKey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
        if (!key || EVP_PKEY_get_bits(key.get()) != int(kKeyBits))
            *error = u"%1 is not a %2-bit RSA private key"_s.arg(path).arg(kKeyBits);
        return key;
    }
    // A missing file means a first start: a new key is generated, written as unencrypted PEM and
    // saved atomically with owner-only permissions.
    ossl::PKey key(EVP_RSA_gen(kKeyBits));
    if (!key) {
        *error = ossl::lastError(u"RSA key generation failed"_s);
        return {};
    }
    ossl::Bio bio(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)) {
        *error = ossl::lastError(u"the key cannot be written"_s);
        return {};
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = u"cannot write %1"_s.arg(path);
        return {};
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(ossl::bioBytes(bio.get()));
    if (!out.commit()) {
        *error = u"cannot write %1"_s.arg(path);
        return {};
    }
    return key;
}

} // namespace

QString SandboxKeys::publicBlobBase64(EVP_PKEY *key)
{
    return QString::fromLatin1(CryptoApiBlob::publicKeyBlob(key).toBase64());
}

bool SandboxKeys::loadOrCreate(const QString &dataDir, QString *error)
{
    const QString dir = dataDir + u"/keys"_s;
    if (!QDir().mkpath(dir)) {
        *error = u"cannot create %1"_s.arg(dir);
        return false;
    }
    // The folder is limited to its owner.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_payload = loadOrMake(dir + u"/payload.pem"_s, error);
    // Each key is loaded only if the previous one was, so the first failure's error is the one
    // reported and later files are not created.
    if (m_payload)
        m_defaultPayload = loadOrMake(dir + u"/default-payload.pem"_s, error);
    if (m_defaultPayload)
        m_extendedInfo = loadOrMake(dir + u"/extended-info.pem"_s, error);
    if (!m_extendedInfo)
        return false;
    const ossl::PKey outer = loadOrMake(dir + u"/outer-password.pem"_s, error);
    if (!outer)
        return false;
    // The password is the Base64 public blob of this key, not the key itself.
    m_outerPassword = publicBlobBase64(outer.get());
    return true;
}
