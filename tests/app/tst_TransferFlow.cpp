// Sending declarations to the real training service over HTTP on 127.0.0.1.
#include "app/TransferFlow.h"
#include "app/TransferTexts.h"
#include "common/Settings.h"
#include "common/Un_Global.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/SandboxFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SoftHsmToken.h"
#include "support/TestEnvironment.h"
#include "transfer/CertificateStore.h"
#include "transfer/DigitalSignature.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;
using Outcome = TransferFlow::Outcome;

class tst_TransferFlow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void derivedValues();
    void splitResult_data();
    void splitResult();
    void unsignedSendIsStoredInBothFiles();
    void sentDeclarationIsRefusedLocally();
    void incompleteDeclarationSendsNothing();
    void refusals_data();
    void refusals();
    void duplicateIsConfirmedUnderTheTaxpayerCode_data();
    void duplicateIsConfirmedUnderTheTaxpayerCode();
    void acceptedButNotSaved();
    void signedSendIsVerified();
    void noTaxpayerEndsSilently();

private:
    // Writes the complete declaration and loads it back as the send command does.
    QString prepare(TdmTaxreturn &dm, int rows = 2);
    TransferFlow::Result sendUnsigned(TdmTaxreturn &dm);
    // A field of the declaration record as its file holds it now.
    static QString fieldInFile(const QString &path, QStringView field);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
};

void tst_TransferFlow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    Un_Global::clearAuthUser();
}

void tst_TransferFlow::cleanup()
{
    m_sandbox.reset();
    m_env.reset();
}

QString tst_TransferFlow::prepare(TdmTaxreturn &dm, int rows)
{
    CD::fill(dm, rows);
    const QString main = CD::writeFiles(dm, *m_env);
    QString error;
    const auto loaded = TransferFlow::loadDeclaration(dm, main, QString(), QFileInfo(main).fileName(), &error);
    [&] { QCOMPARE(loaded, TransferFlow::Load::Loaded); }();
    return main;
}

TransferFlow::Result tst_TransferFlow::sendUnsigned(TdmTaxreturn &dm)
{
    return TransferFlow::send(dm, QString(), nullptr, Settings::instance().text(SettingKey::PayloadKey));
}

void tst_TransferFlow::derivedValues()
{
    TdmTaxreturn dm;
    CD::fill(dm, 1);
    auto &e = dm.qEstate;
    DeclarationSendValues v = DeclarationSendValues::of(e);
    QCOMPARE(v.taxpayerCode, CD::nationalCode());
    QCOMPARE(v.actYear, 1397);
    QCOMPARE(v.toDate, u"13971229"_s);
    QCOMPARE(v.kind, quint8(1));
    QCOMPARE(v.mainId, 0);
    QCOMPARE(v.userpass, QString());

    e.setValue(u"ResField5", u"123456789012"_s);
    e.setValue(u"TaxPayerNationality", 1);
    e.setValue(u"OtherNationalityCode", u"600000000001"_s);
    Un_Global::AuthUserName = u"agent"_s;
    Un_Global::AuthUserPassword = u"pw"_s;
    v = DeclarationSendValues::of(e);
    QCOMPARE(v.taxpayerCode, u"600000000001"_s);
    QCOMPARE(v.kind, quint8(3));
    QCOMPARE(v.mainId, Q_INT64_C(123456789012));
    QCOMPARE(v.userpass, u"agent,pw"_s);
    e.setValue(u"PrintType", 2);
    QCOMPARE(DeclarationSendValues::of(e).kind, quint8(2));
    Un_Global::clearAuthUser();
}

void tst_TransferFlow::splitResult_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("traceCode");
    QTest::addColumn<QString>("date");

    QTest::newRow("21 digits") << u"123456789012139712297"_s << true << u"123456789012"_s << u"1397/12/29"_s;
    QTest::newRow("19 digits") << u"1234567890139801057"_s << true << u"1234567890"_s << u"1398/01/05"_s;
    QTest::newRow("ten digits") << u"1139712297"_s << true << u"1"_s << u"1397/12/29"_s;
    QTest::newRow("nine digits") << u"139712297"_s << false << QString() << QString();
    QTest::newRow("zero") << u"0"_s << false << QString() << QString();
}

void tst_TransferFlow::splitResult()
{
    QFETCH(QString, result);
    QFETCH(bool, ok);
    QFETCH(QString, traceCode);
    QFETCH(QString, date);
    QString t, d;
    QCOMPARE(TransferFlow::splitResult(result, &t, &d), ok);
    if (ok) {
        QCOMPARE(t, traceCode);
        QCOMPARE(d, date);
    }
}

QString tst_TransferFlow::fieldInFile(const QString &path, QStringView field)
{
    TdmTaxreturn dm;
    if (!TClientEncryptDecrypt::instance().LoadDataSetFromFile(path, dm.qEstate))
        return u"(unreadable)"_s;
    dm.qEstate.first();
    return dm.qEstate.value(field).toString();
}

void tst_TransferFlow::unsignedSendIsStoredInBothFiles()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    QVERIFY(dm.qEstate.isNull(u"PrintType"));
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(r.saved);
    QCOMPARE(r.message, TransferTexts::Sent.toString());
    QCOMPARE(r.title, TransferTexts::SentTitle.toString());

    const QList<QJsonObject> stored = m_sandbox->declarations();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].value(u"traceCode"_s).toString(), r.traceCode);
    QCOMPARE(stored[0].value(u"declarationType"_s).toInt(), 25);
    QCOMPARE(stored[0].value(u"uniqueCode"_s).toString(), CD::nationalCode());
    QCOMPARE(stored[0].value(u"rowCount"_s).toInt(), 2);
    const QString sendDate = stored[0].value(u"sendDate"_s).toString();
    QCOMPARE(r.exportDate, sendDate.left(4) + u'/' + sendDate.mid(4, 2) + u'/' + sendDate.mid(6, 2));

    // Both files carry the trace code, whatever the data module holds now.
    TdmTaxreturn reread;
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.LoadDataSetFromFile(main, reread.qEstate));
    reread.qEstate.first();
    QCOMPARE(reread.qEstate.value(u"TraceCode").toString(), r.traceCode);
    QCOMPARE(reread.qEstate.value(u"ExportDate").toString(), r.exportDate);
    QCOMPARE(reread.qEstate.value(u"SignFlag").toString(), u"2"_s);
    QCOMPARE(reread.qEstate.value(u"PrintType").toInt(), 1);
    QCOMPARE(reread.qEstate.value(u"ResField8").toString(), u"1"_s);
    QVERIFY(client.LoadDataSetFromFile(Un_Global::CurrentOwnerFile, reread.qOwnerInfo));
    QVERIFY(reread.qOwnerInfo.locate(u"FId", 1));
    QCOMPARE(reread.qOwnerInfo.value(u"TraceCode").toString(), r.traceCode);
    QVERIFY(reread.qOwnerInfo.locate(u"FId", 2));
    QCOMPARE(reread.qOwnerInfo.value(u"TraceCode").toString(), QString());
}

void tst_TransferFlow::sentDeclarationIsRefusedLocally()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    const TransferFlow::Result first = sendUnsigned(dm);
    QCOMPARE(first.outcome, Outcome::Accepted);
    QString error;
    QCOMPARE(TransferFlow::loadDeclaration(dm, main, QString(), QFileInfo(main).fileName(), &error),
        TransferFlow::Load::Loaded);
    m_sandbox->clearLogs();

    const TransferFlow::Result again = sendUnsigned(dm);
    QCOMPARE(again.outcome, Outcome::AlreadySent);
    QCOMPARE(again.message, first.traceCode);
    QCOMPARE(again.title, TransferTexts::AlreadySentTitle.toString());
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_TransferFlow::incompleteDeclarationSendsNothing()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    dm.qEstate.edit();
    dm.qEstate.setValue(u"TaxPayerFirstName", u""_s);
    dm.qEstate.post();
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Incomplete);
    QCOMPARE(r.missing, QStringList {u"1 - نام"_s});
    QVERIFY(m_sandbox->requests().isEmpty());
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());
}

void tst_TransferFlow::refusals_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("wait two minutes") << u"-61"_s << Q_INT64_C(-61) << TClientEncryptDecrypt::ErrorCodeMessage(-61);
    QTest::newRow("unlisted code") << u"-12"_s << Q_INT64_C(-12) << TransferTexts::Unclassified.toString();
    QTest::newRow("connection dropped") << u"drop"_s << Q_INT64_C(-103)
                                        << TClientEncryptDecrypt::ErrorCodeMessage(-103);
    // An acceptance too short to hold a trace code and a date.
    QTest::newRow("short acceptance") << u"123456789"_s << Q_INT64_C(123456789)
                                      << TransferTexts::Unclassified.toString();
}

void tst_TransferFlow::refusals()
{
    QFETCH(QString, answer);
    QFETCH(qint64, code);
    QFETCH(QString, message);

    TdmTaxreturn dm;
    const QString main = prepare(dm);
    m_sandbox->script({u"SaveData "_s + answer});
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Refused);
    QCOMPARE(r.code, code);
    QCOMPARE(r.message, message);
    QCOMPARE(r.title, TransferTexts::RefusalTitlePrefix.toString() + QString::number(code));
    QVERIFY(!r.secondCall);
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());
    QVERIFY(m_sandbox->declarations().isEmpty());
}

void tst_TransferFlow::duplicateIsConfirmedUnderTheTaxpayerCode_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<bool>("signedSend");
    QTest::newRow("-401") << Q_INT64_C(-401) << false;
    QTest::newRow("-402") << Q_INT64_C(-402) << false;
    QTest::newRow("-401 on a signed send") << Q_INT64_C(-401) << true;
}

void tst_TransferFlow::duplicateIsConfirmedUnderTheTaxpayerCode()
{
    QFETCH(qint64, first);
    QFETCH(bool, signedSend);

    std::unique_ptr<SoftHsmToken> token;
    std::optional<SigningCertificate> signer;
    QString signedMessage;
    if (signedSend) {
        token = std::make_unique<SoftHsmToken>();
        QVERIFY2(token->isValid(), qPrintable(token->error()));
        QVERIFY(token->addIdentity(QByteArray("\x01", 1), u"/CN=Ali/serialNumber="_s + CD::nationalCode()));
        token->useInSettings();
        ScriptedPrompter prompter;
        prompter.secrets = {token->pin()};
        DigitalSignature::Result s
            = DigitalSignature::signDeclaration(CertificateStore::list().value(0), CD::nationalCode());
        QCOMPARE(s.status, DigitalSignature::Status::Signed);
        signer = s.signer;
        signedMessage = s.signedMessage;
    }

    TdmTaxreturn dm;
    prepare(dm);
    m_sandbox->script({u"SaveData "_s + QString::number(first)});
    const TransferFlow::Result r = TransferFlow::send(
        dm, signedMessage, signer ? &*signer : nullptr, Settings::instance().text(SettingKey::PayloadKey));
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(r.secondCall);
    const QList<QJsonObject> again = m_sandbox->requests(u"CallSaveDataAgainNatural"_s);
    QCOMPARE(again.size(), 1);
    const QJsonObject args = again[0].value(u"arguments"_s).toObject();
    QCOMPARE(args.value(u"uniqueCode"_s).toString(), CD::nationalCode());
    QCOMPARE(args.value(u"unitNoClass"_s).toString(), CD::nationalCode());
    QCOMPARE(m_sandbox->declarations().value(0).value(u"traceCode"_s).toString(), r.traceCode);
    QCOMPARE(dm.qEstate.value(u"SignFlag").toString(), signedSend ? u"1"_s : u"2"_s);
}

void tst_TransferFlow::acceptedButNotSaved()
{
    TdmTaxreturn dm;
    prepare(dm);
    // The declaration's folder went away while it was sent.
    Un_Global::CurrentEstateFile = m_env->path(u"gone/1008.TST"_s);
    Un_Global::CurrentOwnerFile = m_env->path(u"gone/MK1008.TST"_s);
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(!r.saved);
    QVERIFY(!r.traceCode.isEmpty());
    QCOMPARE(r.message, TransferFlow::notSavedMessage(r.traceCode));
    QVERIFY(r.message.contains(r.traceCode));
    QCOMPARE(m_sandbox->declarations().size(), 1);
}

void tst_TransferFlow::signedSendIsVerified()
{
    SoftHsmToken token;
    QVERIFY2(token.isValid(), qPrintable(token.error()));
    QVERIFY2(token.addIdentity(QByteArray("\x07", 1), u"/CN=Ali Ahmadi/serialNumber="_s + CD::nationalCode()),
        qPrintable(token.error()));
    token.useInSettings();

    TdmTaxreturn dm;
    const QString main = prepare(dm);
    ScriptedPrompter prompter;
    prompter.secrets = {token.pin()};
    DigitalSignature::Result s = DigitalSignature::signDeclaration(
        CertificateStore::list().value(0), dm.qEstate.value(u"NationalCode").toString());
    QCOMPARE(s.status, DigitalSignature::Status::Signed);
    const TransferFlow::Result r
        = TransferFlow::send(dm, s.signedMessage, &*s.signer, Settings::instance().text(SettingKey::PayloadKey));
    QCOMPARE(r.outcome, Outcome::Accepted);

    const QJsonObject stored = m_sandbox->declarations().value(0);
    QCOMPARE(stored.value(u"declarationType"_s).toInt(), 15);
    QVERIFY(stored.value(u"signed"_s).toBool());
    QCOMPARE(stored.value(u"signer"_s).toObject().value(u"serialNumber"_s).toString(), CD::nationalCode());
    QCOMPARE(fieldInFile(main, u"SignFlag"), u"1"_s);
}

void tst_TransferFlow::noTaxpayerEndsSilently()
{
    TdmTaxreturn dm;
    CD::fill(dm, 1);
    dm.qEstate.setValue(u"TaxPayerNationality", 2);
    const QString main = CD::writeFiles(dm, *m_env, u"1999.TST"_s);
    QString error;
    QCOMPARE(TransferFlow::loadDeclaration(dm, main, QString(), QFileInfo(main).fileName(), &error),
        TransferFlow::Load::NoTaxpayer);
}

QTEST_GUILESS_MAIN(tst_TransferFlow)
#include "tst_TransferFlow.moc"
