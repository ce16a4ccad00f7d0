/*
 * Converts RSA public keys between OpenSSL EVP_PKEY and a public-key blob, and wraps or unwraps an
 * 8-byte DES key with RSA PKCS #1 v1.5 padding as a simple blob. Both blob kinds start with a type
 * byte, version 2, two zero bytes and a 32-bit algorithm id; every multi-byte number, the modulus
 * and the ciphertext are stored least significant byte first, which is why each conversion goes
 * through reversed. publicKeyBlob writes the layout parsePublicKeyBlob reads, and openSimpleBlob
 * opens what makeSimpleBlob builds.
 */
#include "transfer/CryptoApiBlob.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr quint8 kPublicKeyBlob = 6;
constexpr quint8 kSimpleBlob = 1;
constexpr quint8 kBlobVersion = 2;
constexpr quint32 kMagicRsa1 = 0x31415352; // "RSA1"

// Reads four bytes as an unsigned little-endian number; the caller must ensure the four bytes
// exist. Example: bytes 00 04 00 00 give 1024.
quint32 readLe32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

void appendLe32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Copies the bytes in reverse order, turning the blob's little-endian numbers into the big-endian
// form the BN and RSA calls use, and back.
QByteArray reversed(QByteArrayView bytes)
{
    QByteArray r(bytes.data(), bytes.size());
    std::reverse(r.begin(), r.end());
    return r;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

namespace CryptoApiBlob {

ossl::PKey parsePublicKeyBlob(QByteArrayView blob, QString *error)
{
    // 20 bytes is the fixed part: the 8-byte header, then magic, bit length and exponent, 4 bytes
    // each.
    if (blob.size() < 20) {
        setError(error, u"public key blob too short (%1 bytes)"_s.arg(blob.size()));
        return {};
    }
    const char *p = blob.data();
    if (quint8(p[0]) != kPublicKeyBlob || quint8(p[1]) != kBlobVersion || p[2] != 0 || p[3] != 0) {
        setError(error, u"not a version 2 public key blob"_s);
        return {};
    }
    if (readLe32(p + 4) != kCalgRsaKeyx) {
        setError(error, u"public key blob is not an RSA key-exchange key"_s);
        return {};
    }
    if (readLe32(p + 8) != kMagicRsa1) {
        setError(error, u"public key blob lacks the RSA1 magic"_s);
        return {};
    }
    const quint32 bits = readLe32(p + 12);
    const quint32 exponent = readLe32(p + 16);
    // Bounds the header's numbers before they size anything: a whole number of bytes between 512
    // and 16384 bits, and an odd exponent of at least 3.
    if (bits < 512 || bits > 16384 || bits % 8 != 0 || exponent < 3 || exponent % 2 == 0) {
        setError(error, u"public key blob with an impossible key size or exponent"_s);
        return {};
    }
    // The modulus must fill exactly the rest; a 2048-bit key gives 20 + 256 = 276 bytes.
    if (blob.size() != 20 + qsizetype(bits / 8)) {
        setError(error, u"public key blob of %1 bytes for a %2-bit key"_s.arg(blob.size()).arg(bits));
        return {};
    }
    const QByteArray modulusBe = reversed(blob.sliced(20));
    ossl::BigNum n(
        BN_bin2bn(reinterpret_cast<const unsigned char *>(modulusBe.data()), int(modulusBe.size()), nullptr));
    ossl::BigNum e(BN_new());
    if (!n || !e || !BN_set_word(e.get(), exponent)) {
        setError(error, ossl::lastError(u"out of memory"_s));
        return {};
    }
    // n and e go into a parameter list that EVP_PKEY_fromdata turns into a public-only RSA key.
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(), &OSSL_PARAM_BLD_free);
    if (!bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get())
        || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get())) {
        setError(error, ossl::lastError(u"out of memory"_s));
        return {};
    }
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(
        OSSL_PARAM_BLD_to_param(bld.get()), &OSSL_PARAM_free);
    ossl::PKeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY *raw = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1
        || EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        setError(error, ossl::lastError(u"the public key blob is not a usable RSA key"_s));
        return {};
    }
    return ossl::PKey(raw);
}

QByteArray publicKeyBlob(EVP_PKEY *key)
{
    BIGNUM *nRaw = nullptr;
    BIGNUM *eRaw = nullptr;
    if (!key || EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &nRaw) != 1
        || EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &eRaw) != 1) {
        // Either number may have been fetched before the failure, so both are freed; BN_free
        // accepts null.
        BN_free(nRaw);
        BN_free(eRaw);
        return {};
    }
    ossl::BigNum n(nRaw);
    ossl::BigNum e(eRaw);
    const int bits = EVP_PKEY_get_bits(key);
    // Rounds up to whole bytes: a 2047-bit key still takes 256 bytes, so the bit length written
    // below is 2048.
    const int bytes = (bits + 7) / 8;
    QByteArray modulus(bytes, '\0');
    // BN_bn2binpad left-pads with zeros to exactly bytes bytes, keeping the full width when the
    // modulus has leading zero bytes.
    if (BN_bn2binpad(n.get(), reinterpret_cast<unsigned char *>(modulus.data()), bytes) != bytes)
        return {};
    QByteArray out;
    out.append(char(kPublicKeyBlob));
    out.append(char(kBlobVersion));
    out.append(2, '\0');
    appendLe32(out, kCalgRsaKeyx);
    appendLe32(out, kMagicRsa1);
    appendLe32(out, quint32(bytes * 8));
    // The exponent is written as 32 bits; e = 65537 becomes the bytes 01 00 01 00.
    appendLe32(out, quint32(BN_get_word(e.get())));
    out.append(reversed(modulus));
    return out;
}

std::optional<QByteArray> makeSimpleBlob(QByteArrayView desKey, EVP_PKEY *publicKey, QString *error)
{
    // Encryption runs twice: the first call, with a null output, only reports the ciphertext size
    // (the modulus size under PKCS #1 padding), and the second encrypts into a buffer of that
    // size.
    ossl::PKeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, publicKey, nullptr));
    size_t outLen = 0;
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_encrypt(ctx.get(), nullptr, &outLen, reinterpret_cast<const unsigned char *>(desKey.data()),
               size_t(desKey.size()))
            != 1) {
        setError(error, ossl::lastError(u"RSA encryption is not available"_s));
        return std::nullopt;
    }
    QByteArray wrapped(qsizetype(outLen), '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char *>(wrapped.data()), &outLen,
            reinterpret_cast<const unsigned char *>(desKey.data()), size_t(desKey.size()))
        != 1) {
        setError(error, ossl::lastError(u"RSA encryption failed"_s));
        return std::nullopt;
    }
    wrapped.resize(qsizetype(outLen));
    QByteArray out;
    out.append(char(kSimpleBlob));
    out.append(char(kBlobVersion));
    out.append(2, '\0');
    appendLe32(out, kCalgDes);
    appendLe32(out, kCalgRsaKeyx);
    // After the 12-byte header with its two algorithm ids, the ciphertext follows least
    // significant byte first.
    out.append(reversed(wrapped));
    return out;
}

std::optional<QByteArray> openSimpleBlob(QByteArrayView blob, EVP_PKEY *privateKey, QString *error)
{
    // The blob must be the 12-byte header plus one ciphertext as wide as the modulus; a 1024-bit
    // key gives 12 + 128 = 140 bytes.
    const int keyBytes = (EVP_PKEY_get_bits(privateKey) + 7) / 8;
    if (blob.size() != 12 + keyBytes) {
        setError(error, u"wrapped key blob of %1 bytes, expected %2"_s.arg(blob.size()).arg(12 + keyBytes));
        return std::nullopt;
    }
    const char *p = blob.data();
    if (quint8(p[0]) != kSimpleBlob || quint8(p[1]) != kBlobVersion || p[2] != 0 || p[3] != 0
        || readLe32(p + 4) != kCalgDes || readLe32(p + 8) != kCalgRsaKeyx) {
        setError(error, u"not a DES key wrapped by an RSA key-exchange key"_s);
        return std::nullopt;
    }
    const QByteArray wrapped = reversed(blob.sliced(12));
    ossl::PKeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, privateKey, nullptr));
    size_t outLen = 0;
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_decrypt(ctx.get(), nullptr, &outLen, reinterpret_cast<const unsigned char *>(wrapped.data()),
               size_t(wrapped.size()))
            != 1) {
        setError(error, ossl::lastError(u"RSA decryption is not available"_s));
        return std::nullopt;
    }
    // The first decrypt call gives only an upper bound on the plain length; the second sets outLen
    // to the real one, which the resize keeps.
    QByteArray key(qsizetype(outLen), '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(key.data()), &outLen,
            reinterpret_cast<const unsigned char *>(wrapped.data()), size_t(wrapped.size()))
        != 1) {
        setError(error, ossl::lastError(u"the wrapped key does not open with this key"_s));
        return std::nullopt;
    }
    key.resize(qsizetype(outLen));
    // Only an 8-byte result is a DES key; a plaintext of any other length is refused even though
    // it decrypted.
    if (key.size() != 8) {
        setError(error, u"the wrapped key is %1 bytes, not a DES key"_s.arg(key.size()));
        return std::nullopt;
    }
    return key;
}

} // namespace CryptoApiBlob
