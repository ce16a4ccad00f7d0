// kelvora-cli new against the real training service on 127.0.0.1.
#include "app/DeclarationSet.h"
#include "cli/ExitCode.h"
#include "data/TdmTaxreturn.h"
#include "entry/CarriedOverRows.h"
#include "support/CompleteDeclaration.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The training service's registered taxpayer and permit holder.
const QString kUser = u"0012345679"_s;
const QString kForeignCode = u"1234567897"_s; // Luhn check digit 7
const QString kNotFound = u"کاربر گرامي با مشخصات وارد شده اطلاعات ثبتنام شما يافت نشد"_s;

} // namespace

// Each test function runs the command-line "new" command through runCli against a sandboxed
// service. It then checks the exit code, what the command printed, the files it left under the
// environment's data folder and the requests the sandbox received.
class tst_NewCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every data row, so each row gets an empty environment and a
    // freshly started sandbox. When start() fails, QVERIFY2 returns at once and
    // applyClientSettings is never reached.
    void init();
    // The sandbox is released before the environment, the reverse of the order init created them.
    // The next row then starts with a new sandbox whose request lists hold only that row's run.
    void cleanup();

    void created_data();
    void created();
    void refused_data();
    void refused();
    void unreachableService_data();
    void unreachableService();
    void wrongUse_data();
    void wrongUse();
    void fromLastYear();

private:
    // The data folder path is joined to the code with no separator added, the same way created
    // builds the folder it compares against. Only regular files are listed, sorted by name, so the
    // result can be compared directly with a sorted list.
    QStringList filesOf(const QString &code) const
    {
        return QDir(m_env->dataDir() + code).entryList(QDir::Files, QDir::Name);
    }

    // Both fields live for one data row only: init creates them and cleanup destroys them.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
};

void tst_NewCommand::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
}

void tst_NewCommand::cleanup()
{
    m_sandbox.reset();
    m_env.reset();
}

// Each row gives the arguments after "new", the bytes fed to standard input and the folder the
// declaration must land in. It also gives one field of the new estate record with its expected
// value, the expected number of permit-holder logins, and the expected ResField8 value.
void tst_NewCommand::created_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("folderCode");
    QTest::addColumn<QString>("field"); // of the new record, with its expected value
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("permitLogins");
    QTest::addColumn<QString>("printType");

    QTest::newRow("Iranian") << QStringList {u"--national-code"_s, kUser, u"--username"_s, kUser}
                             << QByteArray("Kelvora#1397\n") << kUser << u"TaxPayerLastName"_s << u"رضايي"_s << 0
                             << u"1"_s;
    // Standard input that ends without a newline must still be read as a complete password.
    QTest::newRow("Iranian, password without line end")
        << QStringList {u"--national-code"_s, kUser} << QByteArray("Kelvora#1397") << kUser << u"WorkPlacePostCode1"_s
        << u"1314718361"_s << 0 << u"1"_s;
    // A foreign taxpayer is given no input at all, yet the declaration is still created, and the
    // postal code argument ends up in WorkPlacePostCode1.
    QTest::newRow("foreign") << QStringList {u"--foreign-code"_s, kForeignCode, u"--postal-code"_s, u"1969713743"_s}
                             << QByteArray() << kForeignCode << u"WorkPlacePostCode1"_s << u"1969713743"_s << 0
                             << u"1"_s;
    // Standard input carries two lines, the taxpayer's password and then the permit holder's. The
    // single permit-holder login must show up as exactly one validateAuthorizeduser request.
    QTest::newRow("permit holder for an Iranian")
        << QStringList {u"--national-code"_s, kUser, u"--username"_s, kUser, u"--permit-holder"_s, u"permit1"_s}
        << QByteArray("Kelvora#1397\nPermit#1397\n") << kUser << u"NationalCode"_s << kUser << 1 << u"1"_s;
    // For a foreign taxpayer with a permit holder, only the permit holder's line is given, and the
    // foreign code is stored in OtherNationalityCode.
    QTest::newRow("permit holder for a foreign taxpayer")
        << QStringList {u"--foreign-code"_s, kForeignCode, u"--permit-holder"_s, u"permit1"_s}
        << QByteArray("Permit#1397\n") << kForeignCode << u"OtherNationalityCode"_s << kForeignCode << 1 << u"1"_s;
    // The replaced trace code is stored in ResField5. ResField8 becomes "2", so the file name must
    // begin with 'E'.
    QTest::newRow("replacement") << QStringList {u"--national-code"_s, kUser, u"--replaces"_s, u"123456789012"_s}
                                 << QByteArray("Kelvora#1397\n") << kUser << u"ResField5"_s << u"123456789012"_s << 0
                                 << u"2"_s;
}

void tst_NewCommand::created()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, folderCode);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, permitLogins);
    QFETCH(QString, printType);

    QByteArray out, err;
    // The command reports its result as a JSON object on standard output. Its "path" member names
    // the main declaration file.
    QCOMPARE(runCli(*m_env, QStringList {u"new"_s} + arguments, &out, &err, input), ExitCode::Done);
    const QJsonObject answer = QJsonDocument::fromJson(out).object();
    const QString path = answer.value(u"path"_s).toString();
    QCOMPARE(QFileInfo(path).absolutePath(), QDir::cleanPath(m_env->dataDir() + folderCode));
    const QString name = QFileInfo(path).fileName();
    // The file name begins with 'E' exactly when ResField8 is not "1". Here that means only the
    // replacement row.
    QCOMPARE(name.startsWith(u'E'), printType != u"1"_s);
    // The three files of one declaration, private to their owner.
    QStringList expected {u"MK"_s + name, u"TM"_s + name, name};
    // The list is sorted because filesOf returns names in name order.
    expected.sort();
    QCOMPARE(filesOf(folderCode), expected);
    // Each of the three files must have mode 0600.
    for (const QString &f : filesOf(folderCode))
        QCOMPARE(fileMode(m_env->dataDir() + folderCode + u'/' + f), 0600);

    TdmTaxreturn dm;
    // The main file, its "MK" rows file and its "TM" working file are read back into the three
    // datasets. Each must hold exactly one record.
    DeclarationSet set(path);
    const auto read = set.load(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(dm.qEstate.recordCount(), 1);
    dm.qEstate.first();
    QCOMPARE(dm.qEstate.asString(field), value);
    QCOMPARE(dm.qEstate.asString(u"ResField8"), printType);
    QCOMPARE(dm.qEstate.asString(u"FromDate"), u"1397/01/01"_s);
    QCOMPARE(dm.qOwnerInfo.recordCount(), 1);
    QCOMPARE(dm.qTempOwnerInfo.recordCount(), 1);
    QCOMPARE(m_sandbox->requests(u"validateAuthorizeduser"_s).size(), permitLogins);
    // No password ever reaches the output.
    QVERIFY(!out.contains("Kelvora#") && !err.contains("Kelvora#") && !err.contains("Permit#"));
}

// The authentications column counts IsAuthenticatedSimple requests. It is 0 wherever the refusal
// comes before any taxpayer authentication, which includes both permit-holder rows. It is 1 for
// the last row, where authentication has already succeeded before the missing source declaration
// is found.
void tst_NewCommand::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message"); // part of the error stream
    QTest::addColumn<int>("authentications");

    QTest::newRow("wrong password") << QStringList {u"--national-code"_s, kUser} << QByteArray("wrong\n") << kNotFound
                                    << 1;
    QTest::newRow("unregistered national code")
        << QStringList {u"--national-code"_s, u"9876543210"_s} << QByteArray("Kelvora#1397\n") << kNotFound << 1;
    QTest::newRow("no password") << QStringList {u"--national-code"_s, kUser} << QByteArray()
                                 << u"رمز عبور را وارد نماييد"_s << 0;
    // This code differs from kUser only in its last digit, and it is refused without a single
    // authentication request.
    QTest::newRow("invalid national code") << QStringList {u"--national-code"_s, u"0012345678"_s}
                                           << QByteArray("Kelvora#1397\n") << u"شماره ملي نامعتبر است!"_s << 0;
    QTest::newRow("invalid foreign code") << QStringList {u"--foreign-code"_s, u"1234567890"_s} << QByteArray()
                                          << u"کد فراگير اتباع وارد شده نامعتبر است!"_s << 0;
    // The expected texts for the two permit-holder refusals come from
    // TClientEncryptDecrypt::ErrorCodeMessage rather than being written out. The test therefore
    // follows the client's own messages for those codes.
    QTest::newRow("permit holder's wrong password")
        << QStringList {u"--national-code"_s, kUser, u"--permit-holder"_s, u"permit1"_s}
        << QByteArray("Kelvora#1397\nwrong\n") << TClientEncryptDecrypt::ErrorCodeMessage(-31) << 0;
    QTest::newRow("disabled permit") << QStringList {u"--national-code"_s, kUser, u"--permit-holder"_s, u"disabled1"_s}
                                     << QByteArray("Kelvora#1397\nPermit#1397\n")
                                     << TClientEncryptDecrypt::ErrorCodeMessage(-33) << 0;
    QTest::newRow("from last year without last year's declaration")
        << QStringList {u"--national-code"_s, kUser, u"--from-last-year"_s} << QByteArray("Kelvora#1397\n")
        << u"اظهارنامه عملکرد سال 1396"_s << 1;
}

// Besides the Refused exit code and the message on the error stream, nothing may be printed and no
// declaration may be left behind. The data folder must be either missing or empty.
void tst_NewCommand::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QFETCH(int, authentications);

    QByteArray out, err;
    QCOMPARE(runCli(*m_env, QStringList {u"new"_s} + arguments, &out, &err, input), ExitCode::Refused);
    QVERIFY2(QString::fromUtf8(err).contains(message), err.constData());
    QVERIFY(out.isEmpty());
    QVERIFY(
        !QDir(m_env->dataDir()).exists() || QDir(m_env->dataDir()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    QCOMPARE(m_sandbox->requests(u"IsAuthenticatedSimple"_s).size(), authentications);
}

// There is one row for each first remote call: the taxpayer's authentication, and the permit
// holder's login for a foreign taxpayer.
void tst_NewCommand::unreachableService_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("taxpayer authentication")
        << QStringList {u"--national-code"_s, kUser} << QByteArray("Kelvora#1397\n");
    QTest::newRow("permit holder login") << QStringList {u"--foreign-code"_s, kForeignCode, u"--permit-holder"_s,
        u"permit1"_s} << QByteArray("Permit#1397\n");
}

void tst_NewCommand::unreachableService()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    // The sandbox is stopped only after init has started it, so the command's first request cannot
    // be answered.
    m_sandbox->stop();
    QByteArray out, err;
    // Nothing is known of the registration: try later, not "not found".
    QCOMPARE(runCli(*m_env, QStringList {u"new"_s} + arguments, &out, &err, input), ExitCode::TryLater);
    // The not-found text would mean the registration was checked, which is false when the service
    // never answered.
    QVERIFY(!QString::fromUtf8(err).contains(kNotFound));
    QVERIFY(out.isEmpty());
    // As in refused, an unanswered service must leave no declaration files behind.
    QVERIFY(
        !QDir(m_env->dataDir()).exists() || QDir(m_env->dataDir()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// Each row must be rejected on its arguments alone. A password passed as a positional argument, a
// user name other than the code, and conflicting or repeated options are all refused as wrong use.
void tst_NewCommand::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no code") << QStringList {u"--username"_s, kUser};
    QTest::newRow("both codes") << QStringList {u"--national-code"_s, kUser, u"--foreign-code"_s, kForeignCode};
    QTest::newRow("user name of someone else")
        << QStringList {u"--national-code"_s, kUser, u"--username"_s, u"1234567891"_s};
    QTest::newRow("password as an argument") << QStringList {u"--national-code"_s, kUser, u"Kelvora#1397"_s};
    QTest::newRow("replaces and corrects")
        << QStringList {u"--national-code"_s, kUser, u"--replaces"_s, u"1"_s, u"--corrects"_s, u"2"_s};
    QTest::newRow("option without value") << QStringList {u"--national-code"_s};
    QTest::newRow("from last year for a replacement")
        << QStringList {u"--national-code"_s, kUser, u"--from-last-year"_s, u"--replaces"_s, u"1"_s};
    QTest::newRow("from last year twice")
        << QStringList {u"--national-code"_s, kUser, u"--from-last-year"_s, u"--from-last-year"_s};
}

void tst_NewCommand::wrongUse()
{
    QFETCH(QStringList, arguments);
    QByteArray out, err;
    // A password line is always supplied, so a missing password can never be the reason for the
    // refusal. The sandbox must then have received no request of any kind.
    QCOMPARE(runCli(*m_env, QStringList {u"new"_s} + arguments, &out, &err, "Kelvora#1397\n"), ExitCode::WrongUse);
    QVERIFY(m_sandbox->requests().isEmpty());
}

// Last year's declaration of the registered taxpayer is written with two rows. Running "new
// --from-last-year" must report that file as its source and carry both rows over.
void tst_NewCommand::fromLastYear()
{
    // Last year's declaration of the registered taxpayer, two properties let.
    TdmTaxreturn last;
    CompleteDeclaration::fill(last, 2);
    last.qEstate.setValue(u"NationalCode", kUser);
    last.qEstate.setValue(u"FromDate", u"1396/01/01"_s);
    last.qEstate.setValue(u"ToDate", u"1396/12/29"_s);
    // An empty return means the files were not written, and the check fails the test before the
    // command runs.
    const QString source = CompleteDeclaration::writeFiles(last, *m_env, u"5.TST"_s);
    QVERIFY(!source.isEmpty());

    QByteArray out, err;
    QCOMPARE(
        runCli(*m_env, {u"new"_s, u"--national-code"_s, kUser, u"--from-last-year"_s}, &out, &err, "Kelvora#1397\n"),
        ExitCode::Done);
    const QJsonObject answer = QJsonDocument::fromJson(out).object();
    QCOMPARE(answer.value(u"carriedFrom"_s).toString(), source);
    // The carried row count of 2 matches the two rows CompleteDeclaration::fill produced.
    QCOMPARE(answer.value(u"carriedRows"_s).toInt(), 2);

    TdmTaxreturn dm;
    DeclarationSet set(answer.value(u"path"_s).toString());
    const auto read = set.load(&dm.qEstate, &dm.qOwnerInfo);
    QVERIFY2(read, qPrintable(read.error()));
    dm.qEstate.first();
    QCOMPARE(dm.qEstate.asString(u"ToDate"), u"1397/12/29"_s);
    QCOMPARE(dm.qOwnerInfo.recordCount(), 2);
    // Both carried rows must still be counted as unconfirmed.
    QCOMPARE(CarriedOverRows::unconfirmedCount(dm.qOwnerInfo), 2);
    // Record numbers for setRecNo start at 1, while CompleteDeclaration::postalCode takes a
    // 0-based index, hence r - 1. For example, row 2 must hold postalCode(1).
    for (int r = 1; r <= 2; ++r) {
        dm.qOwnerInfo.setRecNo(r);
        QCOMPARE(dm.qOwnerInfo.asString(u"OwnerPostNumber"), CompleteDeclaration::postalCode(r - 1));
        // The postal code is carried over, but the rent amount for the period is left empty.
        QCOMPARE(dm.qOwnerInfo.asString(u"IRentPriceInPeriod"), QString());
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(tst_NewCommand)
#include "tst_NewCommand.moc"
