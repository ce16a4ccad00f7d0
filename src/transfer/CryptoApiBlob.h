#pragma once

#include "transfer/OpenSslPtr.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The key blobs of the administration's services, in the layout of the Windows cryptographic
// service:
//   PUBLICKEYBLOB: type 6, version 2, reserved 0, key algorithm (0xA400 RSA key exchange), magic
//     "RSA1", bit length, public exponent, modulus little-endian. `openssl rsa -pubout -outform
//     MSBLOB` writes the same bytes.
//   SIMPLEBLOB: type 1, version 2, reserved 0, key algorithm 0x6601 (DES), wrapping algorithm
//     0xA400, then the key under RSA PKCS #1 v1.5 (type 2) in little-endian byte order.
namespace CryptoApiBlob {

inline constexpr quint32 kCalgRsaKeyx = 0xA400;
inline constexpr quint32 kCalgDes = 0x6601;

// Reads a public-key blob (raw bytes). nullopt with a reason on anything malformed.
ossl::PKey parsePublicKeyBlob(QByteArrayView blob, QString *error);
// The public-key blob of an RSA key (public or private).
QByteArray publicKeyBlob(EVP_PKEY *key);

// Wraps a DES key for the holder of the RSA key.
std::optional<QByteArray> makeSimpleBlob(QByteArrayView desKey, EVP_PKEY *publicKey, QString *error);
// Unwraps a DES key with the RSA private key; nullopt when the blob is malformed or not for
// this key.
std::optional<QByteArray> openSimpleBlob(QByteArrayView blob, EVP_PKEY *privateKey, QString *error);

} // namespace CryptoApiBlob
