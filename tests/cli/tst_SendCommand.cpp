// kelvora-cli send against the real training service on 127.0.0.1.
#include "app/DeclarationSet.h"
#include "app/TransferFlow.h"
#include "app/TransferTexts.h"
#include "cli/ExitCode.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/SandboxFixture.h"
#include "support/SoftHsmToken.h"
#include "support/TestEnvironment.h"
#include "transfer/DigitalSignTexts.h"
#include "transfer/SendJournal.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

namespace {
// One-byte object ids of the four identities put on the token; the pkcs11 URIs in signedSends_data
// pick them as id=%01 to id=%04.
const QByteArray kTaxpayerId("\x01", 1);
const QByteArray kOtherId("\x02", 1);
const QByteArray kExpiredId("\x03", 1);
const QByteArray kEndingId("\x04", 1);
} // namespace

class tst_SendCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void unsignedSendThenRefusedLocally();
    void incompleteDeclaration();
    void refusalIsNumbered();
    void acceptedTraceCodeIsPrinted_data();
    void acceptedTraceCodeIsPrinted();
    void unknownOutcomeNeedsResendUnknown_data();
    void unknownOutcomeNeedsResendUnknown();
    void busyIsRefusedWithoutARequest();
    void refusedConnectionLeavesNothingOpen();
    void helpNamesTheExitCodes();
    void signedSends_data();
    void signedSends();
    void wrongUse();
    void mixedSetSendsTheLastCompleteOne();

private:
    QString writeDeclaration(const QString &firstName = u"علي"_s);

    // Created once in initTestCase and shared by every test, so PIN failures on the token carry
    // over from one data row to the next.
    std::unique_ptr<SoftHsmToken> m_token;
    QString m_pfxFolder;
    // Holds own.pfx and other.pfx for the whole run. Both are protected with the same password
    // that the --pfx rows of signedSends feed on stdin.
    QTemporaryDir m_files;
    // The environment and the sandbox are replaced in init for every test and dropped in cleanup,
    // the sandbox first.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
};

void tst_SendCommand::initTestCase()
{
    // The token must come up valid before identities are added; each QVERIFY2 prints the token's
    // error on failure.
    m_token = std::make_unique<SoftHsmToken>();
    QVERIFY2(m_token->isValid(), qPrintable(m_token->error()));
    // Three identities carry the taxpayer's national code as serialNumber: the main one, one whose
    // validity ends a day before now, and one ending five days from now. A fourth names a
    // different national code.
    QVERIFY2(m_token->addIdentity(kTaxpayerId, u"/CN=Ali Ahmadi/serialNumber="_s + CD::nationalCode()),
        qPrintable(m_token->error()));
    QVERIFY2(
        m_token->makeIdentity(kOtherId, u"/CN=Someone Else/serialNumber=1284567893"_s), qPrintable(m_token->error()));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY2(m_token->addIdentity(kExpiredId, u"/CN=Ali Ahmadi/serialNumber="_s + CD::nationalCode(), now.addDays(-1)),
        qPrintable(m_token->error()));
    QVERIFY2(m_token->addIdentity(kEndingId, u"/CN=Ali Ahmadi/serialNumber="_s + CD::nationalCode(), now.addDays(5)),
        qPrintable(m_token->error()));
    // Only the taxpayer's identity and the other person's identity are exported as PKCS#12 files,
    // for the --pfx rows.
    QVERIFY(m_token->exportPkcs12(kTaxpayerId, m_files.filePath(u"own.pfx"_s), u"secret"_s));
    QVERIFY(m_token->exportPkcs12(kOtherId, m_files.filePath(u"other.pfx"_s), u"secret"_s));
}

void tst_SendCommand::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    // Each test gets a sandbox that must start; then both the sandbox and the token are applied to
    // the settings the CLI runs with.
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    m_token->useInSettings();
}

void tst_SendCommand::cleanup()
{
    m_sandbox.reset();
    m_env.reset();
}

QString tst_SendCommand::writeDeclaration(const QString &firstName)
{
    TdmTaxreturn dm;
    // fill with 2 gives the two-row declaration whose rowCount mixedSetSendsTheLastCompleteOne
    // expects. An empty first name makes the declaration incomplete for incompleteDeclaration.
    CD::fill(dm, 2);
    dm.qEstate.setValue(u"TaxPayerFirstName", firstName);
    return CD::writeFiles(dm, *m_env);
}

void tst_SendCommand::unsignedSendThenRefusedLocally()
{
    const QString main = writeDeclaration();
    QByteArray out, err;
    // With no signing option the send goes out unsigned, exits 0 and prints only the trace code
    // the sandbox stored.
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), 0);
    const QString trace = m_sandbox->declarations().value(0).value(u"traceCode"_s).toString();
    QVERIFY(!trace.isEmpty());
    QCOMPARE(QString::fromUtf8(out), trace + u'\n');

    m_sandbox->clearLogs();
    // The second send exits 1 with the already-sent title and the trace code on stderr. The
    // cleared sandbox log stays empty, so the check happened before any request.
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), 1);
    QCOMPARE(QString::fromUtf8(err), TransferTexts::AlreadySentTitle.trimmed().toString() + u": "_s + trace + u'\n');
    QVERIFY(out.isEmpty());
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_SendCommand::incompleteDeclaration()
{
    const QString main = writeDeclaration(QString(u""_s));
    QByteArray out, err;
    // Nothing is asked for a declaration that cannot go out: stdin stays unread.
    QCOMPARE(runCli(*m_env, {u"send"_s, main, u"--pfx"_s, m_files.filePath(u"own.pfx"_s)}, &out, &err, "secret\n"), 1);
    // The missing first name is listed on stdout as a numbered item: "1 - " followed by its label.
    QCOMPARE(QString::fromUtf8(out), u"1 - نام\n"_s);
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_SendCommand::refusalIsNumbered()
{
    const QString main = writeDeclaration();
    // The sandbox answers SaveData with code -95. The CLI reports that number and
    // ErrorCodeMessage(-95) on stderr and exits Refused.
    m_sandbox->script({u"SaveData -95"_s});
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::Refused);
    QCOMPARE(QString::fromUtf8(err), u"خطاي شماره -95: "_s + TClientEncryptDecrypt::ErrorCodeMessage(-95) + u'\n');
    QVERIFY(out.isEmpty());
}

void tst_SendCommand::acceptedTraceCodeIsPrinted_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("traceDigits");
    // Each scripted acceptance is paired with the length of trace code the sandbox must then store
    // and the CLI must print.
    QTest::newRow("21 digits") << u"accept-21"_s << 12;
    QTest::newRow("19 digits") << u"accept-19"_s << 10;
}

void tst_SendCommand::acceptedTraceCodeIsPrinted()
{
    QFETCH(QString, answer);
    QFETCH(int, traceDigits);
    const QString main = writeDeclaration();
    m_sandbox->script({u"SaveData "_s + answer});
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::Done);
    const QString trace = m_sandbox->declarations().value(0).value(u"traceCode"_s).toString();
    QCOMPARE(trace.size(), traceDigits);
    QCOMPARE(QString::fromUtf8(out), trace + u'\n');
    // The stored trace code makes the next send a local refusal.
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::Refused);
    QVERIFY(QString::fromUtf8(err).contains(trace));
}

void tst_SendCommand::unknownOutcomeNeedsResendUnknown_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // part of the error stream
    // Each answer leaves it unknown whether the declaration was taken. The expected stderr text is
    // built from TransferTexts, with the time-out text formatted for the one second set in the
    // test.
    QTest::newRow("5-digit acceptance") << u"accept-5"_s << TransferTexts::OddAnswer.toString();
    QTest::newRow("garbage") << u"text:<b>ok</b>"_s << TransferTexts::OddAnswer.toString();
    QTest::newRow("time-out after the request left") << u"hang"_s << TransferTexts::TimedOutAfterSent.toString().arg(1);
    QTest::newRow("dropped connection") << u"drop"_s << TransferTexts::DroppedAfterSent.toString();
}

void tst_SendCommand::unknownOutcomeNeedsResendUnknown()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    // The management host is silent as well: the reports may not hold the answer back for
    // more than one more time-out, so a single report attempt is all there is time for.
    Settings::instance().setValue(SettingKey::ServiceTimeoutSeconds, 1);
    Settings::instance().save();
    const QString main = writeDeclaration();
    // SaveData gets the row's answer, and ErrorLog requests hang.
    m_sandbox->script({u"SaveData "_s + answer, u"ErrorLog hang *"_s});
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::OutcomeUnknown);
    QVERIFY2(QString::fromUtf8(err).contains(message), err.constData());
    QVERIFY(out.isEmpty());
    // Exactly one ErrorLog report was attempted, and the send journal now records the outcome as
    // Unknown.
    QCOMPARE(m_sandbox->requests(u"ErrorLog"_s).size(), 1);
    QCOMPARE(SendJournal(main).state().kind, SendJournal::State::Unknown);

    m_sandbox->clearLogs();
    m_sandbox->script({});
    // With the journal at Unknown, a plain send is stopped locally: it exits OutcomeUnknown with a
    // hint naming --resend-unknown, and no request is made.
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::OutcomeUnknown);
    QVERIFY2(QString::fromUtf8(err).contains(u"--resend-unknown"_s), err.constData());
    QVERIFY(m_sandbox->requests().isEmpty());

    // Whether the sandbox kept the first send decides what the forced resend must give; either way
    // exactly one SaveData request goes out.
    const bool kept = !m_sandbox->declarations().isEmpty();
    const int resent = runCli(*m_env, {u"send"_s, main, u"--resend-unknown"_s}, &out, &err);
    QCOMPARE(m_sandbox->requests(u"SaveData"_s).size(), 1);
    if (!kept) {
        QCOMPARE(resent, ExitCode::Done);
        // The trace code printed is the one in the logged SaveData request.
        QCOMPARE(QString::fromUtf8(out),
            m_sandbox->requests(u"SaveData"_s).value(0).value(u"traceCode"_s).toString() + u'\n');
    } else {
        // The service held it already and says so.
        QCOMPARE(resent, ExitCode::Refused);
        QVERIFY(QString::fromUtf8(err).contains(u"-40"_s));
    }
}

void tst_SendCommand::busyIsRefusedWithoutARequest()
{
    const QString main = writeDeclaration();
    // The sandbox answers SaveData with -61, which the CLI turns into TryLater along with the
    // numbered message.
    m_sandbox->script({u"SaveData -61"_s});
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::TryLater);
    QVERIFY(QString::fromUtf8(err).startsWith(u"خطاي شماره -61: "_s + TClientEncryptDecrypt::ErrorCodeMessage(-61)));

    m_sandbox->clearLogs();
    // A send made right after is held back locally: no request goes out, and the last stderr line
    // is "wait N" with N above 60 and at most 120 seconds.
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::TryLater);
    const QStringList lines = QString::fromUtf8(err).trimmed().split(u'\n');
    QVERIFY2(lines.last().startsWith(u"wait "_s), err.constData());
    const int seconds = lines.last().section(u' ', 1, 1).toInt();
    QVERIFY2(seconds > 60 && seconds <= 120, err.constData());
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_SendCommand::refusedConnectionLeavesNothingOpen()
{
    const QString main = writeDeclaration();
    // With the sandbox stopped, the connection is refused and the journal stays Clear, unlike
    // after the unknown outcomes above.
    m_sandbox->stop();
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::Refused);
    QVERIFY2(QString::fromUtf8(err).contains(TransferTexts::NotConnected.toString()), err.constData());
    QCOMPARE(SendJournal(main).state().kind, SendJournal::State::Clear);

    // Once the service is back, the declaration goes out without --resend-unknown.
    m_sandbox = std::make_unique<SandboxFixture>();
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), ExitCode::Done);
}

void tst_SendCommand::helpNamesTheExitCodes()
{
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, u"--help"_s}, &out, &err), ExitCode::Done);
    const QString help = QString::fromUtf8(out);
    QVERIFY(help.contains(u"--resend-unknown"_s));
    // Each exit code from 0 to 5 must appear with two spaces on each side.
    for (int code = 0; code <= 5; ++code)
        QVERIFY2(help.contains(u"  %1  "_s.arg(code)), qPrintable(help));
}

void tst_SendCommand::signedSends_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // part of the error stream

    // The columns are signing options, stdin text, expected exit code and a piece of stderr; an
    // empty piece matches any stderr.
    QTest::newRow("token") << QStringList {u"--pkcs11"_s, u"pkcs11:token=kelvora-test;id=%01"_s} << QByteArray("1234\n")
                           << 0 << QString();
    QTest::newRow("token, wrong PIN") << QStringList {u"--pkcs11"_s, u"pkcs11:id=%01"_s} << QByteArray("9999\n") << 1
                                      << DigitalSignTexts::WrongPin.toString();
    // SoftHSM reports a low count of PIN tries once a wrong PIN was given.
    QTest::newRow("token after a wrong PIN") << QStringList {u"--pkcs11"_s, u"pkcs11:id=%01"_s} << QByteArray("1234\n")
                                             << 0 << DigitalSignTexts::PinCountLow.toString();
    QTest::newRow("token, certificate ending in 5 days")
        << QStringList {u"--pkcs11"_s, u"pkcs11:id=%04"_s} << QByteArray("1234\n") << 0 << u"(5 روز ديگر)"_s;
    // For the expired certificate, only the message text before « is matched, and the PIN on stdin
    // is not asked for.
    QTest::newRow("token, expired certificate: no PIN asked")
        << QStringList {u"--pkcs11"_s, u"pkcs11:id=%03"_s} << QByteArray("1234\n") << 1
        << DigitalSignTexts::CertificateExpired.toString().section(u'«', 0, 0);
    // Empty stdin gives no PIN, which counts as cancelled signing.
    QTest::newRow("token, no PIN") << QStringList {u"--pkcs11"_s, u"pkcs11:id=%01"_s} << QByteArray() << 1
                                   << DigitalSignTexts::SigningCancelled.toString();
    QTest::newRow("no such token") << QStringList {u"--pkcs11"_s, u"pkcs11:token=elsewhere"_s} << QByteArray("1234\n")
                                   << 1 << DigitalSignTexts::TokenMissing.toString();
    QTest::newRow("file") << QStringList {u"--pfx"_s, m_files.filePath(u"own.pfx"_s)} << QByteArray("secret\n") << 0
                          << QString();
    // The other person's file opens with the right password, but its national code differs from
    // the declaration's.
    QTest::newRow("file of another national code")
        << QStringList {u"--pfx"_s, m_files.filePath(u"other.pfx"_s)} << QByteArray("secret\n") << 1
        << DigitalSignTexts::WrongPerson.toString();
}

void tst_SendCommand::signedSends()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    const QString main = writeDeclaration();
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, QStringList {u"send"_s, main} + options, &out, &err, input), exitCode);
    QVERIFY2(QString::fromUtf8(err).contains(error), err.constData());
    // A failed signing must stop before any SaveData request reaches the sandbox.
    if (exitCode != 0) {
        QVERIFY(m_sandbox->requests(u"SaveData"_s).isEmpty());
        return;
    }
    const QJsonObject stored = m_sandbox->declarations().value(0);
    // A signed success stores declaration type 15 with the signer's serialNumber equal to the
    // taxpayer's national code, and stdout holds just the trace code.
    QCOMPARE(stored.value(u"declarationType"_s).toInt(), 15);
    QCOMPARE(stored.value(u"signer"_s).toObject().value(u"serialNumber"_s).toString(), CD::nationalCode());
    QCOMPARE(QString::fromUtf8(out), stored.value(u"traceCode"_s).toString() + u'\n');
}

void tst_SendCommand::wrongUse()
{
    QByteArray out, err;
    // Plain numbers are used here. Exit 2 is expected for a missing declaration, for a --pfx with
    // no value, and for --pfx together with --pkcs11; exit 1 for a declaration file that does not
    // exist.
    QCOMPARE(runCli(*m_env, {u"send"_s}, &out, &err), 2);
    QCOMPARE(runCli(*m_env, {u"send"_s, u"a.TST"_s, u"--pfx"_s}, &out, &err), 2);
    QCOMPARE(runCli(*m_env, {u"send"_s, u"a.TST"_s, u"--pfx"_s, u"x"_s, u"--pkcs11"_s, u"y"_s}, &out, &err), 2);
    QCOMPARE(runCli(*m_env, {u"send"_s, m_env->path(u"missing.TST"_s)}, &out, &err), 1);
}

// A save killed between its renames leaves new rows beside the old declaration: the send takes
// the last complete set, never the mix.
void tst_SendCommand::mixedSetSendsTheLastCompleteOne()
{
    const QString main = writeDeclaration();
    TdmTaxreturn dm;
    CD::fill(dm, 3);
    // The hook lets every save point pass except RowsRenamed, so the save of fill(dm, 3) stops
    // partway and reports failure. The hook is cleared at once so later saves run in full.
    DeclarationSet::setSaveHook(
        [](DeclarationSet::SavePoint point) { return point != DeclarationSet::SavePoint::RowsRenamed; });
    const bool saved = DeclarationSet(main).save(&dm.qEstate, &dm.qOwnerInfo).has_value();
    DeclarationSet::setSaveHook({});
    QVERIFY(!saved);

    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), 0);
    // The sandbox receives the two rows written by writeDeclaration, not the rows of the
    // interrupted save.
    QCOMPARE(m_sandbox->declarations().value(0).value(u"rowCount"_s).toInt(), 2);
}

QTEST_GUILESS_MAIN(tst_SendCommand)
#include "tst_SendCommand.moc"
