#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The password cipher of the declaration files and of the client-information text:
// key = first 8 bytes of SHA-1 over the password's UTF-16LE code units; DES-CBC, zero IV,
// PKCS#5 padding; Base64 without line breaks.
namespace DesCipher {

// Loads OpenSSL's legacy provider (for DES) together with the default one. Idempotent.
bool ensureProviders();

QByteArray deriveKey(const QString &password);
std::optional<QByteArray> encryptRaw(QByteArrayView plain, QByteArrayView key);
std::optional<QByteArray> decryptRaw(QByteArrayView cipher, QByteArrayView key);

// Base64 text of the cipher text; nullopt only when OpenSSL fails.
std::optional<QByteArray> encrypt(QByteArrayView plain, const QString &password);
// nullopt on a bad Base64 text, a length that is not a multiple of 8 or a wrong padding
// (which is what a wrong key gives). An empty text gives an empty result.
std::optional<QByteArray> decrypt(QByteArrayView base64, const QString &password);

} // namespace DesCipher
