/*
 * Seals bytes for the administration and opens them again. encrypt decodes the Base64
 * PUBLICKEYBLOB, parses it into an OpenSSL key, draws a one-time DES key, encrypts with it and
 * wraps the key as a SIMPLEBLOB, returning both as Base64. decrypt works in the other order: it
 * unwraps the key with the private key first, then decodes and decrypts the cipher text. Each
 * failure gives nullopt, with the reason in *error when one is given.
 */
#include "transfer/HybridCipher.h"

#include "transfer/CryptoApiBlob.h"
#include "transfer/DesCipher.h"

#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Decoding aborts on any character outside the Base64 alphabet instead of skipping it, so damaged
// input is refused rather than turned into different bytes.
std::optional<QByteArray> strictBase64(QByteArrayView text)
{
    auto decoded
        = QByteArray::fromBase64Encoding(QByteArray(text.data(), text.size()), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

std::optional<QByteArray> HybridCipher::randomDesKey()
{
    QByteArray key(8, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), 8) != 1)
        return std::nullopt;
    for (char &c : key) {
        // The low bit is the DES parity bit. It is cleared, the ones in the other seven bits are
        // counted, and it is set again when that count is even, so each byte ends with an odd
        // number of ones: 0x00 becomes 0x01, and 0x07 becomes 0x06, counts 2 and returns to 0x07.
        auto b = static_cast<unsigned char>(c) & 0xFE;
        int ones = 0;
        for (unsigned v = b; v; v >>= 1)
            ones += int(v & 1);
        if (ones % 2 == 0)
            b |= 1;
        c = static_cast<char>(b);
    }
    return key;
}

std::optional<HybridCipher::Sealed> HybridCipher::encrypt(
    QByteArrayView plain, const QString &publicKeyBlob, QString *error)
{
    const auto blob = strictBase64(publicKeyBlob.trimmed().toLatin1());
    // An empty input decodes without error to an empty array, so emptiness is checked as well; the
    // message tells a missing setting apart from a broken one.
    if (!blob || blob->isEmpty()) {
        setError(error,
            publicKeyBlob.trimmed().isEmpty() ? u"no public key is configured"_s
                                              : u"the public key is not valid Base64"_s);
        return std::nullopt;
    }
    const ossl::PKey key = CryptoApiBlob::parsePublicKeyBlob(*blob, error);
    if (!key)
        return std::nullopt;
    const auto desKey = randomDesKey();
    if (!desKey) {
        setError(error, ossl::lastError(u"no random key could be made"_s));
        return std::nullopt;
    }
    const auto cipher = DesCipher::encryptRaw(plain, *desKey);
    if (!cipher) {
        setError(error, ossl::lastError(u"DES encryption failed"_s));
        return std::nullopt;
    }
    const auto simple = CryptoApiBlob::makeSimpleBlob(*desKey, key.get(), error);
    if (!simple)
        return std::nullopt;
    return Sealed {cipher->toBase64(), simple->toBase64()};
}

std::optional<QByteArray> HybridCipher::decrypt(
    QByteArrayView cipherTextBase64, QByteArrayView wrappedKeyBase64, EVP_PKEY *privateKey, QString *error)
{
    const auto blob = strictBase64(wrappedKeyBase64);
    if (!blob) {
        setError(error, u"the wrapped key is not valid Base64"_s);
        return std::nullopt;
    }
    const auto desKey = CryptoApiBlob::openSimpleBlob(*blob, privateKey, error);
    if (!desKey)
        return std::nullopt;
    const auto cipher = strictBase64(cipherTextBase64);
    if (!cipher) {
        setError(error, u"the cipher text is not valid Base64"_s);
        return std::nullopt;
    }
    auto plain = DesCipher::decryptRaw(*cipher, *desKey);
    if (!plain) {
        setError(error, u"the cipher text does not decrypt with the wrapped key"_s);
        return std::nullopt;
    }
    return plain;
}
