// The service client against the real training service over HTTP on 127.0.0.1.
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/DeclarationSamples.h"
#include "support/SandboxFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestCertificates.h"
#include "support/TestEnvironment.h"
#include "transfer/MachineInfo.h"
#include "transfer/ServiceErrorCodes.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QStringList g_messages;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

} // namespace

class tst_ServiceClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void unsignedSendIsAcceptedAndDecoded();
    void sendUsesTheInstalledPayloadKey_data();
    void sendUsesTheInstalledPayloadKey();
    void signedSendCarriesTwoSignatures();
    void signedSendWithoutCertificateFailsBeforeSending();
    void emptyPayloadSendsNothing();
    void serviceCodesComeBackUnchanged_data();
    void serviceCodesComeBackUnchanged();
    void transportFailuresBecomeMinus103_data();
    void transportFailuresBecomeMinus103();
    void unreachableErrorLogIsTriedTwice();
    void silentErrorLogTakesOneTimeOut();
    void resultsAreReadAsText_data();
    void resultsAreReadAsText();
    void refusedConnectionSendsNothing();
    void missingKeysFailTheSend_data();
    void missingKeysFailTheSend();
    void noSecretIsLogged();

    void saveAgainConfirmsAWaitingDeclaration();
    void saveAgainRefusals();
    void saveAgainToAnotherAddressWarns();
    void saveAgainFailureIsReported();

    void permitHolderLogin_data();
    void permitHolderLogin();
    void permitHolderLoginFailure();

    void authenticateTaxpayer_data();
    void authenticateTaxpayer();
    void authenticateTaxpayerFailure();

    void errorLogCredentials();

private:
    DeclarationSubmission submission(TdmTaxreturn &dm, quint8 type = 25);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<TClientEncryptDecrypt> m_client;
};

void tst_ServiceClient::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    m_client = std::make_unique<TClientEncryptDecrypt>();
    m_client->setPayloadKey(Settings::instance().text(SettingKey::PayloadKey));
}

void tst_ServiceClient::cleanup()
{
    m_client.reset();
    m_sandbox.reset();
    m_env.reset();
}

DeclarationSubmission tst_ServiceClient::submission(TdmTaxreturn &dm, quint8 type)
{
    DeclarationSubmission s;
    s.declarationType = type;
    QString error;
    s.payload = m_client->BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo, 70, 172, 173, &error);
    [&] { QVERIFY2(error.isEmpty(), qPrintable(error)); }();
    s.uniqueCode = DeclarationSamples::kNationalCode;
    s.followCode = DeclarationSamples::kNationalCode;
    s.toDate = u"13971229"_s;
    s.CELLPHONE = u"09121234567"_s;
    s.declarationKind = 1;
    return s;
}

void tst_ServiceClient::unsignedSendIsAcceptedAndDecoded()
{
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 3);
    const DeclarationSubmission s = submission(dm);
    const DeclarationAnswer a = m_client->SendDeclaration(s);
    QVERIFY2(a.accepted(), qPrintable(ServiceErrorCodes::message(a.resultCode()) + m_client->lastServiceError()));

    // Trace code, the date and one digit, within an xs:long.
    const QString text = a.text;
    QCOMPARE(text.size(), 19);
    QCOMPARE(a.traceCode, text.left(10));
    const QList<QJsonObject> stored = m_sandbox->declarations();
    QCOMPARE(stored.size(), 1);
    const QJsonObject d = stored.first();
    QCOMPARE(d.value(u"result"_s).toString(), text);
    QCOMPARE(d.value(u"traceCode"_s).toString(), text.left(10));
    QCOMPARE(d.value(u"sendDate"_s).toString(), text.mid(10, 8));

    // The service got exactly the payload, its digest and the rows.
    QCOMPARE(d.value(u"payload"_s).toString(), s.payload);
    QCOMPARE(d.value(u"hashedData"_s).toString(), TClientEncryptDecrypt::HashText(s.payload, 2));
    QCOMPARE(d.value(u"rowCount"_s).toInt(), 3);
    QCOMPARE(d.value(u"signed"_s).toBool(), false);
    QCOMPARE(d.value(u"declarationType"_s).toInt(), 25);
    QCOMPARE(d.value(u"declarationKind"_s).toString(), u"1"_s); // the kind travels as price
    QCOMPARE(d.value(u"toDate"_s).toString(), u"13971229"_s);
    const QJsonObject decl = d.value(u"declaration"_s).toObject();
    QCOMPARE(decl.value(u"NationalCode"_s).toString(), DeclarationSamples::kNationalCode);
    QCOMPARE(decl.value(u"CurrentYearIncome"_s).toString(), u"1234567890"_s);
    QVERIFY(decl.value(u"VersionNo"_s).isNull());
    QVERIFY(decl.value(u"TaxPayerBirthDate"_s).isNull());
    QCOMPARE(decl.value(u"WorkPlaceAddress1"_s).toString(), u"تهران، کوچه 'ياس'"_s);
    const QJsonArray rows = d.value(u"rows"_s).toArray();
    QCOMPARE(rows[2].toObject().value(u"IRentPriceSum"_s).toString(), u"36000000"_s);
    QCOMPARE(rows[1].toObject().value(u"OwnerAddress"_s).toString(), u"رديف 2"_s);

    // The client information arrived whole, with the sizes of what was sent.
    const QJsonObject info = d.value(u"clientInformation"_s).toObject();
    const QJsonObject saveData = m_sandbox->requests(u"SaveData"_s).first().value(u"arguments"_s).toObject();
    QCOMPARE(info.value(u"EXPORTEDKEYSIZE"_s).toString(), u"188"_s);
    QCOMPARE(info.value(u"CLIENTVERSION"_s).toString(), MachineInfo::clientVersion());
    QCOMPARE(info.value(u"MACADDRESS"_s).toString(), MachineInfo::adapterMacAddress());
    QCOMPARE(info.value(u"OSVERSION"_s).toString(), MachineInfo::osVersion());
    QCOMPARE(info.value(u"CELLPHONE"_s).toString(), u"09121234567"_s);
    QCOMPARE(info.value(u"PRICE"_s).toString(), u"0"_s);
    QCOMPARE(saveData.value(u"prePayment"_s).toString(), u"0"_s);
    QCOMPARE(saveData.value(u"price"_s).toString(), u"1"_s);
    QCOMPARE(saveData.value(u"userpass"_s).toString(), QString());
    QVERIFY(m_sandbox->errorReports().isEmpty());
}

void tst_ServiceClient::sendUsesTheInstalledPayloadKey_data()
{
    QTest::addColumn<bool>("install");
    QTest::addColumn<QString>("expectedKey");
    QTest::newRow("main window key installed") << true << u"PayloadKey"_s;
    QTest::newRow("starting key") << false << u"DefaultPayloadKey"_s;
}

void tst_ServiceClient::sendUsesTheInstalledPayloadKey()
{
    QFETCH(bool, install);
    QFETCH(QString, expectedKey);
    TClientEncryptDecrypt client;
    if (install)
        client.setPayloadKey(Settings::instance().text(SettingKey::PayloadKey));
    QCOMPARE(client.payloadKey(),
        Settings::instance().text(install ? SettingKey::PayloadKey : SettingKey::DefaultPayloadKey));
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    QVERIFY(client.SendDeclaration(submission(dm)).resultCode() >= 0);
    QCOMPARE(m_sandbox->declarations().first().value(u"payloadKey"_s).toString(), expectedKey);
}

void tst_ServiceClient::signedSendCarriesTwoSignatures()
{
    const SigningCertificate cert = TestCertificates::make(u"Ali Rezaei"_s, DeclarationSamples::kNationalCode);
    QVERIFY(!cert.isNull());
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 2);
    DeclarationSubmission s = submission(dm, 15);
    s.uniqueCode = TClientEncryptDecrypt::SignText(QString(), cert);
    QVERIFY(!s.uniqueCode.isEmpty());
    s.certificate = cert;
    const qint64 r = m_client->SendDeclaration(s).resultCode();
    QVERIFY2(r >= 0, qPrintable(ServiceErrorCodes::message(r) + m_client->lastServiceError()));

    const QJsonObject d = m_sandbox->declarations().first();
    QCOMPARE(d.value(u"signed"_s).toBool(), true);
    QCOMPARE(d.value(u"signer"_s).toObject().value(u"serialNumber"_s).toString(), DeclarationSamples::kNationalCode);
    QCOMPARE(d.value(u"payload"_s).toString(), s.payload);
    // The size in the client information is that of the signed text (the service checked it
    // against the encryptedData it received, which is longer than a bare cipher text).
    const qsizetype signedSize
        = d.value(u"clientInformation"_s).toObject().value(u"ENCRYPTEDDATASIZE"_s).toString().toLongLong();
    QString cipher;
    QString key;
    QVERIFY(m_client->HybridEncrypt(s.payload, m_client->payloadKey(), cipher, key));
    QVERIFY(signedSize > cipher.size() + 500);
}

void tst_ServiceClient::signedSendWithoutCertificateFailsBeforeSending()
{
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    DeclarationSubmission s = submission(dm, 15);
    QCOMPARE(m_client->SendDeclaration(s).resultCode(), qint64(-103));
    QVERIFY(m_sandbox->requests(u"SaveData"_s).isEmpty());
    const QList<QJsonObject> reports = m_sandbox->errorReports();
    QCOMPARE(reports.size(), 1);
    QVERIFY(
        reports[0]
            .value(u"errorMessage"_s)
            .toString()
            .startsWith(
                u"-103:FSSave,UniqueCode:0012345679,EzharnameType:15,Version:version.dll,NetworkType:1;signing: "_s));
}

void tst_ServiceClient::emptyPayloadSendsNothing()
{
    TdmTaxreturn dm; // closed datasets
    DeclarationSubmission s;
    s.payload = m_client->BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo);
    QVERIFY(s.payload.isEmpty());
    s.followCode = DeclarationSamples::kNationalCode;
    QCOMPARE(m_client->SendDeclaration(s).resultCode(), qint64(-104));
    QCOMPARE(m_client->SaveDeclarationAgain(25, QString(), s.followCode, QString(), 0, 1397, s.followCode).resultCode(),
        qint64(-104));
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_ServiceClient::serviceCodesComeBackUnchanged_data()
{
    QTest::addColumn<qint64>("code");
    for (qint64 code : {-61, -401, -402, -1, -90, -500})
        QTest::addRow("%lld", code) << code;
}

void tst_ServiceClient::serviceCodesComeBackUnchanged()
{
    QFETCH(qint64, code);
    m_sandbox->script({u"SaveData %1"_s.arg(code)});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    QCOMPARE(m_client->SendDeclaration(submission(dm)).resultCode(), code);
    QVERIFY(m_sandbox->errorReports().isEmpty());
    QVERIFY(m_sandbox->declarations().isEmpty());
    // The service still received a declaration it could decode.
    QCOMPARE(m_sandbox->requests(u"SaveData"_s).first().value(u"decoded"_s).toBool(), true);
}

void tst_ServiceClient::transportFailuresBecomeMinus103_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reason");
    // Qt alone would call this "Unknown error": the report names what happened.
    QTest::newRow("dropped connection") << u"drop"_s << u"connection was dropped after the request was sent"_s;
    QTest::newRow("HTTP error") << u"http-503"_s << u"HTTP status 503"_s;
    QTest::newRow("HTTP 500 without SOAP") << u"http-500"_s << u"HTTP status 500"_s;
    QTest::newRow("SOAP fault") << u"fault"_s << u"SOAP fault soap:Server"_s;
    QTest::newRow("malformed result") << u"text:12AB"_s << u"neither an acceptance nor an error code"_s;
    QTest::newRow("no answer within the time-out")
        << u"hang"_s << u"no answer within 1 seconds (after the request was sent)"_s;
}

void tst_ServiceClient::transportFailuresBecomeMinus103()
{
    QFETCH(QString, answer);
    QFETCH(QString, reason);
    Settings::instance().setValue(SettingKey::ServiceTimeoutSeconds, 1);
    m_sandbox->script({u"SaveData "_s + answer});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    const DeclarationAnswer a = m_client->SendDeclaration(submission(dm));
    QCOMPARE(a.resultCode(), qint64(-103));
    // The request had left: whether the service kept it is not known.
    QCOMPARE(a.kind, DeclarationAnswer::Kind::Unknown);
    QVERIFY2(m_client->lastServiceError().contains(reason), qPrintable(m_client->lastServiceError()));
    QCOMPARE(m_sandbox->requests(u"SaveData"_s).size(), 1);
    const QList<QJsonObject> reports = m_sandbox->errorReports();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].value(u"followCode"_s).toString(), DeclarationSamples::kNationalCode);
    QCOMPARE(reports[0].value(u"errorMessage"_s).toString(),
        u"-103:FSSave,UniqueCode:0012345679,EzharnameType:25,Version:version.dll,NetworkType:1;"_s
            + m_client->lastServiceError());
    QCOMPARE(reports[0].value(u"credentialsOk"_s).toBool(), true);
    QVERIFY(m_sandbox->declarations().isEmpty());
}

void tst_ServiceClient::unreachableErrorLogIsTriedTwice()
{
    m_sandbox->script({u"SaveData drop"_s, u"ErrorLog drop *"_s});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    QCOMPARE(m_client->SendDeclaration(submission(dm)).resultCode(), qint64(-103));
    const QList<QJsonObject> attempts = m_sandbox->requests(u"ErrorLog"_s);
    QCOMPARE(attempts.size(), 2);
    const QString first = attempts[0].value(u"arguments"_s).toObject().value(u"ErrorMessage"_s).toString();
    const QString second = attempts[1].value(u"arguments"_s).toObject().value(u"ErrorMessage"_s).toString();
    QVERIFY2(
        first.startsWith(u"-103:FSSave,UniqueCode:0012345679,EzharnameType:25,Version:version.dll,NetworkType:1;"_s),
        qPrintable(first));
    QVERIFY2(second.startsWith(u"-100:RegErrorLog;"_s), qPrintable(second));
    QCOMPARE(attempts[1].value(u"arguments"_s).toObject().value(u"FollowCode"_s).toString(),
        DeclarationSamples::kNationalCode);
    // A report sent directly is bounded the same way.
    m_sandbox->clearLogs();
    QCOMPARE(m_client->LogServiceError(QString(), u"x"_s), u"-100"_s);
    QCOMPARE(m_sandbox->requests(u"ErrorLog"_s).size(), 2);
}

void tst_ServiceClient::silentErrorLogTakesOneTimeOut()
{
    // The declaration host times out, and the management host is silent too: the reports
    // share one time-out, so the first report uses it up and no second one is tried.
    Settings::instance().setValue(SettingKey::ServiceTimeoutSeconds, 1);
    m_sandbox->script({u"SaveData hang"_s, u"ErrorLog hang *"_s});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    const DeclarationAnswer a = m_client->SendDeclaration(submission(dm));
    QCOMPARE(a.kind, DeclarationAnswer::Kind::Unknown);
    QCOMPARE(a.failure, ServiceFailure::TimedOut);
    QCOMPARE(a.timeoutSeconds, 1);
    QCOMPARE(m_sandbox->requests(u"ErrorLog"_s).size(), 1);
}

void tst_ServiceClient::resultsAreReadAsText_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("traceDigits");
    QTest::newRow("21 digits") << u"accept-21"_s << int(DeclarationAnswer::Kind::Accepted) << 12;
    QTest::newRow("19 digits") << u"accept-19"_s << int(DeclarationAnswer::Kind::Accepted) << 10;
    QTest::newRow("30 digits") << u"accept-30"_s << int(DeclarationAnswer::Kind::Accepted) << 21;
    QTest::newRow("5 digits") << u"accept-5"_s << int(DeclarationAnswer::Kind::Unknown) << 0;
    QTest::newRow("31 digits") << u"accept-31"_s << int(DeclarationAnswer::Kind::Unknown) << 0;
    QTest::newRow("error code beyond a long")
        << u"-99999999999999999999"_s << int(DeclarationAnswer::Kind::Unknown) << 0;
    QTest::newRow("words") << u"text:OK"_s << int(DeclarationAnswer::Kind::Unknown) << 0;
    QTest::newRow("empty") << u"text:"_s << int(DeclarationAnswer::Kind::Unknown) << 0;
    QTest::newRow("digits and a dash") << u"text:1234567890-139712291"_s << int(DeclarationAnswer::Kind::Unknown) << 0;
}

void tst_ServiceClient::resultsAreReadAsText()
{
    QFETCH(QString, answer);
    QFETCH(int, kind);
    QFETCH(int, traceDigits);
    m_sandbox->script({u"SaveData "_s + answer});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    const DeclarationAnswer a = m_client->SendDeclaration(submission(dm));
    QCOMPARE(int(a.kind), kind);
    if (a.accepted()) {
        const QJsonObject stored = m_sandbox->declarations().value(0);
        QCOMPARE(a.traceCode, stored.value(u"traceCode"_s).toString());
        QCOMPARE(a.traceCode.size(), traceDigits);
        const QString date = stored.value(u"sendDate"_s).toString();
        QCOMPARE(a.exportDate, date.left(4) + u'/' + date.mid(4, 2) + u'/' + date.mid(6, 2));
        QVERIFY(m_sandbox->errorReports().isEmpty());
    } else {
        QCOMPARE(a.failure, ServiceFailure::Malformed);
        // An odd answer is reported, never taken for a network failure.
        QCOMPARE(m_sandbox->errorReports().size(), 1);
    }
}

void tst_ServiceClient::refusedConnectionSendsNothing()
{
    // A port nobody listens on: the sandbox is stopped after it told its address.
    const QString address = m_sandbox->baseAddress();
    m_sandbox->stop();
    Settings::instance().setValue(SettingKey::DeclarationServiceUrl, address);
    Settings::instance().setValue(SettingKey::ManagementServiceUrl, address);
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    const DeclarationAnswer a = m_client->SendDeclaration(submission(dm));
    QCOMPARE(a.kind, DeclarationAnswer::Kind::NotSent);
    QCOMPARE(a.failure, ServiceFailure::NotConnected);
    QCOMPARE(a.resultCode(), qint64(-103));
}

void tst_ServiceClient::missingKeysFailTheSend_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no extended-info key") << int(SettingKey::ExtendedInfoKey) << QString()
                                          << u"client information encryption: no public key is configured"_s;
    QTest::newRow("damaged extended-info key") << int(SettingKey::ExtendedInfoKey) << u"QUJD"_s
                                               << u"client information encryption: public key blob too short"_s;
    QTest::newRow("no outer password") << int(SettingKey::OuterPassword) << QString()
                                       << u"no outer password is configured"_s;
}

void tst_ServiceClient::missingKeysFailTheSend()
{
    QFETCH(int, key);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    Settings::instance().setValue(SettingKey(key), value);
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    QCOMPARE(m_client->SendDeclaration(submission(dm)).resultCode(), qint64(-103));
    QVERIFY2(m_client->lastServiceError().contains(reason), qPrintable(m_client->lastServiceError()));
    QVERIFY(m_sandbox->requests(u"SaveData"_s).isEmpty());
    QCOMPARE(m_sandbox->errorReports().size(), 1);

    TClientEncryptDecrypt other;
    other.setPayloadKey(u"not base64 at all!"_s);
    QCOMPARE(other.SendDeclaration(submission(dm)).resultCode(), qint64(-103));
    QVERIFY(other.lastServiceError().startsWith(u"payload encryption: the public key is not valid Base64"_s));
}

void tst_ServiceClient::noSecretIsLogged()
{
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    m_sandbox->script(
        {u"SaveData drop"_s, u"ErrorLog drop *"_s, u"validateAuthorizeduser drop"_s, u"IsAuthenticatedSimple drop"_s});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    DeclarationSubmission s = submission(dm);
    s.userpass = u"permit1,Permit#1397"_s;
    m_client->SendDeclaration(s).resultCode();
    m_client->ValidateAuthorizedUser(u"permit1"_s, u"Permit#1397"_s);
    m_client->AuthenticateTaxpayer(u"0012345679"_s, u"Kelvora#1397"_s);
    qInstallMessageHandler(previous);
    const Settings &set = Settings::instance();
    const QStringList secrets {u"Permit#1397"_s, u"Kelvora#1397"_s, set.text(SettingKey::OuterPassword),
        set.text(SettingKey::ErrorLogServicePassword), set.text(SettingKey::AuthServicePassword),
        set.text(SettingKey::ErrorLogServiceUsername)};
    for (const QString &m : std::as_const(g_messages)) {
        for (const QString &secret : secrets)
            QVERIFY2(!m.contains(secret), qPrintable(m));
    }
    // What the services were told about the failures holds no password either.
    for (const QJsonObject &r : m_sandbox->requests(u"ErrorLog"_s)) {
        const QString text = r.value(u"arguments"_s).toObject().value(u"ErrorMessage"_s).toString();
        for (const QString &secret : secrets)
            QVERIFY2(!text.contains(secret), qPrintable(text));
    }
}

void tst_ServiceClient::saveAgainConfirmsAWaitingDeclaration()
{
    m_sandbox->script({u"SaveData -401"_s});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 2);
    const DeclarationSubmission s = submission(dm);
    QCOMPARE(m_client->SendDeclaration(s).resultCode(), qint64(-401));
    const DeclarationAnswer a
        = m_client->SaveDeclarationAgain(25, s.payload, s.followCode, QString(), 0, 1397, s.followCode);
    QVERIFY2(a.accepted(), qPrintable(ServiceErrorCodes::message(a.resultCode()) + m_client->lastServiceError()));
    const QJsonObject again = m_sandbox->requests(u"CallSaveDataAgainNatural"_s).first();
    const QJsonObject args = again.value(u"arguments"_s).toObject();
    // The digest travels in the parameter named encryptedData.
    QCOMPARE(args.value(u"encryptedData"_s).toString(), TClientEncryptDecrypt::HashText(s.payload, 2));
    QCOMPARE(args.value(u"unitNoClass"_s).toString(), s.followCode);
    QCOMPARE(args.value(u"actYear"_s).toString(), u"1397"_s);
    const QJsonObject stored = m_sandbox->declarations().first();
    QCOMPARE(stored.value(u"operation"_s).toString(), u"CallSaveDataAgainNatural"_s);
    QCOMPARE(stored.value(u"traceCode"_s).toString(), a.traceCode);
    QCOMPARE(stored.value(u"payload"_s).toString(), s.payload);
}

void tst_ServiceClient::saveAgainRefusals()
{
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    const DeclarationSubmission s = submission(dm);
    // Nothing waits for this digest.
    QCOMPARE(m_client->SaveDeclarationAgain(25, s.payload, s.followCode, QString(), 0, 1397, s.followCode).resultCode(),
        qint64(-501));
    // A waiting declaration is confirmed only for its own taxpayer.
    m_sandbox->script({u"SaveData -402"_s});
    QCOMPARE(m_client->SendDeclaration(s).resultCode(), qint64(-402));
    QCOMPARE(
        m_client->SaveDeclarationAgain(25, s.payload, u"1234567891"_s, QString(), 0, 1397, s.followCode).resultCode(),
        qint64(-20));
    QVERIFY(m_client->SaveDeclarationAgain(25, s.payload, s.followCode, QString(), 0, 1397, s.followCode).resultCode()
        >= 0);
    QVERIFY(m_sandbox->errorReports().isEmpty());
}

void tst_ServiceClient::saveAgainToAnotherAddressWarns()
{
    ScriptedPrompter prompter;
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    const DeclarationSubmission s = submission(dm);
    // The configured address, written differently, is no other address.
    m_client->SaveDeclarationAgain(25, s.payload, s.followCode, m_sandbox->baseAddress() + u'/', 0, 1397, s.followCode)
        .resultCode();
    QVERIFY(prompter.messages.isEmpty());

    SandboxFixture other;
    QVERIFY2(other.start(), qPrintable(other.error()));
    m_client->SaveDeclarationAgain(25, s.payload, s.followCode, other.baseAddress(), 0, 1397, s.followCode)
        .resultCode();
    QCOMPARE(prompter.texts(), QStringList {ServiceErrorCodes::testVersionNotice()});
    QCOMPARE(prompter.messages.first().title, u"توجه"_s);
    QCOMPARE(other.requests(u"CallSaveDataAgainNatural"_s).size(), 1);
}

void tst_ServiceClient::saveAgainFailureIsReported()
{
    m_sandbox->script({u"CallSaveDataAgainNatural fault"_s});
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    const DeclarationSubmission s = submission(dm);
    QCOMPARE(m_client->SaveDeclarationAgain(25, s.payload, s.followCode, QString(), 7, 1397, u"UNIT9"_s).resultCode(),
        qint64(-103));
    const QList<QJsonObject> reports = m_sandbox->errorReports();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].value(u"followCode"_s).toString(), QString());
    QCOMPARE(reports[0].value(u"errorMessage"_s).toString(),
        u"-103:FSSaveAgainNatural,UniqueCode:0012345679,EzharnameType:25,Version:version.dll,NetworkType:1,"
        "UnitClass:UNIT9;"_s
            + m_client->lastServiceError());
}

void tst_ServiceClient::permitHolderLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("expected");
    QTest::newRow("accepted") << u"permit1"_s << u"Permit#1397"_s << 10;
    QTest::newRow("wrong password") << u"permit1"_s << u"permit#1397"_s << -31;
    QTest::newRow("unknown login") << u"nobody"_s << u"Permit#1397"_s << -31;
    QTest::newRow("disabled permit") << u"disabled1"_s << u"Permit#1397"_s << -33;
}

void tst_ServiceClient::permitHolderLogin()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(int, expected);
    QCOMPARE(m_client->ValidateAuthorizedUser(login, password), expected);
    const QJsonObject args = m_sandbox->requests(u"validateAuthorizeduser"_s).first().value(u"arguments"_s).toObject();
    const QString disk = MachineInfo::physicalSerialNo().trimmed();
    const QString volume = MachineInfo::volumeSerialNumber().trimmed();
    QCOMPARE(
        args.value(u"userMacAdr"_s).toString(), disk.isEmpty() && volume.isEmpty() ? QString() : disk + u',' + volume);
    QCOMPARE(args.value(u"taxUserpass"_s).toString(), u"***"_s);
    QVERIFY(m_sandbox->errorReports().isEmpty());
}

void tst_ServiceClient::permitHolderLoginFailure()
{
    m_sandbox->script({u"validateAuthorizeduser http-502"_s});
    QCOMPARE(m_client->ValidateAuthorizedUser(u"permit1"_s, u"Permit#1397"_s), -103);
    const QList<QJsonObject> reports = m_sandbox->errorReports();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].value(u"errorMessage"_s).toString(),
        u"-103:FUIsValid,taxUserLogin:permit1,Version:version.dll,NetworkType:1;HTTP status 502"_s);
}

void tst_ServiceClient::authenticateTaxpayer_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectedStart");
    QTest::newRow("registered") << u"0012345679"_s << u"Kelvora#1397"_s << u"'0012345679','09121234567',"_s;
    QTest::newRow("wrong password") << u"0012345679"_s << u"kelvora#1397"_s << u"-1"_s;
    QTest::newRow("unknown") << u"0987654322"_s << u"x"_s << u"-1"_s;
}

void tst_ServiceClient::authenticateTaxpayer()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, expectedStart);
    const QString text = m_client->AuthenticateTaxpayer(username, password);
    QVERIFY2(text.startsWith(expectedStart), qPrintable(text));
    if (expectedStart.size() > 2) {
        QCOMPARE(text.split(u',').size(), 22);
        QVERIFY(text.contains(u"'علي','رضايي','حسن','13600512'"_s));
    }
    const QJsonObject args = m_sandbox->requests(u"IsAuthenticatedSimple"_s).first().value(u"arguments"_s).toObject();
    QCOMPARE(args.value(u"IP"_s).toString(), MachineInfo::clientIpAddress());
    QCOMPARE(args.value(u"AppID"_s).toString(), u"2"_s);
    QCOMPARE(args.value(u"ServiceID"_s).toString(), u"862047"_s);
    QCOMPARE(args.value(u"Password"_s).toString(), u"***"_s);
}

void tst_ServiceClient::authenticateTaxpayerFailure()
{
    m_sandbox->script({u"IsAuthenticatedSimple drop"_s});
    QCOMPARE(m_client->AuthenticateTaxpayer(u"0012345679"_s, u"Kelvora#1397"_s), u"-100"_s);
    const QList<QJsonObject> reports = m_sandbox->errorReports();
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports[0]
                .value(u"errorMessage"_s)
                .toString()
                .startsWith(u"-100:GetRenetInfo,Username:0012345679,Version:version.dll,NetworkType:1;"_s));
}

void tst_ServiceClient::errorLogCredentials()
{
    QCOMPARE(m_client->LogServiceError(u"0012345679"_s, u"test report"_s), u"1"_s);
    Settings::instance().setValue(SettingKey::ErrorLogServicePassword, u"wrong"_s);
    QCOMPARE(m_client->LogServiceError(u"0012345679"_s, u"test report"_s), u"-1"_s);
    const QList<QJsonObject> reports = m_sandbox->errorReports();
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports[0].value(u"credentialsOk"_s).toBool(), true);
    QCOMPARE(reports[1].value(u"credentialsOk"_s).toBool(), false);
    QCOMPARE(reports[1].value(u"errorMessage"_s).toString(), u"test report"_s);
}

QTEST_GUILESS_MAIN(tst_ServiceClient)
#include "tst_ServiceClient.moc"
