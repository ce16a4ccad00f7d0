// Sending declarations to the real training service over HTTP on 127.0.0.1.
#include "app/TransferFlow.h"
#include "app/TransferTexts.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/SandboxFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SoftHsmToken.h"
#include "support/TestEnvironment.h"
#include "transfer/CertificateStore.h"
#include "transfer/DigitalSignature.h"
#include "transfer/SendJournal.h"
#include "transfer/ServiceCallObserver.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QJsonDocument>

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
    void acceptancesOfAnyLength_data();
    void acceptancesOfAnyLength();
    void traceCodeTooLongIsKeptInTheJournal();
    void unknownOutcomes_data();
    void unknownOutcomes();
    void journalLinesAreSyncedAndPrivate();
    void crashAfterStartIsUnknown();
    void nothingSent_data();
    void nothingSent();
    void busyIsHeldLocally();
    void signedSendIsVerified();
    void noTaxpayerEndsSilently();

private:
    // Writes the complete declaration and loads it back as the send command does.
    QString prepare(TdmTaxreturn &dm, int rows = 2);
    TransferFlow::Result sendUnsigned(TdmTaxreturn &dm);
    // A flow on the declaration loaded last.
    TransferFlow flow(TdmTaxreturn &dm) const { return TransferFlow(dm, m_paths); }
    // Holds the paths of the declaration loaded last by prepare, and flow passes them on. A test
    // that loads a declaration again must copy the new paths here.
    DeclarationPaths m_paths;
    // A field of the declaration record as its file holds it now.
    static QString fieldInFile(const QString &path, QStringView field);

    std::unique_ptr<TestEnvironment> m_env;
    // The sandbox answers service calls and logs requests and stored declarations for the checks.
    // It is released before the environment in cleanup.
    std::unique_ptr<SandboxFixture> m_sandbox;
};

void tst_TransferFlow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    // A sandbox that fails to start ends the test with its own error text. Client settings are
    // applied only after a successful start.
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
}

void tst_TransferFlow::cleanup()
{
    m_sandbox.reset();
    m_env.reset();
}

QString tst_TransferFlow::prepare(TdmTaxreturn &dm, int rows)
{
    // rows sets how many rows fill writes. writeFiles returns the main declaration file, which is
    // then loaded back.
    CD::fill(dm, rows);
    const QString main = CD::writeFiles(dm, *m_env);
    const auto loaded = TransferFlow::loadDeclaration(dm, main, QString(), QFileInfo(main).fileName());
    // QVERIFY2 returns from the function it is in, which must return void. The lambda gives it
    // such a function, so a failure is recorded while prepare still returns the path.
    [&] { QVERIFY2(loaded && loaded->namesTaxpayer, qPrintable(loaded.error())); }();
    // The paths are copied only on success; otherwise m_paths keeps whatever it held.
    if (loaded)
        m_paths = loaded->paths;
    return main;
}

// Sends with no signed message and no signer, using the payload key from settings.
TransferFlow::Result tst_TransferFlow::sendUnsigned(TdmTaxreturn &dm)
{
    return flow(dm).send(QString(), nullptr, Settings::instance().text(SettingKey::PayloadKey));
}

void tst_TransferFlow::derivedValues()
{
    TdmTaxreturn dm;
    CD::fill(dm, 1);
    auto &e = dm.qEstate;
    DeclarationSendValues v = DeclarationSendValues::of(e);
    // With no nationality set, the taxpayer code is the national code, kind is 1 and mainId is 0
    // while ResField5 is unset.
    QCOMPARE(v.taxpayerCode, CD::nationalCode());
    QCOMPARE(v.actYear, 1397);
    QCOMPARE(v.toDate, u"13971229"_s);
    QCOMPARE(v.kind, quint8(1));
    QCOMPARE(v.mainId, 0);
    QCOMPARE(v.userpass, QString());

    // ResField5 gives mainId as a 64-bit number, here 123456789012. Nationality 1 makes kind 3 and
    // takes the taxpayer code from OtherNationalityCode.
    e.setValue(u"ResField5", u"123456789012"_s);
    e.setValue(u"TaxPayerNationality", 1);
    e.setValue(u"OtherNationalityCode", u"600000000001"_s);
    const PermitHolderCredentials sender(u"agent"_s, u"pw"_s);
    v = DeclarationSendValues::of(e, sender);
    QCOMPARE(v.taxpayerCode, u"600000000001"_s);
    QCOMPARE(v.kind, quint8(3));
    QCOMPARE(v.mainId, Q_INT64_C(123456789012));
    // The sender's user name and password are joined with a comma.
    QCOMPARE(v.userpass, u"agent,pw"_s);
    // PrintType 2 gives kind 2 even though nationality 1 is still set.
    e.setValue(u"PrintType", 2);
    QCOMPARE(DeclarationSendValues::of(e).kind, quint8(2));
    // Only both given are sent.
    QCOMPARE(DeclarationSendValues::of(e, PermitHolderCredentials(u"agent"_s, QString())).userpass, QString());
}

void tst_TransferFlow::splitResult_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("traceCode");
    QTest::addColumn<QString>("date");

    // The last nine digits hold an eight-digit date and one more digit; everything before them is
    // the trace code. For example, 21 digits split as 123456789012, 13971229 and 7, giving trace
    // code 123456789012 and date 1397/12/29. Ten digits leave a one-digit trace code. Nine or
    // fewer leave none, and splitResult returns false.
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
    // t and d are checked only on success; on failure their contents are not compared.
    QCOMPARE(TransferFlow::splitResult(result, &t, &d), ok);
    if (ok) {
        QCOMPARE(t, traceCode);
        QCOMPARE(d, date);
    }
}

QString tst_TransferFlow::fieldInFile(const QString &path, QStringView field)
{
    TdmTaxreturn dm;
    // A file that cannot be loaded yields (unreadable), which never equals an expected value. A
    // lost file therefore fails a check for an empty field instead of passing it.
    if (!TClientEncryptDecrypt::instance().LoadDataSetFromFile(path, dm.qEstate))
        return u"(unreadable)"_s;
    dm.qEstate.first();
    return dm.qEstate.value(field).toString();
}

void tst_TransferFlow::unsignedSendIsStoredInBothFiles()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    // PrintType is null before the send, so the 1 found in the file afterwards was written by the
    // send.
    QVERIFY(dm.qEstate.isNull(u"PrintType"));
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(r.saved);
    QCOMPARE(r.message, TransferTexts::Sent.toString());
    QCOMPARE(r.title, TransferTexts::SentTitle.toString());

    const QList<QJsonObject> stored = m_sandbox->declarations();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].value(u"traceCode"_s).toString(), r.traceCode);
    // An unsigned send is stored as declaration type 25, while the signed send in
    // signedSendIsVerified is stored as type 15.
    QCOMPARE(stored[0].value(u"declarationType"_s).toInt(), 25);
    QCOMPARE(stored[0].value(u"uniqueCode"_s).toString(), CD::nationalCode());
    QCOMPARE(stored[0].value(u"rowCount"_s).toInt(), 2);
    const QString sendDate = stored[0].value(u"sendDate"_s).toString();
    // The export date is the sandbox's send date, YYYYMMDD, with slashes added. For example,
    // 13971229 becomes 1397/12/29.
    QCOMPARE(r.exportDate, sendDate.left(4) + u'/' + sendDate.mid(4, 2) + u'/' + sendDate.mid(6, 2));

    // Both files carry the trace code, whatever the data module holds now.
    TdmTaxreturn reread;
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.LoadDataSetFromFile(main, reread.qEstate));
    reread.qEstate.first();
    QCOMPARE(reread.qEstate.value(u"TraceCode").toString(), r.traceCode);
    QCOMPARE(reread.qEstate.value(u"ExportDate").toString(), r.exportDate);
    // SignFlag 2 marks an unsigned send, and a signed one stores 1.
    QCOMPARE(reread.qEstate.value(u"SignFlag").toString(), u"2"_s);
    QCOMPARE(reread.qEstate.value(u"PrintType").toInt(), 1);
    QCOMPARE(reread.qEstate.value(u"ResField8").toString(), u"1"_s);
    QVERIFY(client.LoadDataSetFromFile(m_paths.ownerFile, reread.qOwnerInfo));
    // Only the owner row with FId 1 gets the trace code, and row 2 stays empty.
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
    // The declaration is loaded again from its file, which now holds the trace code, and m_paths
    // follows the reload.
    const auto loaded = TransferFlow::loadDeclaration(dm, main, QString(), QFileInfo(main).fileName());
    QVERIFY2(loaded && loaded->namesTaxpayer, qPrintable(loaded.error()));
    m_paths = loaded->paths;
    // Clearing the logs lets the check below see that the second send made no request.
    m_sandbox->clearLogs();

    const TransferFlow::Result again = sendUnsigned(dm);
    QCOMPARE(again.outcome, Outcome::AlreadySent);
    // For AlreadySent the message is the earlier trace code.
    QCOMPARE(again.message, first.traceCode);
    QCOMPARE(again.title, TransferTexts::AlreadySentTitle.toString());
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_TransferFlow::incompleteDeclarationSendsNothing()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    dm.qEstate.edit();
    // An empty first name is enough to make the declaration incomplete, and the missing list names
    // that one field.
    dm.qEstate.setValue(u"TaxPayerFirstName", u""_s);
    dm.qEstate.post();
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Incomplete);
    QCOMPARE(r.missing, QStringList {u"1 - نام"_s});
    QVERIFY(m_sandbox->requests().isEmpty());
    // There is no request and no trace code in the file, so the completeness check stops the send
    // before it reaches the service.
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());
}

void tst_TransferFlow::refusals_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");

    // -95 has its own message from ErrorCodeMessage, while -12 has none and gets the unclassified
    // text.
    QTest::newRow("validation") << u"-95"_s << Q_INT64_C(-95) << TClientEncryptDecrypt::ErrorCodeMessage(-95);
    QTest::newRow("unlisted code") << u"-12"_s << Q_INT64_C(-12) << TransferTexts::Unclassified.toString();
}

void tst_TransferFlow::refusals()
{
    QFETCH(QString, answer);
    QFETCH(qint64, code);
    QFETCH(QString, message);

    TdmTaxreturn dm;
    const QString main = prepare(dm);
    // script sets the sandbox's answer to the SaveData operation.
    m_sandbox->script({u"SaveData "_s + answer});
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Refused);
    QCOMPARE(r.code, code);
    QCOMPARE(r.message, message);
    QCOMPARE(r.title, TransferTexts::RefusalTitlePrefix.toString() + QString::number(code));
    // A plain refusal makes no second call. Only -401 and -402 lead to one, as
    // duplicateIsConfirmedUnderTheTaxpayerCode shows.
    QVERIFY(!r.secondCall);
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());
    QVERIFY(m_sandbox->declarations().isEmpty());
    // A refusal closes the journal's attempt: the next send goes out without a question.
    QCOMPARE(SendJournal(main).state().kind, SendJournal::State::Clear);
    QVERIFY(!flow(dm).refusedLocally());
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
    // For the signed row, a token holds one identity whose serial number is the taxpayer's
    // national code. It signs the declaration first, and the scripted prompter supplies the PIN.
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
    // signer is passed by address only when the token signed; otherwise null is passed.
    const TransferFlow::Result r
        = flow(dm).send(signedMessage, signer ? &*signer : nullptr, Settings::instance().text(SettingKey::PayloadKey));
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(r.secondCall);
    // After -401 or -402 the flow calls CallSaveDataAgainNatural exactly once, with the national
    // code as both uniqueCode and unitNoClass, and that call is accepted.
    const QList<QJsonObject> again = m_sandbox->requests(u"CallSaveDataAgainNatural"_s);
    QCOMPARE(again.size(), 1);
    const QJsonObject args = again[0].value(u"arguments"_s).toObject();
    QCOMPARE(args.value(u"uniqueCode"_s).toString(), CD::nationalCode());
    QCOMPARE(args.value(u"unitNoClass"_s).toString(), CD::nationalCode());
    QCOMPARE(m_sandbox->declarations().value(0).value(u"traceCode"_s).toString(), r.traceCode);
    // SignFlag follows the kind of send even after the second call: 1 for signed, 2 for unsigned.
    QCOMPARE(dm.qEstate.value(u"SignFlag").toString(), signedSend ? u"1"_s : u"2"_s);
}

void tst_TransferFlow::acceptedButNotSaved()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    // The declaration's files cannot be written any more (folders stand in their place, which
    // stops even the superuser); its journal beside them still can.
    for (const QString &path : {main, m_paths.ownerFile}) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    }
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(!r.saved);
    QVERIFY(!r.traceCode.isEmpty());
    // The not-saved message is built from the trace code and contains it.
    QCOMPARE(r.message, TransferFlow::notSavedMessage(r.traceCode));
    QVERIFY(r.message.contains(r.traceCode));
    // The service stored the declaration even though the local files could not be written.
    QCOMPARE(m_sandbox->declarations().size(), 1);
    // The journal knows the trace code the files could not take: no second filing.
    const auto again = flow(dm).refusedLocally();
    QVERIFY(again);
    QCOMPARE(again->outcome, Outcome::AlreadySent);
    QCOMPARE(again->traceCode, r.traceCode);
}

void tst_TransferFlow::acceptancesOfAnyLength_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("traceDigits");
    // traceDigits is the answer's length less nine, as in splitResult. For example, 24 digits
    // leave 15, the longest trace code the declaration's field takes.
    QTest::newRow("21 digits") << u"SaveData accept-21"_s << 12;
    QTest::newRow("19 digits") << u"SaveData accept-19"_s << 10;
    QTest::newRow("ten digits") << u"SaveData accept-10"_s << 1;
    QTest::newRow("24 digits, the longest trace code stored") << u"SaveData accept-24"_s << 15;
    QTest::newRow("21 digits after -401") << u"SaveData -401\nCallSaveDataAgainNatural accept-21"_s << 12;
}

void tst_TransferFlow::acceptancesOfAnyLength()
{
    QFETCH(QString, answer);
    QFETCH(int, traceDigits);
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    // The answer is split into lines, and each line scripts the next operation in turn.
    m_sandbox->script(answer.split(u'\n'));
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(r.saved);
    const QJsonObject stored = m_sandbox->declarations().value(0);
    QCOMPARE(r.traceCode, stored.value(u"traceCode"_s).toString());
    QCOMPARE(r.traceCode.size(), traceDigits);
    QCOMPARE(fieldInFile(main, u"TraceCode"), r.traceCode);
    const QString date = stored.value(u"sendDate"_s).toString();
    QCOMPARE(fieldInFile(main, u"ExportDate"), date.left(4) + u'/' + date.mid(4, 2) + u'/' + date.mid(6, 2));
    // The journal beside the main file records the acceptance and its trace code.
    const SendJournal::State journal = SendJournal(main).state();
    QCOMPARE(journal.kind, SendJournal::State::Accepted);
    QCOMPARE(journal.traceCode, r.traceCode);
}

void tst_TransferFlow::traceCodeTooLongIsKeptInTheJournal()
{
    // 25 digits carry a 16-digit trace code, one more than the declaration's field holds: cut
    // short it would name another declaration.
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    m_sandbox->script({u"SaveData accept-25"_s});
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Accepted);
    QVERIFY(!r.saved);
    QCOMPARE(r.traceCode.size(), 16);
    QCOMPARE(r.traceCode, m_sandbox->declarations().value(0).value(u"traceCode"_s).toString());
    // The message names the trace code and the field's limit of 15 digits.
    QCOMPARE(r.message, TransferTexts::TraceCodeTooLong.toString().arg(r.traceCode).arg(15));
    // Nothing is written to the file, rather than a shortened code.
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());

    m_sandbox->clearLogs();
    // The journal alone holds the code, and that is enough to refuse a second send without a
    // request.
    const TransferFlow::Result again = sendUnsigned(dm);
    QCOMPARE(again.outcome, Outcome::AlreadySent);
    QCOMPARE(again.traceCode, r.traceCode);
    QVERIFY(m_sandbox->requests().isEmpty());
}

namespace {

// Cancels the running call when it starts (before anything left) or once the request left.
class Canceller final : public ServiceCallObserver
{
public:
    // Installs itself as the service call observer and keeps the observer it replaced, which the
    // destructor puts back. The canceller therefore acts only while it exists.
    explicit Canceller(bool afterSent)
        : m_afterSent(afterSent)
    {
        m_previous = setServiceCallObserver(this);
    }
    ~Canceller() override { setServiceCallObserver(m_previous); }
    void callStarted(const QString &operation, const std::function<void()> &cancel) override
    {
        // Only a SaveData call can be cancelled; other operations get an empty function.
        m_cancel = operation == u"SaveData" ? cancel : std::function<void()>();
        // In before-sent mode the call is cancelled at once, as it starts.
        if (!m_afterSent && m_cancel)
            m_cancel();
    }
    // Dropping the function once a call ends keeps a later requestSent from cancelling a call that
    // has already finished.
    void callFinished() override { m_cancel = {}; }
    void requestSent() override
    {
        // In after-sent mode the call is cancelled only once requestSent reports that the request
        // left.
        if (m_afterSent && m_cancel)
            m_cancel();
    }

private:
    bool m_afterSent;
    std::function<void()> m_cancel;
    ServiceCallObserver *m_previous = nullptr;
};

} // namespace

void tst_TransferFlow::unknownOutcomes_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancelAfterSent");
    QTest::addColumn<QString>("message");
    // Every unknown outcome ends with the same advice, after one blank.
    const QString advice = u' ' + TransferTexts::UnknownAdvice.toString();
    const QString odd = TransferTexts::OddAnswer.toString() + advice;
    // accept-5 and nine digits are too short to hold a date and a trace code, and the garbage and
    // empty results are not numbers. The flow treats all four as odd answers.
    QTest::newRow("5-digit acceptance") << u"accept-5"_s << false << odd;
    QTest::newRow("nine digits") << u"123456789"_s << false << odd;
    QTest::newRow("garbage") << u"text:OK!"_s << false << odd;
    QTest::newRow("empty result") << u"text:"_s << false << odd;
    // hang never answers and delay-4 answers after the time-out. Both exceed the one-second
    // time-out set below, so the message shows 1.
    QTest::newRow("time-out after the request left")
        << u"hang"_s << false << TransferTexts::TimedOutAfterSent.toString().arg(1) + advice;
    QTest::newRow("answer later than the time-out")
        << u"delay-4"_s << false << TransferTexts::TimedOutAfterSent.toString().arg(1) + advice;
    QTest::newRow("dropped connection") << u"drop"_s << false << TransferTexts::DroppedAfterSent.toString() + advice;
    QTest::newRow("HTTP error") << u"http-503"_s << false << TransferTexts::ServiceFailedAfterSent.toString() + advice;
    QTest::newRow("SOAP fault") << u"fault"_s << false << TransferTexts::ServiceFailedAfterSent.toString() + advice;
    QTest::newRow("cancelled after the request left")
        << u"hang"_s << true << TransferTexts::CancelledAfterSent.toString() + advice;
}

void tst_TransferFlow::unknownOutcomes()
{
    QFETCH(QString, answer);
    QFETCH(bool, cancelAfterSent);
    QFETCH(QString, message);
    // A one-second time-out keeps the hanging rows short, and it is the number the time-out
    // messages show.
    Settings::instance().setValue(SettingKey::ServiceTimeoutSeconds, 1);
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    m_sandbox->script({u"SaveData "_s + answer});
    TransferFlow::Result r;
    {
        // The canceller exists only around this send, so the later sends below run under the
        // previous observer.
        std::optional<Canceller> canceller;
        if (cancelAfterSent)
            canceller.emplace(true);
        r = sendUnsigned(dm);
    }
    QCOMPARE(r.outcome, Outcome::Unknown);
    QCOMPARE(r.message, message);
    QCOMPARE(r.title, TransferTexts::UnknownTitle.toString());
    // In every unknown case the file keeps no trace code, and exactly one SaveData went out.
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());
    QCOMPARE(m_sandbox->requests(u"SaveData"_s).size(), 1);

    const SendJournal::State journal = SendJournal(main).state();
    QCOMPARE(journal.kind, SendJournal::State::Unknown);
    // The recorded attempt time is recent, within ten minutes of now.
    QVERIFY(qAbs(journal.attemptTime.secsTo(QDateTime::currentDateTimeUtc())) < 600);

    // The next send asks first and sends nothing unasked.
    m_sandbox->clearLogs();
    const TransferFlow::Result again = sendUnsigned(dm);
    QCOMPARE(again.outcome, Outcome::UnknownBefore);
    // The question is built from the recorded attempt time.
    QCOMPARE(again.message, TransferFlow::resendQuestion(journal.attemptTime));
    QCOMPARE(again.attemptTime, journal.attemptTime);
    QVERIFY(m_sandbox->requests(u"SaveData"_s).isEmpty());

    // Confirmed, it goes out; the service itself refuses a declaration it already holds.
    const bool kept = !m_sandbox->declarations().isEmpty();
    // The last argument, true, confirms the resend that the question asked about.
    const TransferFlow::Result confirmed
        = flow(dm).send(QString(), nullptr, Settings::instance().text(SettingKey::PayloadKey), true);
    QCOMPARE(m_sandbox->requests(u"SaveData"_s).size(), 1);
    if (!kept) {
        // If nothing was stored before, the confirmed send is accepted and the journal records the
        // acceptance.
        QCOMPARE(confirmed.outcome, Outcome::Accepted);
        QCOMPARE(SendJournal(main).state().kind, SendJournal::State::Accepted);
    } else {
        // If the declaration was stored before, the service refuses it with -40.
        QCOMPARE(confirmed.outcome, Outcome::Refused);
        QCOMPARE(confirmed.code, Q_INT64_C(-40));
    }
}

void tst_TransferFlow::journalLinesAreSyncedAndPrivate()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    // -401 makes the flow write four lines: a start and a refusal for SaveData, then a start and
    // an acceptance for the second call.
    m_sandbox->script({u"SaveData -401"_s});
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Accepted);

    QFile file(SendJournal::pathFor(main));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Group and others get no permission at all, while the owner can read and write.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
    QVERIFY(file.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QList<QJsonObject> lines;
    // The journal holds one JSON object per line, and the empty piece after the last newline is
    // skipped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    }
    QCOMPARE(lines.size(), 4);
    const QStringList events {lines[0].value(u"event"_s).toString(), lines[1].value(u"outcome"_s).toString(),
        lines[2].value(u"event"_s).toString(), lines[3].value(u"outcome"_s).toString()};
    QCOMPARE(events, (QStringList {u"started"_s, u"refused"_s, u"started"_s, u"accepted"_s}));
    QCOMPARE(lines[0].value(u"operation"_s).toString(), u"SaveData"_s);
    QCOMPARE(lines[2].value(u"operation"_s).toString(), u"CallSaveDataAgainNatural"_s);
    QCOMPARE(lines[1].value(u"code"_s).toString(), u"-401"_s);
    QCOMPARE(lines[3].value(u"traceCode"_s).toString(), r.traceCode);
    QCOMPARE(lines[0].value(u"declarationKind"_s).toInt(), 1);
    QCOMPARE(lines[0].value(u"declarationType"_s).toInt(), 25);
    const QJsonObject arguments = m_sandbox->requests(u"SaveData"_s).value(0).value(u"arguments"_s).toObject();
    // A SHA-512 digest in hex is 128 characters long, and it must match the hashedData argument
    // sent with SaveData.
    QCOMPARE(lines[0].value(u"payloadSha512"_s).toString().size(), 128);
    QCOMPARE(arguments.value(u"hashedData"_s).toString(), lines[0].value(u"payloadSha512"_s).toString());
    // The endpoint is the sandbox's base address plus the web service path.
    QCOMPARE(lines[0].value(u"endpoint"_s).toString(),
        m_sandbox->baseAddress() + u"/TaxDeclarationWS/TaxDeclarationWebService.asmx"_s);
    // Every line carries an ISO time with milliseconds.
    for (const QJsonObject &line : std::as_const(lines))
        QVERIFY(QDateTime::fromString(line.value(u"time"_s).toString(), Qt::ISODateWithMs).isValid());
}

void tst_TransferFlow::crashAfterStartIsUnknown()
{
    // A program that died while its request was out left a started line and nothing after it
    // (and perhaps half a line).
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    SendJournal journal(main);
    QString error;
    // recordStart writes the started line with the operation, kind 1, type 25, a 128-character
    // digest and an endpoint. The partial line appended after it is what a crash mid-write could
    // leave.
    QVERIFY(journal.recordStart({u"SaveData"_s, 1, 25, QString(128, u'A'), u"http://x"_s}, &error));
    QFile file(journal.path());
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"event\":\"outc");
    file.close();
    // An unfinished outcome line does not close the attempt, so the state stays Unknown.
    QCOMPARE(journal.state().kind, SendJournal::State::Unknown);
    const TransferFlow::Result r = sendUnsigned(dm);
    // The send then asks first and sends nothing.
    QCOMPARE(r.outcome, Outcome::UnknownBefore);
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_TransferFlow::nothingSent_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    // closed port stops the sandbox but keeps its address in settings, so the connection is
    // refused. cancel stops the SaveData call as it starts.
    QTest::newRow("refused connection") << u"closed port"_s << TransferTexts::NotConnected.toString();
    QTest::newRow("cancelled before the request left") << u"cancel"_s << TransferTexts::CancelledBeforeSent.toString();
}

void tst_TransferFlow::nothingSent()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    TransferFlow::Result r;
    if (how == u"cancel") {
        Canceller canceller(false);
        r = sendUnsigned(dm);
    } else {
        const QString address = m_sandbox->baseAddress();
        // The address is read before the sandbox stops and is then set as the service URL.
        m_sandbox->stop();
        Settings::instance().setValue(SettingKey::DeclarationServiceUrl, address);
        r = sendUnsigned(dm);
    }
    QCOMPARE(r.outcome, Outcome::NotSent);
    QCOMPARE(r.message, message);
    // requestSent is false, so nothing reached the service.
    QVERIFY(!r.requestSent);
    QVERIFY(m_sandbox->requests(u"SaveData"_s).isEmpty());
    // No attempt is left open: the next send goes out without a question.
    QCOMPARE(SendJournal(main).state().kind, SendJournal::State::Clear);
    // The journal file still exists, yet its state is Clear.
    QVERIFY(QFileInfo::exists(SendJournal::pathFor(main)));
    QVERIFY(!flow(dm).refusedLocally());
}

void tst_TransferFlow::busyIsHeldLocally()
{
    TdmTaxreturn dm;
    const QString main = prepare(dm);
    // -61 is the busy answer.
    m_sandbox->script({u"SaveData -61"_s});
    const TransferFlow::Result r = sendUnsigned(dm);
    QCOMPARE(r.outcome, Outcome::Busy);
    QCOMPARE(r.code, Q_INT64_C(-61));
    QCOMPARE(r.message, TClientEncryptDecrypt::ErrorCodeMessage(-61));
    const qint64 wait = QDateTime::currentDateTimeUtc().secsTo(r.busyUntil);
    // busyUntil lies more than 100 and at most 120 seconds ahead.
    QVERIFY(wait > 100 && wait <= 120);

    m_sandbox->clearLogs();
    // The second send is held by local state: no request goes out, and busyUntil matches the first
    // within a second.
    const TransferFlow::Result again = sendUnsigned(dm);
    QCOMPARE(again.outcome, Outcome::Busy);
    QVERIFY(qAbs(again.busyUntil.msecsTo(r.busyUntil)) < 1000);
    QVERIFY(again.message.contains(u"ثانيه"_s));
    QVERIFY(m_sandbox->requests().isEmpty());
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());
}

void tst_TransferFlow::signedSendIsVerified()
{
    SoftHsmToken token;
    QVERIFY2(token.isValid(), qPrintable(token.error()));
    // The identity's serialNumber is the taxpayer's national code, which the sandbox reports back
    // as the signer.
    QVERIFY2(token.addIdentity(QByteArray("\x07", 1), u"/CN=Ali Ahmadi/serialNumber="_s + CD::nationalCode()),
        qPrintable(token.error()));
    token.useInSettings();

    TdmTaxreturn dm;
    const QString main = prepare(dm);
    ScriptedPrompter prompter;
    prompter.secrets = {token.pin()};
    // The scripted prompter answers the PIN request during signing.
    DigitalSignature::Result s = DigitalSignature::signDeclaration(
        CertificateStore::list().value(0), dm.qEstate.value(u"NationalCode").toString());
    QCOMPARE(s.status, DigitalSignature::Status::Signed);
    const TransferFlow::Result r
        = flow(dm).send(s.signedMessage, &*s.signer, Settings::instance().text(SettingKey::PayloadKey));
    QCOMPARE(r.outcome, Outcome::Accepted);

    const QJsonObject stored = m_sandbox->declarations().value(0);
    // A signed send is stored as type 15 and flagged signed, and the file's SignFlag becomes 1.
    QCOMPARE(stored.value(u"declarationType"_s).toInt(), 15);
    QVERIFY(stored.value(u"signed"_s).toBool());
    QCOMPARE(stored.value(u"signer"_s).toObject().value(u"serialNumber"_s).toString(), CD::nationalCode());
    QCOMPARE(fieldInFile(main, u"SignFlag"), u"1"_s);
}

void tst_TransferFlow::noTaxpayerEndsSilently()
{
    TdmTaxreturn dm;
    CD::fill(dm, 1);
    // Nationality 2, written under the name 1999.TST, loads without error but names no taxpayer.
    dm.qEstate.setValue(u"TaxPayerNationality", 2);
    const QString main = CD::writeFiles(dm, *m_env, u"1999.TST"_s);
    const auto loaded = TransferFlow::loadDeclaration(dm, main, QString(), QFileInfo(main).fileName());
    QVERIFY2(loaded, qPrintable(loaded.error()));
    QVERIFY(!loaded->namesTaxpayer);
}

QTEST_GUILESS_MAIN(tst_TransferFlow)
#include "tst_TransferFlow.moc"
