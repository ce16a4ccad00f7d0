// kelvora-cli send against the real training service on 127.0.0.1.
#include "app/TransferTexts.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/SandboxFixture.h"
#include "support/SoftHsmToken.h"
#include "support/TestEnvironment.h"
#include "transfer/DigitalSignTexts.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

namespace {
const QByteArray kTaxpayerId("\x01", 1);
const QByteArray kOtherId("\x02", 1);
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
    void signedSends_data();
    void signedSends();
    void wrongUse();

private:
    QString writeDeclaration(const QString &firstName = u"علي"_s);

    std::unique_ptr<SoftHsmToken> m_token;
    QString m_pfxFolder;
    QTemporaryDir m_files;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
};

void tst_SendCommand::initTestCase()
{
    m_token = std::make_unique<SoftHsmToken>();
    QVERIFY2(m_token->isValid(), qPrintable(m_token->error()));
    QVERIFY2(m_token->addIdentity(kTaxpayerId, u"/CN=Ali Ahmadi/serialNumber="_s + CD::nationalCode()),
        qPrintable(m_token->error()));
    QVERIFY2(
        m_token->makeIdentity(kOtherId, u"/CN=Someone Else/serialNumber=1284567893"_s), qPrintable(m_token->error()));
    QVERIFY(m_token->exportPkcs12(kTaxpayerId, m_files.filePath(u"own.pfx"_s), u"secret"_s));
    QVERIFY(m_token->exportPkcs12(kOtherId, m_files.filePath(u"other.pfx"_s), u"secret"_s));
}

void tst_SendCommand::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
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
    CD::fill(dm, 2);
    dm.qEstate.setValue(u"TaxPayerFirstName", firstName);
    return CD::writeFiles(dm, *m_env);
}

void tst_SendCommand::unsignedSendThenRefusedLocally()
{
    const QString main = writeDeclaration();
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), 0);
    const QString trace = m_sandbox->declarations().value(0).value(u"traceCode"_s).toString();
    QVERIFY(!trace.isEmpty());
    QCOMPARE(QString::fromUtf8(out), trace + u'\n');

    m_sandbox->clearLogs();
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
    QCOMPARE(QString::fromUtf8(out), u"1 - نام\n"_s);
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_SendCommand::refusalIsNumbered()
{
    const QString main = writeDeclaration();
    m_sandbox->script({u"SaveData -61"_s});
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s, main}, &out, &err), 1);
    QCOMPARE(QString::fromUtf8(err), u"خطاي شماره -61: "_s + TClientEncryptDecrypt::ErrorCodeMessage(-61) + u'\n');
    QVERIFY(out.isEmpty());
}

void tst_SendCommand::signedSends_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // part of the error stream

    QTest::newRow("token") << QStringList {u"--pkcs11"_s, u"pkcs11:token=kelvora-test;id=%01"_s} << QByteArray("1234\n")
                           << 0 << QString();
    QTest::newRow("token, wrong PIN") << QStringList {u"--pkcs11"_s, u"pkcs11:id=%01"_s} << QByteArray("9999\n") << 1
                                      << DigitalSignTexts::WrongPin.toString();
    QTest::newRow("token, no PIN") << QStringList {u"--pkcs11"_s, u"pkcs11:id=%01"_s} << QByteArray() << 1
                                   << DigitalSignTexts::SigningCancelled.toString();
    QTest::newRow("no such token") << QStringList {u"--pkcs11"_s, u"pkcs11:token=elsewhere"_s} << QByteArray("1234\n")
                                   << 1 << DigitalSignTexts::TokenMissing.toString();
    QTest::newRow("file") << QStringList {u"--pfx"_s, m_files.filePath(u"own.pfx"_s)} << QByteArray("secret\n") << 0
                          << QString();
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
    if (exitCode != 0) {
        QVERIFY2(QString::fromUtf8(err).contains(error), err.constData());
        QVERIFY(m_sandbox->requests(u"SaveData"_s).isEmpty());
        return;
    }
    const QJsonObject stored = m_sandbox->declarations().value(0);
    QCOMPARE(stored.value(u"declarationType"_s).toInt(), 15);
    QCOMPARE(stored.value(u"signer"_s).toObject().value(u"serialNumber"_s).toString(), CD::nationalCode());
    QCOMPARE(QString::fromUtf8(out), stored.value(u"traceCode"_s).toString() + u'\n');
}

void tst_SendCommand::wrongUse()
{
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"send"_s}, &out, &err), 2);
    QCOMPARE(runCli(*m_env, {u"send"_s, u"a.TST"_s, u"--pfx"_s}, &out, &err), 2);
    QCOMPARE(runCli(*m_env, {u"send"_s, u"a.TST"_s, u"--pfx"_s, u"x"_s, u"--pkcs11"_s, u"y"_s}, &out, &err), 2);
    QCOMPARE(runCli(*m_env, {u"send"_s, m_env->path(u"missing.TST"_s)}, &out, &err), 1);
}

QTEST_GUILESS_MAIN(tst_SendCommand)
#include "tst_SendCommand.moc"
