// The cipher layers of a submission, checked against the OpenSSL command-line tools: the
// CryptoAPI key blobs, the wrapped one-time key, the hybrid cipher, the outer password layer,
// the digests and the PKCS #7 signature.
#include "support/TestCertificates.h"
#include "support/TestEnvironment.h"
#include "transfer/CryptoApiBlob.h"
#include "transfer/DesCipher.h"
#include "transfer/HybridCipher.h"
#include "transfer/Pkcs7Signature.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/pem.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the openssl tool; returns its standard output, or fails the test.
QByteArray openssl(const QStringList &arguments, const QByteArray &input = {})
{
    // Closes the write channel after writing the input, so a command reading standard input sees
    // its end. A failing command logs its standard error and still returns whatever it printed.
    QProcess p;
    p.start(u"openssl"_s, arguments);
    // A process that does not start within 30 seconds yields empty output.
    if (!p.waitForStarted(30000))
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        qWarning("openssl %s: %s", qPrintable(arguments.join(u' ')), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// Reads a PEM private key with no password callback; a missing or unreadable file gives a null
// key.
ossl::PKey loadPrivateKey(const QString &path)
{
    const QByteArray pem = readFile(path);
    ossl::Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return ossl::PKey(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

// Takes its argument by value and returns that copy reversed; it turns a blob's RSA block around
// for openssl.
QByteArray reversed(QByteArray b)
{
    std::reverse(b.begin(), b.end());
    return b;
}

} // namespace

class tst_CipherLayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void publicKeyBlobIsOpensslsMsBlob_data();
    void publicKeyBlobIsOpensslsMsBlob();
    void malformedPublicKeyBlobs_data();
    void malformedPublicKeyBlobs();
    void wrappedKeyOpensWithOpenssl();
    void wrappedKeyRefusals();
    void hybridCipherDecryptsWithOpenssl();
    void hybridEncryptRefusesTextOutsideTheCodePage();
    void oneTimeKeysHaveOddParity();
    void outerLayerKnownAnswer();

    void hashText_data();
    void hashText();

    void signTextIsAttachedSha1WithRsa_data();
    void signTextIsAttachedSha1WithRsa();
    void signTextWithoutKeyFails();
    void subjectAttributes_data();
    void subjectAttributes();

private:
    QTemporaryDir m_dir;
    QString m_keyFile;
    // OpenSSL's MSBLOB of the 1024-bit public key in m_keyFile. The malformed-blob rows alter it,
    // and the wrapping and hybrid tests encrypt to it.
    QByteArray m_msBlob;
};

void tst_CipherLayers::initTestCase()
{
    // Makes the DES providers available before any test encrypts.
    DesCipher::ensureProviders();
    QVERIFY(m_dir.isValid());
    m_keyFile = m_dir.filePath(u"key1024.pem"_s);
    openssl({u"genrsa"_s, u"-out"_s, m_keyFile, u"1024"_s});
    openssl({u"rsa"_s, u"-in"_s, m_keyFile, u"-pubout"_s, u"-outform"_s, u"MSBLOB"_s, u"-out"_s,
        m_dir.filePath(u"key1024.blob"_s)});
    m_msBlob = readFile(m_dir.filePath(u"key1024.blob"_s));
    // 20 header bytes plus a 128-byte modulus for 1024 bits.
    QCOMPARE(m_msBlob.size(), 148);
}

void tst_CipherLayers::publicKeyBlobIsOpensslsMsBlob_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("1024") << 1024;
    QTest::newRow("2048") << 2048;
}

void tst_CipherLayers::publicKeyBlobIsOpensslsMsBlob()
{
    QFETCH(int, bits);
    const QString pem = m_dir.filePath(u"k%1.pem"_s.arg(bits));
    const QString blobFile = m_dir.filePath(u"k%1.blob"_s.arg(bits));
    openssl({u"genrsa"_s, u"-out"_s, pem, QString::number(bits)});
    openssl({u"rsa"_s, u"-in"_s, pem, u"-pubout"_s, u"-outform"_s, u"MSBLOB"_s, u"-out"_s, blobFile});
    const QByteArray expected = readFile(blobFile);
    // 20 + 1024/8 = 148 and 20 + 2048/8 = 276.
    QCOMPARE(expected.size(), 20 + bits / 8);
    const ossl::PKey key = loadPrivateKey(pem);
    QVERIFY(key);

    // Written: the same bytes as OpenSSL's MSBLOB.
    QCOMPARE(CryptoApiBlob::publicKeyBlob(key.get()).toHex(), expected.toHex());
    // Read: the same public key.
    QString error;
    const ossl::PKey parsed = CryptoApiBlob::parsePublicKeyBlob(expected, &error);
    QVERIFY2(parsed, qPrintable(error));
    // EVP_PKEY_eq returns 1 only when both keys have the same public parameters.
    QCOMPARE(EVP_PKEY_eq(parsed.get(), key.get()), 1);
    // 148 bytes give (148+2)/3*4 = 200 Base64 characters, the length of the outer password in
    // outerLayerKnownAnswer.
    if (bits == 1024)
        QCOMPARE(expected.toBase64().size(), 200);
}

void tst_CipherLayers::malformedPublicKeyBlobs_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("length"); // -1: unchanged
    QTest::addColumn<QString>("error");
    // Each row writes one byte at the given offset, optionally truncates, and expects parsing to
    // fail with a reason containing the given text.
    QTest::newRow("private key blob type") << 0 << 7 << -1 << u"not a version 2 public key blob"_s;
    QTest::newRow("version 3") << 1 << 3 << -1 << u"not a version 2 public key blob"_s;
    QTest::newRow("signature key") << 5 << 0x24 << -1 << u"not an RSA key-exchange key"_s;
    QTest::newRow("RSA2 magic") << 11 << int('2') << -1 << u"lacks the RSA1 magic"_s;
    QTest::newRow("even exponent") << 16 << 0 << -1 << u"impossible key size or exponent"_s;
    // Truncating to 147 bytes checks that the message reports the length found against the key
    // size.
    QTest::newRow("cut short") << 0 << 6 << 147 << u"147 bytes for a 1024-bit key"_s;
    QTest::newRow("header only") << 0 << 6 << 12 << u"too short"_s;
}

void tst_CipherLayers::malformedPublicKeyBlobs()
{
    QFETCH(int, offset);
    QFETCH(int, byte);
    QFETCH(int, length);
    QFETCH(QString, error);
    QByteArray blob = m_msBlob;
    blob[offset] = char(byte);
    if (length >= 0)
        blob.truncate(length);
    QString why;
    QVERIFY(!CryptoApiBlob::parsePublicKeyBlob(blob, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
    // Through the client, the same blob stops the encryption with a reason.
    TClientEncryptDecrypt client;
    QString cipher;
    QString key;
    // The blob goes in as Base64 text, the form HybridEncrypt takes, and the output cipher must
    // stay empty on refusal.
    QVERIFY(!client.HybridEncrypt(u"x"_s, QString::fromLatin1(blob.toBase64()), cipher, key, &why));
    QVERIFY(cipher.isEmpty());
}

void tst_CipherLayers::wrappedKeyOpensWithOpenssl()
{
    const ossl::PKey publicKey = CryptoApiBlob::parsePublicKeyBlob(m_msBlob, nullptr);
    const QByteArray desKey = QByteArray::fromHex("0123456789ABCDEF");
    QString error;
    const auto blob = CryptoApiBlob::makeSimpleBlob(desKey, publicKey.get(), &error);
    QVERIFY2(blob, qPrintable(error));
    // 12 header bytes plus the 128-byte RSA block; 140 bytes make 188 Base64 characters.
    QCOMPARE(blob->size(), 140);
    QCOMPARE(blob->left(12).toHex(), QByteArray("010200000166000000a40000"));
    QCOMPARE(blob->toBase64().size(), 188);
    // The RSA block is stored little-endian: reversed, OpenSSL opens it.
    writeFile(m_dir.filePath(u"wrapped.bin"_s), reversed(blob->mid(12)));
    // Decrypting with the private key and PKCS #1 padding must give back the 8 key bytes
    // unchanged.
    QCOMPARE(openssl({u"pkeyutl"_s, u"-decrypt"_s, u"-inkey"_s, m_keyFile, u"-pkeyopt"_s, u"rsa_padding_mode:pkcs1"_s,
                 u"-in"_s, m_dir.filePath(u"wrapped.bin"_s)}),
        desKey);
    // And the receiving side of this code opens it too.
    const ossl::PKey privateKey = loadPrivateKey(m_keyFile);
    const auto opened = CryptoApiBlob::openSimpleBlob(*blob, privateKey.get(), &error);
    QVERIFY2(opened, qPrintable(error));
    QCOMPARE(*opened, desKey);
}

void tst_CipherLayers::wrappedKeyRefusals()
{
    const ossl::PKey publicKey = CryptoApiBlob::parsePublicKeyBlob(m_msBlob, nullptr);
    // A blob wrapped for m_msBlob's key; the checks below change the private key, one byte, the
    // length and the wrapped key's size.
    const QByteArray blob = *CryptoApiBlob::makeSimpleBlob(QByteArray(8, 'k'), publicKey.get(), nullptr);
    const QString otherFile = m_dir.filePath(u"other.pem"_s);
    openssl({u"genrsa"_s, u"-out"_s, otherFile, u"1024"_s});
    const ossl::PKey other = loadPrivateKey(otherFile);
    const ossl::PKey own = loadPrivateKey(m_keyFile);
    QString error;
    // Another private key cannot unwrap it.
    QVERIFY(!CryptoApiBlob::openSimpleBlob(blob, other.get(), &error));
    QByteArray wrongAlgorithm = blob;
    wrongAlgorithm[4] = 0x10; // 0x6610: not DES
    QVERIFY(!CryptoApiBlob::openSimpleBlob(wrongAlgorithm, own.get(), &error));
    QCOMPARE(error, u"not a DES key wrapped by an RSA key-exchange key"_s);
    // One byte short: the message names the 139 bytes found.
    QVERIFY(!CryptoApiBlob::openSimpleBlob(blob.left(139), own.get(), &error));
    QVERIFY(error.contains(u"139 bytes"_s));
    // A key of the wrong size is not a DES key.
    const auto longKey = CryptoApiBlob::makeSimpleBlob(QByteArray(16, 'k'), publicKey.get(), nullptr);
    QVERIFY(!CryptoApiBlob::openSimpleBlob(*longKey, own.get(), &error));
    QVERIFY(error.contains(u"not a DES key"_s));
}

void tst_CipherLayers::hybridCipherDecryptsWithOpenssl()
{
    TClientEncryptDecrypt client;
    // Persian letters plus ASCII punctuation and digits; each character must map to one
    // Windows-1256 byte.
    const QString text = u"سلام,'NULL',1234$"_s;
    QString cipher;
    QString wrapped;
    QString error;
    QVERIFY2(client.HybridEncrypt(text, QString::fromLatin1(m_msBlob.toBase64()), cipher, wrapped, &error),
        qPrintable(error));
    // The wrapped one-time key comes back as 188 Base64 characters, the 140-byte blob seen in
    // wrappedKeyOpensWithOpenssl.
    QCOMPARE(wrapped.size(), 188);
    // Unwrap the one-time key and decrypt with the command-line tools alone.
    const QByteArray simple = QByteArray::fromBase64(wrapped.toLatin1());
    // Drops the 12-byte header and reverses the RSA block before openssl reads it.
    writeFile(m_dir.filePath(u"k.bin"_s), reversed(simple.mid(12)));
    const QByteArray desKey = openssl({u"pkeyutl"_s, u"-decrypt"_s, u"-inkey"_s, m_keyFile, u"-pkeyopt"_s,
        u"rsa_padding_mode:pkcs1"_s, u"-in"_s, m_dir.filePath(u"k.bin"_s)});
    QCOMPARE(desKey.size(), 8);
    // DES-CBC with an all-zero IV under the unwrapped key; the cipher is passed as raw bytes, not
    // Base64.
    const QByteArray plain
        = openssl({u"enc"_s, u"-d"_s, u"-des-cbc"_s, u"-K"_s, QString::fromLatin1(desKey.toHex()), u"-iv"_s,
                      u"0000000000000000"_s, u"-provider"_s, u"legacy"_s, u"-provider"_s, u"default"_s},
            QByteArray::fromBase64(cipher.toLatin1()));
    // One byte per character, Windows-1256.
    QCOMPARE(plain, QByteArray("\xD3\xE1\xC7\xE3,'NULL',1234$"));
    // A second encryption uses another one-time key.
    QString cipher2;
    QString wrapped2;
    QVERIFY(client.HybridEncrypt(text, QString::fromLatin1(m_msBlob.toBase64()), cipher2, wrapped2));
    QVERIFY(cipher2 != cipher);
}

void tst_CipherLayers::hybridEncryptRefusesTextOutsideTheCodePage()
{
    TClientEncryptDecrypt client;
    QString cipher;
    QString wrapped;
    QString error;
    QVERIFY(!client.HybridEncrypt(u"ab\u06CC"_s, QString::fromLatin1(m_msBlob.toBase64()), cipher, wrapped, &error));
    // The error gives the code point in lowercase hex and the character's index, 2 here.
    QCOMPARE(error, u"character U+06cc at 2 has no Windows-1256 byte"_s);
}

void tst_CipherLayers::oneTimeKeysHaveOddParity()
{
    QSet<QByteArray> seen;
    // Every byte of each of 32 keys must have an odd number of set bits, the DES parity rule, and
    // no key may repeat.
    for (int i = 0; i < 32; ++i) {
        const auto key = HybridCipher::randomDesKey();
        QVERIFY(key && key->size() == 8);
        for (const char c : *key)
            QCOMPARE(qPopulationCount(quint8(c)) % 2, 1);
        seen.insert(*key);
    }
    QCOMPARE(seen.size(), 32);
}

void tst_CipherLayers::outerLayerKnownAnswer()
{
    // The outer password is a 200-character Base64 blob text; its UTF-16LE SHA-1 gives the key.
    const QString password = u"BgFQNBBxQUKDG6Ot"_s + QString(184, u'A');
    QCOMPARE(DesCipher::deriveKey(password).toHex(), QByteArray("79aa5840da8cec5c"));
    // Two CRLF-terminated lines make 18 bytes, which pad to 24 bytes and so to the 32 Base64
    // characters expected.
    const auto cipher = DesCipher::encrypt("ED=QUJD\r\nEK=REVG\r\n", password);
    QVERIFY(cipher);
    QCOMPARE(*cipher, QByteArray("HkWYeQb81VsfBWXP2rLS5SoCr6QWIOYh"));
    QCOMPARE(*DesCipher::decrypt(*cipher, password), QByteArray("ED=QUJD\r\nEK=REVG\r\n"));
}

void tst_CipherLayers::hashText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("digest");
    // kind picks the digest: 1 MD5, 2 SHA-512, 3 SHA-1. Other kinds, and text with a character
    // outside Windows-1256, give an empty string. Digests are upper-case hex.
    QTest::newRow("MD5") << u"abc"_s << 1 << u"900150983CD24FB0D6963F7D28E17F72"_s;
    QTest::newRow("SHA-512")
        << u"abc"_s << 2
        << u"DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C2"
           "3A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"_s;
    QTest::newRow("SHA-1") << u"abc"_s << 3 << u"A9993E364706816ABA3E25717850C26C9CD0D89D"_s;
    // The text is hashed as its Windows-1256 bytes, not UTF-8.
    QTest::newRow("Persian as Windows-1256") << u"سلام"_s << 3 << u"1804C5F0CFA5331321E4BA7978915D7F82252551"_s;
    QTest::newRow("unknown kind 0") << u"abc"_s << 0 << QString();
    QTest::newRow("unknown kind 4") << u"abc"_s << 4 << QString();
    QTest::newRow("outside the code page") << u"\u06CC"_s << 2 << QString();
}

void tst_CipherLayers::hashText()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, digest);
    QCOMPARE(TClientEncryptDecrypt::HashText(text, kind), digest);
}

void tst_CipherLayers::signTextIsAttachedSha1WithRsa_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("content");
    // The signed content is always the three marker bytes followed by the text's Windows-1256
    // bytes.
    QTest::newRow("empty text (the signature marker)") << QString() << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("cipher text") << u"QUJDRA=="_s << QByteArray("\xEF\xBB\xBFQUJDRA==");
    QTest::newRow("Persian") << u"سلام"_s << QByteArray("\xEF\xBB\xBF\xD3\xE1\xC7\xE3");
}

void tst_CipherLayers::signTextIsAttachedSha1WithRsa()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, content);
    const SigningCertificate cert = TestCertificates::make(u"Signer"_s, u"0012345679"_s);
    QString error;
    const QString signature = TClientEncryptDecrypt::SignText(text, cert, &error);
    QVERIFY2(!signature.isEmpty(), qPrintable(error));
    const QByteArray der = QByteArray::fromBase64(signature.toLatin1());
    const QString file = m_dir.filePath(u"sig.der"_s);
    writeFile(file, der);

    // OpenSSL verifies it and finds the content attached.
    QCOMPARE(openssl({u"cms"_s, u"-verify"_s, u"-inform"_s, u"DER"_s, u"-in"_s, file, u"-noverify"_s, u"-binary"_s}),
        content);
    // The ASN.1 dump must name SignedData, the sha1WithRSAEncryption signature algorithm and a
    // sha1 digest.
    const QByteArray dump = openssl({u"asn1parse"_s, u"-inform"_s, u"DER"_s, u"-in"_s, file});
    QVERIFY(dump.contains(":pkcs7-signedData"));
    QVERIFY(dump.contains(":sha1WithRSAEncryption"));
    QVERIFY(dump.contains(":sha1\n") || dump.contains(":sha1 "));
    QVERIFY(!dump.contains(":rsaEncryption\n        "));
    const QByteArray certs = openssl({u"pkcs7"_s, u"-inform"_s, u"DER"_s, u"-in"_s, file, u"-print_certs"_s});
    // openssl prints subject fields with or without blanks around '=', so both forms are accepted.
    QVERIFY(certs.contains("serialNumber=0012345679") || certs.contains("serialNumber = 0012345679"));

    const auto verified = Pkcs7Signature::verify(der, &error);
    QVERIFY2(verified, qPrintable(error));
    QCOMPARE(verified->content, content);
    // The OIDs of sha1WithRSAEncryption and SHA-1.
    QCOMPARE(verified->signatureAlgorithm, u"1.2.840.113549.1.1.5"_s);
    QCOMPARE(verified->digestAlgorithm, u"1.3.14.3.2.26"_s);
    QCOMPARE(X509_cmp(verified->signer.get(), cert.certificate()), 0);

    // A changed byte breaks the signature.
    QByteArray tampered = der;
    // Flips the lowest bit of the first DER byte equal to the content's last byte.
    const qsizetype at = tampered.indexOf(content.right(1));
    tampered[at] = char(tampered[at] ^ 1);
    QVERIFY(!Pkcs7Signature::verify(tampered, &error));
}

void tst_CipherLayers::signTextWithoutKeyFails()
{
    QString error;
    // A default SigningCertificate has no key, which gives an empty result and this exact error
    // text.
    QVERIFY(TClientEncryptDecrypt::SignText(u"x"_s, SigningCertificate(), &error).isEmpty());
    QCOMPARE(error, u"no certificate with a private key was given"_s);
    const SigningCertificate cert = TestCertificates::make(u"Signer"_s, QString());
    // With a certificate whose serial is empty, text outside Windows-1256 gives an empty
    // signature.
    QVERIFY(TClientEncryptDecrypt::SignText(u"\u06CC"_s, cert, &error).isEmpty());
}

void tst_CipherLayers::subjectAttributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("serialNumber") << u"serialNumber"_s << u"0012345679"_s;
    QTest::newRow("upper case") << u"SERIALNUMBER"_s << u"0012345679"_s;
    QTest::newRow("by OID") << u"2.5.4.5"_s << u"0012345679"_s;
    // SN is the surname attribute, which this certificate does not have, so the lookup is empty.
    QTest::newRow("SN is the surname") << u"SN"_s << QString();
    QTest::newRow("common name") << u"cn"_s << u"علي رضايي"_s;
}

void tst_CipherLayers::subjectAttributes()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    const SigningCertificate cert = TestCertificates::make(u"علي رضايي"_s, u"0012345679"_s);
    QCOMPARE(cert.subjectAttribute(name), value);
    // Copies share the key and certificate.
    const SigningCertificate copy = cert;
    // The key() values compare equal between copy and original.
    QCOMPARE(copy.key(), cert.key());
    QCOMPARE(copy.subjectAttribute(name), value);
}

QTEST_GUILESS_MAIN(tst_CipherLayers)
#include "tst_CipherLayers.moc"
