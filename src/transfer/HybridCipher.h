#pragma once

#include "transfer/OpenSslPtr.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The two-part cipher of everything sent to the administration: the bytes are encrypted with
// a fresh one-time DES key (CBC, zero IV, PKCS #5, Base64), and that key is wrapped for the
// administration's RSA public key as a SIMPLEBLOB (Base64).
class HybridCipher
{
public:
    struct Sealed {
        QByteArray cipherText; // Base64
        QByteArray wrappedKey; // Base64 of the SIMPLEBLOB
    };

    // publicKeyBlob: Base64 text of a PUBLICKEYBLOB. nullopt with a reason when the blob is
    // unusable or OpenSSL fails.
    static std::optional<Sealed> encrypt(QByteArrayView plain, const QString &publicKeyBlob, QString *error);

    // The receiving side: unwraps the key with the private key and decrypts. nullopt with a
    // reason on a malformed or foreign blob or a cipher text that does not decrypt.
    static std::optional<QByteArray> decrypt(
        QByteArrayView cipherTextBase64, QByteArrayView wrappedKeyBase64, EVP_PKEY *privateKey, QString *error);

    // A random DES key with odd parity in every byte, as the Windows service generates them.
    static std::optional<QByteArray> randomDesKey();
};
