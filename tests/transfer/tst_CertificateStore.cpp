/*
 * Tests certificate listing, subject-attribute lookup, ownership checks, signing and PKCS #11 URI
 * matching against a SoftHSM token and a folder of exported PKCS #12 files. initTestCase builds
 * both once: four identities keyed by one-byte ids, four exported files plus a text file, and
 * settings pointing at the token and the folder. Every later test reads that shared state through
 * CertificateStore::list or the token's PEM files. Signing tests feed PINs and passwords through a
 * ScriptedPrompter and count how many scripted secrets stay unused, which shows whether a prompt
 * was shown at all.
 */
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/SoftHsmToken.h"
#include "support/TestEnvironment.h"
#include "transfer/CertificateStore.h"
#include "transfer/DigitalSignTexts.h"
#include "transfer/DigitalSignature.h"
#include "transfer/Pkcs7Signature.h"

#include <QtTest>

#include <openssl/pem.h>

#include <memory>

using namespace Qt::StringLiterals;
namespace Texts = DigitalSignTexts;
using Status = DigitalSignature::Status;

Q_DECLARE_METATYPE(DigitalSignature::Status)

namespace {

// The national code the taxpayer certificates carry as serialNumber, and for kSurnameId as SN;
// kOther is a second code, used for the unit certificate and for mismatches.
const QString kTaxpayer = u"0084575948"_s;
const QString kOther = u"1284567893"_s;
// One-byte object ids on the token; entry() and the pkcs11 URI rows write them in hex, so
// kTaxpayerId is "token:01" and "%01".
const QByteArray kTaxpayerId("\x01", 1);
const QByteArray kUnitId("\x02", 1);
const QByteArray kNoSerialId("\x03", 1);
const QByteArray kSurnameId("\x04", 1);

// Loads the first PEM certificate of a file into a shared_ptr freed with X509_free; an unopenable
// file gives an empty pointer and an unparsable one a pointer holding null, and both test false.
std::shared_ptr<X509> readPem(const QString &path)
{
    FILE *f = fopen(QFile::encodeName(path).constData(), "r");
    if (!f)
        return {};
    X509 *x = PEM_read_X509(f, nullptr, nullptr, nullptr);
    fclose(f);
    return std::shared_ptr<X509>(x, X509_free);
}

} // namespace

class tst_CertificateStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listsTokensThenFiles();
    void moduleThatDoesNotLoad();
    void nameAttributeIgnoresCase();
    void belongsTo_data();
    void belongsTo();
    void sign_data();
    void sign();
    void signerOutlivesAnotherListing();
    void pkcs11Uri_data();
    void pkcs11Uri();

private:
    CertificateEntry entry(const QString &which) const;

    TestEnvironment m_env;
    std::unique_ptr<SoftHsmToken> m_token;
    // Folder of exported certificate files shared by all tests, set once in initTestCase.
    QString m_folder;
};

void tst_CertificateStore::initTestCase()
{
    m_token = std::make_unique<SoftHsmToken>();
    QVERIFY2(m_token->isValid(), qPrintable(m_token->error()));
    QVERIFY2(
        m_token->addIdentity(kTaxpayerId, u"/CN=Ali Ahmadi/serialNumber="_s + kTaxpayer), qPrintable(m_token->error()));
    QVERIFY2(m_token->addIdentity(kUnitId, u"/OU=Tax Unit/serialNumber="_s + kOther), qPrintable(m_token->error()));
    QVERIFY2(m_token->addIdentity(kNoSerialId, u"/CN=No Serial"_s), qPrintable(m_token->error()));
    // The listing test expects only the other three identities among the token entries; this one
    // reaches the list only as the exported d.pfx.
    QVERIFY2(m_token->makeIdentity(kSurnameId, u"/CN=Surname Only/SN="_s + kTaxpayer), qPrintable(m_token->error()));

    m_folder = m_env.path(u"certificates"_s);
    QDir().mkpath(m_folder);
    // a.pfx needs "secret"; b.pfx is written with the extra flag that the sign rows call legacy
    // and needs "old"; c.p12 and d.pfx have no password.
    QVERIFY(m_token->exportPkcs12(kTaxpayerId, m_folder + u"/a.pfx"_s, u"secret"_s));
    QVERIFY(m_token->exportPkcs12(kTaxpayerId, m_folder + u"/b.pfx"_s, u"old"_s, true));
    QVERIFY(m_token->exportPkcs12(kUnitId, m_folder + u"/c.p12"_s, QString()));
    QVERIFY(m_token->exportPkcs12(kSurnameId, m_folder + u"/d.pfx"_s, QString()));
    // An empty file that is not a certificate; the listing test expects it to be left out of the
    // seven entries.
    QFile notes(m_folder + u"/notes.txt"_s);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    m_token->useInSettings(m_folder);
}

// Finds a listed entry by "token:<hex id>", where the first six characters are the prefix, or by
// file name. It returns a default entry when nothing matches, which sign() catches through the
// empty location.
CertificateEntry tst_CertificateStore::entry(const QString &which) const
{
    for (const CertificateEntry &e : CertificateStore::list()) {
        if (which.startsWith(u"token:"_s) && e.source == CertificateEntry::Source::Token
            && e.id.toHex() == which.mid(6).toLatin1())
            return e;
        if (e.source == CertificateEntry::Source::File && QFileInfo(e.location).fileName() == which)
            return e;
    }
    return {};
}

void tst_CertificateStore::listsTokensThenFiles()
{
    QStringList problems;
    const QList<CertificateEntry> entries = CertificateStore::list(&problems);
    QCOMPARE(problems, QStringList());
    // 3 token entries plus 4 files make 7; notes.txt is not among them.
    QCOMPARE(entries.size(), 7);

    // The token's three certificates (the free slot SoftHSM always offers is not listed).
    QMap<QByteArray, CertificateEntry> tokens;
    // Token entries come first, but their order among themselves is not checked, so they are keyed
    // by id.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(entries[i].source, CertificateEntry::Source::Token);
        QCOMPARE(entries[i].tokenLabel, m_token->label());
        tokens.insert(entries[i].id, entries[i]);
    }
    QCOMPARE(tokens.value(kTaxpayerId).issuedTo(), u"Ali Ahmadi"_s);
    QCOMPARE(tokens.value(kUnitId).issuedTo(), u"Tax Unit"_s); // no CN: the OU
    QCOMPARE(tokens.value(kNoSerialId).issuer(), m_token->caName());
    // The two bounds accept an expiry roughly a year away without fixing its exact day.
    const QDateTime expiry = tokens.value(kTaxpayerId).notAfter();
    QVERIFY(expiry > QDateTime::currentDateTimeUtc().addDays(360));
    QVERIFY(expiry < QDateTime::currentDateTimeUtc().addDays(370));

    // Then the files by name; a password-protected one shows its name until it is opened.
    QStringList files;
    for (int i = 3; i < entries.size(); ++i) {
        QCOMPARE(entries[i].source, CertificateEntry::Source::File);
        files << QFileInfo(entries[i].location).fileName();
    }
    QCOMPARE(files, (QStringList {u"a.pfx"_s, u"b.pfx"_s, u"c.p12"_s, u"d.pfx"_s}));
    // entries[3] is a.pfx. With no certificate loaded, issuedTo falls back to the file's base name
    // and notAfter is an invalid QDateTime.
    QCOMPARE(entries[3].issuedTo(), u"a"_s);
    QVERIFY(!entries[3].certificate);
    QVERIFY(!entries[3].notAfter().isValid());
    // entries[5] is c.p12, which has no password, so its certificate is read during listing and
    // named by its OU, as on the token.
    QCOMPARE(entries[5].issuedTo(), u"Tax Unit"_s);
    QCOMPARE(entries[5].issuer(), m_token->caName());
}

void tst_CertificateStore::moduleThatDoesNotLoad()
{
    // A module path that does not exist leaves only the four files, plus one problem text that
    // starts with that path.
    Settings::instance().setValue(SettingKey::Pkcs11Modules, QStringList {m_env.path(u"missing.so"_s)});
    QStringList problems;
    const QList<CertificateEntry> entries = CertificateStore::list(&problems);
    // Restores the token settings before the checks, since a failed QCOMPARE returns at once and
    // would leave later tests without the token.
    m_token->useInSettings(m_folder);
    QCOMPARE(entries.size(), 4);
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems[0].startsWith(m_env.path(u"missing.so"_s)));
}

void tst_CertificateStore::nameAttributeIgnoresCase()
{
    const auto taxpayer = readPem(m_token->certificateFile(kTaxpayerId));
    const X509_NAME *subject = X509_get_subject_name(taxpayer.get());
    // The long attribute name matches in any letter case and by its numeric OID; a spelled-out
    // name with a blank matches nothing.
    for (const char16_t *name : {u"SERIALNUMBER", u"serialnumber", u"serialNumber", u"2.5.4.5"})
        QCOMPARE(CertificateStore::nameAttribute(subject, name), kTaxpayer);
    QCOMPARE(CertificateStore::nameAttribute(subject, u"Serial number"), QString());
    // "SN" is the surname, never the serial number.
    QCOMPARE(CertificateStore::nameAttribute(subject, u"SN"), QString());
    const auto surname = readPem(m_token->certificateFile(kSurnameId));
    // Lowercase "sn" finds the surname attribute, which this certificate sets to the national
    // code.
    QCOMPARE(CertificateStore::nameAttribute(X509_get_subject_name(surname.get()), u"sn"), kTaxpayer);
}

void tst_CertificateStore::belongsTo_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("nationalCode");
    QTest::addColumn<bool>("belongs");

    // The code must equal the serialNumber exactly. An empty code accepts any certificate, a
    // surname equal to the code does not count, and a trailing blank is not trimmed.
    QTest::newRow("own serial number") << kTaxpayerId << kTaxpayer << true;
    QTest::newRow("another national code") << kTaxpayerId << kOther << false;
    QTest::newRow("empty code, certificate with serial") << kTaxpayerId << QString() << true;
    QTest::newRow("code, certificate without serial") << kNoSerialId << kTaxpayer << false;
    QTest::newRow("empty code, certificate without serial") << kNoSerialId << QString() << true;
    QTest::newRow("surname equal to the code") << kSurnameId << kTaxpayer << false;
    QTest::newRow("code with a blank") << kTaxpayerId << kTaxpayer + u' ' << false;
}

void tst_CertificateStore::belongsTo()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, nationalCode);
    QFETCH(bool, belongs);
    const auto certificate = readPem(m_token->certificateFile(id));
    QVERIFY(certificate);
    QCOMPARE(CertificateStore::belongsTo(certificate.get(), nationalCode), belongs);
}

void tst_CertificateStore::sign_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("nationalCode");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("secretsLeft");

    // secretsLeft is how many scripted secrets remain unused, which shows whether a PIN or
    // password prompt happened.
    const QString pin = u"1234"_s;
    QTest::newRow("token, right PIN") << u"token:01"_s << kTaxpayer << QStringList {pin} << Status::Signed << QString()
                                      << 0;
    QTest::newRow("token, wrong PIN") << u"token:01"_s << kTaxpayer << QStringList {u"9999"_s} << Status::Refused
                                      << Texts::WrongPin.toString() << 0;
    // With nothing scripted, the result is Cancelled rather than Refused.
    QTest::newRow("token, PIN not given")
        << u"token:01"_s << kTaxpayer << QStringList() << Status::Cancelled << QString() << 0;
    // The token certificate is readable without a PIN, so the owner check refuses it before any
    // prompt and the PIN stays unused.
    QTest::newRow("token, another person: no PIN asked")
        << u"token:01"_s << kOther << QStringList {pin} << Status::WrongPerson << QString() << 1;
    QTest::newRow("file, right password")
        << u"a.pfx"_s << kTaxpayer << QStringList {u"secret"_s} << Status::Signed << QString() << 0;
    QTest::newRow("file, wrong password") << u"a.pfx"_s << kTaxpayer << QStringList {u"guess"_s} << Status::Refused
                                          << Texts::WrongPassword.toString() << 0;
    QTest::newRow("legacy file") << u"b.pfx"_s << kTaxpayer << QStringList {u"old"_s} << Status::Signed << QString()
                                 << 0;
    // c.p12 belongs to kOther and has no password, so no prompt takes the scripted secret.
    QTest::newRow("file without password: none asked")
        << u"c.p12"_s << kOther << QStringList {u"unused"_s} << Status::Signed << QString() << 1;
    // a.pfx's certificate is only readable after it is opened, so the password is consumed before
    // WrongPerson is found.
    QTest::newRow("file of another person")
        << u"a.pfx"_s << kOther << QStringList {u"secret"_s} << Status::WrongPerson << QString() << 0;
}

void tst_CertificateStore::sign()
{
    QFETCH(QString, which);
    QFETCH(QString, nationalCode);
    QFETCH(QStringList, secrets);
    QFETCH(Status, status);
    QFETCH(QString, error);
    QFETCH(int, secretsLeft);

    const CertificateEntry e = entry(which);
    // An empty location means entry() found nothing; the test stops here instead of signing a
    // default entry.
    QVERIFY(!e.location.isEmpty());
    ScriptedPrompter prompter;
    for (const QString &s : secrets)
        prompter.secrets.append(s);

    const DigitalSignature::Result r = DigitalSignature::signDeclaration(e, nationalCode);
    QCOMPARE(r.status, status);
    QCOMPARE(prompter.secrets.size(), secretsLeft);
    QVERIFY(prompter.messages.isEmpty()); // the caller tells the user
    if (!error.isEmpty())
        QCOMPARE(r.error, error);
    // Any status other than Signed must leave signedMessage empty, whatever the failure.
    if (status != Status::Signed) {
        QVERIFY(r.signedMessage.isEmpty());
        return;
    }
    QString why;
    // signedMessage is Base64 DER; verifying it returns the attached content, the signature
    // algorithm and the signer certificate.
    const auto verified = Pkcs7Signature::verify(QByteArray::fromBase64(r.signedMessage.toLatin1()), &why);
    QVERIFY2(verified, qPrintable(why));
    // A declaration signature carries only the three marker bytes as content, the same bytes
    // SignText attaches for empty text.
    QCOMPARE(verified->content, QByteArrayLiteral("\xEF\xBB\xBF"));
    // The OID of sha1WithRSAEncryption.
    QCOMPARE(verified->signatureAlgorithm, u"1.2.840.113549.1.1.5"_s);
    QVERIFY(r.signer);
    // X509_cmp returns 0 when the certificate inside the signature is the one the returned signer
    // holds.
    QCOMPARE(X509_cmp(verified->signer.get(), r.signer->certificate()), 0);
}

// Signs once, lists again, then signs more text with the first signer, checking that its key and
// certificate stay usable after a new listing.
void tst_CertificateStore::signerOutlivesAnotherListing()
{
    ScriptedPrompter prompter;
    // Scripts the token's own PIN rather than a literal.
    prompter.secrets = {m_token->pin()};
    const DigitalSignature::Result r = DigitalSignature::signDeclaration(entry(u"token:01"_s), kTaxpayer);
    QCOMPARE(r.status, Status::Signed);
    // The window lists again while the signer still has to sign the payload.
    QCOMPARE(CertificateStore::list().size(), 7);
    QString error;
    const QString again = DigitalSignature::signText(u"payload"_s, *r.signer, &error);
    QVERIFY2(!again.isEmpty(), qPrintable(error));
    QVERIFY(Pkcs7Signature::verify(QByteArray::fromBase64(again.toLatin1()), &error));
}

void tst_CertificateStore::pkcs11Uri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QByteArrayList>("ids");

    // Matches by token label with a percent-encoded id, by object label, and with a module-path
    // query part after the attributes.
    QTest::newRow("token and id") << u"pkcs11:token=kelvora-test;id=%01"_s << QByteArrayList {kTaxpayerId};
    QTest::newRow("object label") << u"pkcs11:object=02"_s << QByteArrayList {kUnitId};
    QTest::newRow("module in the query") << u"pkcs11:id=%03?module-path=/usr/lib/softhsm/libsofthsm2.so"_s
                                         << QByteArrayList {kNoSerialId};
    // No match returns an empty list and must set error.
    QTest::newRow("other token") << u"pkcs11:token=other"_s << QByteArrayList();
    QTest::newRow("not a pkcs11 uri") << u"token=kelvora-test"_s << QByteArrayList();
}

void tst_CertificateStore::pkcs11Uri()
{
    QFETCH(QString, uri);
    QFETCH(QByteArrayList, ids);
    QString error;
    QByteArrayList found;
    for (const CertificateEntry &e : CertificateStore::matchPkcs11Uri(uri, &error))
        found.append(e.id);
    QCOMPARE(found, ids);
    // error is set exactly when nothing is found, so every matching row must also leave error
    // empty.
    QCOMPARE(error.isEmpty(), !ids.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CertificateStore)
#include "tst_CertificateStore.moc"
