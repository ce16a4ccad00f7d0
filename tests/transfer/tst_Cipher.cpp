/*
 * Tests the DES layer used for local files: a key derived from a password, known ciphertexts,
 * padding lengths, refusals on bad input, and the default and settings-supplied passwords of the
 * TClientEncryptDecrypt singleton. Each test that goes through the singleton first builds a
 * TestEnvironment. The last test checks a written file against the openssl command line, using the
 * derived key and an all-zero IV.
 */
#include "common/Settings.h"
#include "support/TestEnvironment.h"
#include "transfer/DesCipher.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_Cipher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyDerivation();
    void knownAnswers_data();
    void knownAnswers();
    void paddingSizes_data();
    void paddingSizes();
    void decryptRefuses_data();
    void decryptRefuses();
    void emptyPasswordMeansLocalFilePassword();
    void passwordComesFromSettings();
    void fileDecryptsWithOpensslCommandLine();
};

void tst_Cipher::keyDerivation()
{
    // A known-answer check of the 8-byte key; fileDecryptsWithOpensslCommandLine passes the same
    // hex to openssl -K.
    QCOMPARE(DesCipher::deriveKey(u"qorlitmab"_s).toHex().toUpper(), QByteArray("27348E568D3B483F"));
}

void tst_Cipher::knownAnswers_data()
{
    QTest::addColumn<QByteArray>("plainHex");
    QTest::addColumn<QByteArray>("base64");
    // Even empty input encrypts to one full block, so its Base64 is not empty.
    QTest::newRow("empty") << QByteArray() << QByteArray("HEYfNFiN6iA=");
    QTest::newRow("Hello") << QByteArray("48656C6C6F") << QByteArray("KfAQmcBDHYs=");
    QTest::newRow("two blocks") << QByteArray("0123456789ABCDEF") << QByteArray("BjytA4eSu9JYr3kTDGwOqQ==");
}

void tst_Cipher::knownAnswers()
{
    QFETCH(QByteArray, plainHex);
    QFETCH(QByteArray, base64);
    TestEnvironment env;
    const QByteArray plain = QByteArray::fromHex(plainHex);
    auto &client = TClientEncryptDecrypt::instance();
    // EncryptText with no password uses the default local-file password, and DecryptText must give
    // back the exact input.
    QCOMPARE(client.EncryptText(plain), base64);
    const auto back = client.DecryptText(base64);
    QVERIFY(back.has_value());
    QCOMPARE(*back, plain);
}

void tst_Cipher::paddingSizes_data()
{
    QTest::addColumn<int>("plainBytes");
    QTest::addColumn<int>("cipherBytes");
    // Padding always adds 1 to 8 bytes: 7 bytes grow to 8, while 8 bytes need a whole extra block
    // and become 16.
    QTest::newRow("0") << 0 << 8;
    QTest::newRow("7") << 7 << 8;
    QTest::newRow("8: a whole padding block") << 8 << 16;
    QTest::newRow("16") << 16 << 24;
    QTest::newRow("17") << 17 << 24;
}

void tst_Cipher::paddingSizes()
{
    QFETCH(int, plainBytes);
    QFETCH(int, cipherBytes);
    const auto text = DesCipher::encrypt(QByteArray(plainBytes, 'x'), u"qorlitmab"_s);
    QVERIFY(text.has_value());
    QCOMPARE(QByteArray::fromBase64(*text).size(), cipherBytes);
    // Base64 takes 4 characters for each started 3 bytes: 8 bytes give 12, 16 give 24 and 24 give
    // 32, with no line breaks inserted.
    QCOMPARE(text->size(), (cipherBytes + 2) / 3 * 4);
    QVERIFY(!text->contains('\n'));
}

void tst_Cipher::decryptRefuses_data()
{
    QTest::addColumn<QByteArray>("base64");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong key") << QByteArray("BjytA4eSu9JYr3kTDGwOqQ==") << u"another"_s;
    // Twelve characters with two '=' decode to 7 bytes, which cannot be whole DES blocks.
    QTest::newRow("not a multiple of 8 bytes") << QByteArray("KfAQmcBDHQ==") << u"qorlitmab"_s;
    QTest::newRow("bad Base64 character") << QByteArray("KfAQmc*DHYs=") << u"qorlitmab"_s;
    // Eleven characters, not a multiple of four, are refused rather than decoded leniently.
    QTest::newRow("bad Base64 length") << QByteArray("KfAQmcBDHYs") << u"qorlitmab"_s;
    // One changed last character alters the final ciphertext block; decrypt must refuse rather
    // than return altered bytes.
    QTest::newRow("changed character") << QByteArray("BjytA4eSu9JYr3kTDGwOqA==") << u"qorlitmab"_s;
}

void tst_Cipher::decryptRefuses()
{
    QFETCH(QByteArray, base64);
    QFETCH(QString, password);
    QVERIFY(!DesCipher::decrypt(base64, password).has_value());
}

void tst_Cipher::emptyPasswordMeansLocalFilePassword()
{
    TestEnvironment env;
    auto &client = TClientEncryptDecrypt::instance();
    // An empty password falls back to the default, so both calls give the same text; another
    // password gives a different one.
    QCOMPARE(client.EncryptText("abc", QString()), client.EncryptText("abc", u"qorlitmab"_s));
    QVERIFY(client.EncryptText("abc", u"other"_s) != client.EncryptText("abc"));
    // value_or("x") tells an empty result apart from a refusal: empty Base64 must decrypt to empty
    // bytes, not to nullopt.
    QCOMPARE(client.DecryptText(QByteArray()).value_or("x"), QByteArray());
}

void tst_Cipher::passwordComesFromSettings()
{
    TestEnvironment env;
    // A settings value replaces the default password for calls that give none.
    Settings::instance().setValue(SettingKey::LocalFilePassword, u"another"_s);
    auto &client = TClientEncryptDecrypt::instance();
    QCOMPARE(client.EncryptText("abc"), client.EncryptText("abc", u"another"_s));
}

void tst_Cipher::fileDecryptsWithOpensslCommandLine()
{
    TestEnvironment env;
    const QString file = env.path(u"plain.TST"_s);
    // Includes non-ASCII bytes to show that the file round-trips raw bytes.
    const QByteArray plain = "a declaration file's bytes \x01\x02\xff";
    QVERIFY(TClientEncryptDecrypt::instance().WriteEncryptedFile(plain, file));
    QProcess openssl;
    // -a -A read single-line Base64. The legacy provider is listed because OpenSSL 3 keeps DES-CBC
    // there, and default is added back for the rest.
    openssl.start(u"openssl"_s, {u"enc"_s, u"-d"_s, u"-des-cbc"_s, u"-a"_s, u"-A"_s, u"-K"_s,
                                 u"27348E568D3B483F"_s, u"-iv"_s, u"0000000000000000"_s, u"-in"_s, file,
                                 u"-provider"_s, u"legacy"_s, u"-provider"_s, u"default"_s});
    QVERIFY(openssl.waitForFinished());
    QCOMPARE(openssl.exitCode(), 0);
    QCOMPARE(openssl.readAllStandardOutput(), plain);
}

QTEST_GUILESS_MAIN(tst_Cipher)
#include "tst_Cipher.moc"
