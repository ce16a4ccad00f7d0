// kelvora-sandbox as the administration: what it accepts, what it refuses and how it is scripted.
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/DeclarationSamples.h"
#include "support/SandboxFixture.h"
#include "support/TestCertificates.h"
#include "support/TestEnvironment.h"
#include "transfer/DesCipher.h"
#include "transfer/ServiceErrorCodes.h"
#include "transfer/TClientEncryptDecrypt.h"
#include "transfer/TaxDeclarationWebServiceSoap.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The SaveData arguments as SendDeclaration makes them, open to tampering.
struct SaveDataCall {
    QString uniqueCode;
    quint8 type = 25;
    QString encryptedData;
    QString hashedData;
    QString exportedKey;
    QString extendedInfo;
    QString followCode = DeclarationSamples::kNationalCode;
    QString userpass;
    QString payload;
};

struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

HttpAnswer rawPost(const QString &url, const QByteArray &action, const QByteArray &body,
    const QByteArray &contentType = "text/xml; charset=utf-8", const QByteArray &method = "POST")
{
    QNetworkAccessManager nam;
    QNetworkRequest request {QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!action.isNull())
        request.setRawHeader("SOAPAction", action);
    QNetworkReply *reply = method == "POST" ? nam.post(request, body) : nam.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer a {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    delete reply;
    return a;
}

} // namespace

class tst_Sandbox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void refusedDeclarations_data();
    void refusedDeclarations();
    void signedDeclarations_data();
    void signedDeclarations();
    void sameDeclarationTwice();
    void httpChecks_data();
    void httpChecks();
    void scriptedAnswers();
    void answerOptionAndAnyOperation();
    void keysSurviveARestartAndStayPrivate();
    void foreignTaxpayerFromTheRegistry();

private:
    // alter: changes the payload before it is encrypted and hashed; sizeSkew: misstates the
    // size of encryptedData in the client information.
    SaveDataCall prepare(int rows = 1, quint8 type = 25, const SigningCertificate &cert = {},
        const std::function<QString(QString)> &alter = {}, int sizeSkew = 0);
    qint64 send(const SaveDataCall &c);
    QString lastRefusal() const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<TClientEncryptDecrypt> m_client;
};

void tst_Sandbox::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    m_client = std::make_unique<TClientEncryptDecrypt>();
    m_client->setPayloadKey(Settings::instance().text(SettingKey::PayloadKey));
}

void tst_Sandbox::cleanup()
{
    m_client.reset();
    m_sandbox.reset();
    m_env.reset();
}

SaveDataCall tst_Sandbox::prepare(
    int rows, quint8 type, const SigningCertificate &cert, const std::function<QString(QString)> &alter, int sizeSkew)
{
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, rows);
    SaveDataCall c;
    c.type = type;
    c.payload = m_client->BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo);
    if (alter)
        c.payload = alter(c.payload);
    c.uniqueCode = cert.isNull() ? DeclarationSamples::kNationalCode : TClientEncryptDecrypt::SignText(QString(), cert);
    m_client->HybridEncrypt(c.payload, m_client->payloadKey(), c.encryptedData, c.exportedKey);
    if (!cert.isNull())
        c.encryptedData = TClientEncryptDecrypt::SignText(c.encryptedData, cert);
    c.hashedData = TClientEncryptDecrypt::HashText(c.payload, 2);
    DeclarationSubmission s;
    QString info;
    QString infoKey;
    m_client->HybridEncrypt(m_client->ClientInformationText(s, c.encryptedData.size() + sizeSkew, c.exportedKey.size()),
        Settings::instance().text(SettingKey::ExtendedInfoKey), info, infoKey);
    const QByteArray lines = "ED=" + info.toLatin1() + "\r\nEK=" + infoKey.toLatin1() + "\r\n";
    c.extendedInfo
        = QString::fromLatin1(*DesCipher::encrypt(lines, Settings::instance().text(SettingKey::OuterPassword)));
    return c;
}

qint64 tst_Sandbox::send(const SaveDataCall &c)
{
    auto proxy = GetTaxDeclarationService(Settings::instance().text(SettingKey::DeclarationServiceUrl));
    const auto r = proxy->SaveData(c.uniqueCode, c.type, c.encryptedData, c.hashedData, c.exportedKey, 0,
        c.extendedInfo, u"13971229"_s, QString(), c.followCode, 1, 0, 0, QString(), QString(), c.userpass);
    return r ? *r : qint64(-103);
}

QString tst_Sandbox::lastRefusal() const
{
    const QList<QJsonObject> r = m_sandbox->requests(u"SaveData"_s);
    return r.isEmpty() ? QString() : r.last().value(u"refusal"_s).toString();
}

void tst_Sandbox::refusedDeclarations_data()
{
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("as the client sends it") << QString() << qint64(0) << QString();
    QTest::newRow("unknown declaration type") << u"type"_s << qint64(-30) << u"type 30"_s;
    QTest::newRow("digest of another payload") << u"hash"_s << qint64(-96) << u"SHA-512"_s;
    QTest::newRow("key wrapped for a stranger") << u"key"_s << qint64(-95) << u"payload"_s;
    QTest::newRow("cipher text changed") << u"cipher"_s << qint64(-96) << u"SHA-512"_s;
    QTest::newRow("cipher text cut short") << u"cut"_s << qint64(-95) << u"does not decrypt"_s;
    QTest::newRow("too few declaration values") << u"values"_s << qint64(-95) << u"173 values, expected 174"_s;
    QTest::newRow("wrong outer password") << u"outer"_s << qint64(-90) << u"outer password"_s;
    QTest::newRow("client information of another size") << u"size"_s << qint64(-90) << u"sizes"_s;
    QTest::newRow("filed under another taxpayer") << u"follow"_s << qint64(-20) << u"followCode"_s;
    QTest::newRow("permit holder's password wrong") << u"userpass"_s << qint64(-31) << u"permit holder"_s;
    QTest::newRow("permit holder accepted") << u"permit"_s << qint64(0) << QString();
}

void tst_Sandbox::refusedDeclarations()
{
    QFETCH(QString, tamper);
    QFETCH(qint64, code);
    QFETCH(QString, reason);
    SaveDataCall c = prepare();
    if (tamper == u"type") {
        c.type = 30;
    } else if (tamper == u"hash") {
        c.hashedData = TClientEncryptDecrypt::HashText(c.payload + u'x', 2);
    } else if (tamper == u"key") {
        // The blob of the outer password is a key the service holds no private half of.
        QString cipher;
        m_client->HybridEncrypt(c.payload, Settings::instance().text(SettingKey::OuterPassword), cipher, c.exportedKey);
        c.encryptedData = cipher;
    } else if (tamper == u"cipher") {
        c.encryptedData[10] = c.encryptedData[10] == u'A' ? u'B' : u'A';
    } else if (tamper == u"cut") {
        c.encryptedData.chop(4);
    } else if (tamper == u"values") {
        c = prepare(1, 25, {}, [](const QString &p) { return p.section(u',', 1); });
    } else if (tamper == u"outer") {
        const QByteArray lines
            = *DesCipher::decrypt(c.extendedInfo.toLatin1(), Settings::instance().text(SettingKey::OuterPassword));
        c.extendedInfo = QString::fromLatin1(*DesCipher::encrypt(lines, u"qorlitmab"_s));
    } else if (tamper == u"size") {
        c = prepare(1, 25, {}, {}, 1);
    } else if (tamper == u"follow") {
        c.followCode = u"1234567891"_s;
    } else if (tamper == u"userpass") {
        c.userpass = u"permit1,wrong"_s;
    } else if (tamper == u"permit") {
        c.userpass = u"permit1,Permit#1397"_s;
    }
    const qint64 r = send(c);
    if (code == 0) {
        QVERIFY2(r >= 0, qPrintable(lastRefusal()));
        QCOMPARE(m_sandbox->declarations().size(), 1);
    } else {
        QCOMPARE(r, code);
        QVERIFY2(lastRefusal().contains(reason), qPrintable(lastRefusal()));
        QVERIFY(m_sandbox->declarations().isEmpty());
    }
}

void tst_Sandbox::signedDeclarations_data()
{
    QTest::addColumn<QString>("case_");
    QTest::addColumn<qint64>("code");
    QTest::newRow("signed twice by the taxpayer") << u"good"_s << qint64(0);
    QTest::newRow("types 11 to 14 are signed too") << u"type11"_s << qint64(0);
    QTest::newRow("marker signs a text") << u"marker"_s << qint64(-21);
    QTest::newRow("marker is no signature") << u"plainMarker"_s << qint64(-21);
    QTest::newRow("payload not signed") << u"unsignedData"_s << qint64(-22);
    QTest::newRow("two signers") << u"twoSigners"_s << qint64(-22);
    QTest::newRow("expired certificate") << u"expired"_s << qint64(-23);
}

void tst_Sandbox::signedDeclarations()
{
    QFETCH(QString, case_);
    QFETCH(qint64, code);
    const SigningCertificate cert = TestCertificates::make(u"Ali"_s, DeclarationSamples::kNationalCode,
        case_ == u"expired" ? QDateTime::currentDateTimeUtc().addDays(-1) : QDateTime::currentDateTimeUtc().addYears(1),
        1024);
    SaveDataCall c = prepare(2, case_ == u"type11" ? 11 : 15, cert);
    if (case_ == u"marker") {
        c.uniqueCode = TClientEncryptDecrypt::SignText(u"x"_s, cert);
    } else if (case_ == u"plainMarker") {
        c.uniqueCode = DeclarationSamples::kNationalCode;
    } else if (case_ == u"unsignedData") {
        c = prepare(2, 15, {});
        c.uniqueCode = TClientEncryptDecrypt::SignText(QString(), cert);
    } else if (case_ == u"twoSigners") {
        c.uniqueCode = TClientEncryptDecrypt::SignText(QString(), TestCertificates::make(u"Other"_s, u"1"_s, {}, 1024));
    }
    const qint64 r = send(c);
    if (code == 0) {
        QVERIFY2(r >= 0, qPrintable(lastRefusal()));
        const QJsonObject d = m_sandbox->declarations().first();
        QCOMPARE(
            d.value(u"signer"_s).toObject().value(u"serialNumber"_s).toString(), DeclarationSamples::kNationalCode);
        QCOMPARE(d.value(u"payload"_s).toString(), c.payload);
    } else {
        QCOMPARE(r, code);
        QVERIFY(m_sandbox->declarations().isEmpty());
    }
}

void tst_Sandbox::sameDeclarationTwice()
{
    const SaveDataCall c = prepare();
    QVERIFY(send(c) >= 0);
    QCOMPARE(send(c), qint64(-40));
    QCOMPARE(m_sandbox->declarations().size(), 1);
    // The service remembers it after a restart.
    m_sandbox->stop();
    const QString data = m_sandbox->dataDir();
    SandboxFixture again;
    QVERIFY(again.start({u"--data"_s, data}));
    again.applyClientSettings();
    QCOMPARE(send(c), qint64(-40));
}

void tst_Sandbox::httpChecks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("fault");
    const QString decl = u"/TaxDeclarationWS/TaxDeclarationWebService.asmx"_s;
    QTest::newRow("well formed") << decl << QByteArray("\"http://tempuri.org/TestConnection\"")
                                 << QByteArray("text/xml; charset=utf-8") << QByteArray("POST") << 200 << QByteArray();
    QTest::newRow("unquoted action") << decl << QByteArray("http://tempuri.org/TestConnection")
                                     << QByteArray("text/xml") << QByteArray("POST") << 200 << QByteArray();
    QTest::newRow("action of another service")
        << u"/webservices/txr98.asmx"_s << QByteArray("\"http://tempuri.org/TestConnection\"") << QByteArray("text/xml")
        << QByteArray("POST") << 500 << QByteArray("did not recognize the value of HTTP Header SOAPAction");
    QTest::newRow("action and body disagree")
        << decl << QByteArray("\"http://tempuri.org/ConnectToWebservice\"") << QByteArray("text/xml")
        << QByteArray("POST") << 500 << QByteArray("names ConnectToWebservice but the body holds TestConnection");
    QTest::newRow("no action") << decl << QByteArray() << QByteArray("text/xml") << QByteArray("POST") << 500
                               << QByteArray("SOAPAction");
    QTest::newRow("SOAP 1.2 content type")
        << decl << QByteArray("\"http://tempuri.org/TestConnection\"") << QByteArray("application/soap+xml")
        << QByteArray("POST") << 415 << QByteArray();
    QTest::newRow("GET") << decl << QByteArray() << QByteArray("text/xml") << QByteArray("GET") << 405 << QByteArray();
    QTest::newRow("unknown path") << u"/FaceHandlerWC.asmx"_s << QByteArray("\"http://tempuri.org/TestConnection\"")
                                  << QByteArray("text/xml") << QByteArray("POST") << 404 << QByteArray();
}

void tst_Sandbox::httpChecks()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, action);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, fault);
    const QByteArray body = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
                            "envelope/\"><soap:Body><TestConnection xmlns=\"http://tempuri.org/\"/></soap:Body>"
                            "</soap:Envelope>";
    const HttpAnswer a = rawPost(m_sandbox->baseAddress() + path, action, body, contentType, method);
    QCOMPARE(a.status, status);
    if (!fault.isEmpty()) {
        QVERIFY2(a.body.contains("<soap:Fault>"), a.body.constData());
        QVERIFY2(a.body.contains(fault), a.body.constData());
    }
    if (status == 200)
        QVERIFY(a.body.contains("<TestConnectionResult>true</TestConnectionResult>"));
}

void tst_Sandbox::scriptedAnswers()
{
    m_sandbox->script({u"# two waits, then the service answers itself"_s, u"SaveData -61 2"_s, u"not a line"_s,
        u"validateAuthorizeduser text:7"_s});
    const SaveDataCall c = prepare();
    QCOMPARE(send(c), qint64(-61));
    QCOMPARE(send(c), qint64(-61));
    QVERIFY(send(c) >= 0);
    QCOMPARE(m_client->ValidateAuthorizedUser(u"nobody"_s, u"x"_s), 7);
    QCOMPARE(m_client->ValidateAuthorizedUser(u"nobody"_s, u"x"_s), -31);
    const QList<QJsonObject> saves = m_sandbox->requests(u"SaveData"_s);
    QCOMPARE(saves[0].value(u"scripted"_s).toString(), u"value -61"_s);
    QVERIFY(!saves[2].contains(u"scripted"_s));
}

void tst_Sandbox::answerOptionAndAnyOperation()
{
    SandboxFixture other;
    QVERIFY(other.start({u"--answer"_s, u"* http-503 *"_s}));
    other.applyClientSettings();
    QCOMPARE(m_client->ValidateAuthorizedUser(u"permit1"_s, u"Permit#1397"_s), -103);
    QCOMPARE(m_client->AuthenticateTaxpayer(u"0012345679"_s, u"Kelvora#1397"_s), u"-100"_s);
    // Every call, error reports included, got the scripted status.
    for (const QJsonObject &r : other.requests())
        QCOMPARE(r.value(u"outcome"_s).toString(), u"http-503"_s);
    QCOMPARE(other.requests(u"ErrorLog"_s).size(), 4);
}

void tst_Sandbox::keysSurviveARestartAndStayPrivate()
{
    const QString payloadKey = Settings::instance().text(SettingKey::PayloadKey);
    QCOMPARE(payloadKey.size(), 200);
    QCOMPARE(Settings::instance().text(SettingKey::ExtendedInfoKey).size(), 200);
    QCOMPARE(Settings::instance().text(SettingKey::OuterPassword).size(), 200);
    QVERIFY(payloadKey != Settings::instance().text(SettingKey::DefaultPayloadKey));
    for (const QString &name : {u"payload"_s, u"default-payload"_s, u"extended-info"_s}) {
        QFileInfo key(m_sandbox->privateKeyFile(name));
        QVERIFY(key.exists());
        QCOMPARE(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }
    QCOMPARE(QFileInfo(m_sandbox->clientConfig()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
        QFileDevice::Permissions());
    m_sandbox->stop();
    SandboxFixture again;
    QVERIFY(again.start({u"--data"_s, m_sandbox->dataDir()}));
    const Settings client(again.clientConfig());
    QCOMPARE(client.text(SettingKey::PayloadKey), payloadKey);
}

void tst_Sandbox::foreignTaxpayerFromTheRegistry()
{
    m_sandbox->stop();
    const QString registry = m_sandbox->dataDir() + u"/registry.json"_s;
    QFile f(registry);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    QJsonArray taxpayers = root.value(u"taxpayers"_s).toArray();
    QJsonObject foreigner = taxpayers.first().toObject();
    foreigner.insert(u"username"_s, u"0987654322"_s);
    foreigner.insert(u"foreign"_s, true);
    foreigner.insert(u"lastName"_s, u"O'Neil"_s);
    taxpayers.append(foreigner);
    root.insert(u"taxpayers"_s, taxpayers);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(root).toJson());
    f.close();

    SandboxFixture again;
    QVERIFY(again.start({u"--data"_s, m_sandbox->dataDir()}));
    again.applyClientSettings();
    const QString text = m_client->AuthenticateTaxpayer(u"0987654322"_s, u"Kelvora#1397"_s);
    QStringList elements;
    // Element 15 reads 'True' with its quotes only after the doubled quotes are taken apart.
    QVERIFY2(text.contains(u",'O''Neil',"_s), qPrintable(text));
    QVERIFY2(text.contains(u",'''True''',"_s), qPrintable(text));
    QVERIFY(text.endsWith(u",'36'"_s));
}

QTEST_GUILESS_MAIN(tst_Sandbox)
#include "tst_Sandbox.moc"
