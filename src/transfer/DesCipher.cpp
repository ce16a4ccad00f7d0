/*
 * Gives DES-CBC with a zero IV and PKCS padding through OpenSSL's provider API, keyed by deriveKey
 * from a password. encrypt and decrypt add a Base64 layer over encryptRaw and decryptRaw. All of
 * them go through run, which first makes sure that the legacy and default providers are loaded.
 */
#include "transfer/DesCipher.h"

#include <QCryptographicHash>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <mutex>

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
struct CipherFree {
    void operator()(EVP_CIPHER *c) const { EVP_CIPHER_free(c); }
};

std::optional<QByteArray> run(QByteArrayView in, QByteArrayView key, bool encrypting)
{
    // A key that is not exactly 8 bytes, or providers that failed to load, gives nullopt before
    // OpenSSL is touched.
    if (key.size() != 8 || !DesCipher::ensureProviders())
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER, CipherFree> cipher(EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr));
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx)
        return std::nullopt;
    const unsigned char iv[8] = {};
    if (EVP_CipherInit_ex2(ctx.get(), cipher.get(), reinterpret_cast<const unsigned char *>(key.data()), iv,
                           encrypting ? 1 : 0, nullptr) != 1)
        return std::nullopt;
    // Room for the input plus a margin, because the final step of an encryption adds up to a full
    // 8-byte padding block.
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &n1,
                         reinterpret_cast<const unsigned char *>(in.data()), int(in.size())) != 1)
        return std::nullopt;
    // When decrypting, this step checks the padding, so a wrong key or damaged data usually fails
    // here.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + n1, &n2) != 1)
        return std::nullopt;
    out.resize(n1 + n2);
    return out;
}

} // namespace

namespace DesCipher {

bool ensureProviders()
{
    // The lambda runs once and the result is cached. A failed load is therefore reported on every
    // later call and never retried.
    static bool ok = [] {
        // Loading "legacy" alone would switch the default provider off: load both.
        OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER *def = OSSL_PROVIDER_load(nullptr, "default");
        return legacy != nullptr && def != nullptr;
    }();
    return ok;
}

QByteArray deriveKey(const QString &password)
{
    QByteArray utf16;
    utf16.reserve(password.size() * 2);
    // Each code unit is written low byte first, which is UTF-16LE. The 20-byte SHA-1 digest is
    // then cut to the 8 bytes that DES needs.
    for (QChar c : password) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    return QCryptographicHash::hash(utf16, QCryptographicHash::Sha1).left(8);
}

std::optional<QByteArray> encryptRaw(QByteArrayView plain, QByteArrayView key)
{
    return run(plain, key, true);
}

std::optional<QByteArray> decryptRaw(QByteArrayView cipher, QByteArrayView key)
{
    // DES-CBC cipher text is always whole 8-byte blocks, so any other length is refused before
    // decryption.
    if (cipher.size() % 8 != 0)
        return std::nullopt;
    return run(cipher, key, false);
}

std::optional<QByteArray> encrypt(QByteArrayView plain, const QString &password)
{
    const auto c = encryptRaw(plain, deriveKey(password));
    if (!c)
        return std::nullopt;
    return c->toBase64();
}

std::optional<QByteArray> decrypt(QByteArrayView base64, const QString &password)
{
    if (base64.isEmpty())
        return QByteArray();
    // Base64 without line breaks always comes in groups of four characters. Any other length, and
    // any invalid character, is refused.
    if (base64.size() % 4 != 0)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(base64.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    // A text that decodes to no bytes is refused rather than passed to decryptRaw.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decryptRaw(decoded.decoded, deriveKey(password));
}

} // namespace DesCipher
