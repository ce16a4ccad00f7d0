/*
 * Checks the start window and the application's set of windows. Each test builds a fresh
 * TestEnvironment and the global windows, and cleanup tears them down in reverse order. Activating
 * the login window leaves the version file as a single record 10001 when the data folder exists,
 * and creates nothing when it does not. Its Continue button clears the permit-holder credentials
 * kept by the main window and swaps the two windows. The data folder lock admits one holder per
 * folder until it is released.
 */
#include "app/DataFolder.h"
#include "app/ui/AppWindows.h"
#include "app/ui/ApplicationSetup.h"
#include "app/ui/TfrmLogin.h"
#include "app/ui/TfrmMain.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Reads the version file into a fresh data module. An invalid QVariant means the file could not be
// loaded, and records, when given, receives the record count.
QVariant storedVersion(int *records = nullptr)
{
    TdmTaxreturn dm;
    if (!TClientEncryptDecrypt::instance().LoadDataSetFromFile(DataFolder::versionFile(), dm.qVersion))
        return {};
    if (records)
        *records = dm.qVersion.recordCount();
    return dm.qVersion.value(u"VersionNo");
}

// Writes records rows, each with the same VersionNo. QVERIFY here returns only from this helper,
// so a failed save is reported while the caller goes on.
void writeVersion(const QString &value, int records)
{
    TdmTaxreturn dm;
    dm.qVersion.open();
    for (int i = 0; i < records; ++i) {
        dm.qVersion.append();
        dm.qVersion.setValue(u"VersionNo", value);
        dm.qVersion.post();
    }
    QVERIFY(TClientEncryptDecrypt::instance().SaveDataSetToFile(dm.qVersion, DataFolder::versionFile()));
}

} // namespace

class tst_StartWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layout();
    void firstRunWritesNothing();
    void versionMarker_data();
    void versionMarker();
    void refreshedOnEveryActivation();
    void continueClearsPermitHolderAndShowsMain();
    void windowsCreatedInOrder();
    void oneCopyPerDataFolder();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void tst_StartWindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // Windows are created after the environment and destroyed before it, as cleanup shows.
    createApplicationWindows();
}

void tst_StartWindow::cleanup()
{
    destroyApplicationWindows();
    m_env.reset();
}

void tst_StartWindow::layout()
{
    QCOMPARE(frmLogin->windowTitle(), u"فرم ورود به سيستم "_s);
    QCOMPARE(frmLogin->size(), QSize(709, 562));
    QCOMPARE(frmLogin->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(frmLogin->findChild<QPushButton *>(u"btnLogin"_s)->text(), u"ادامه"_s);
    QCOMPARE(frmLogin->findChild<QPushButton *>(u"btnExit"_s)->text(), u"خروج"_s);
    QVERIFY(frmLogin->findChild<QWidget *>(u"meStr"_s)->isHidden());
}

void tst_StartWindow::firstRunWritesNothing()
{
    ScriptedPrompter prompts;
    frmLogin->show();
    // FormActivate is called directly while no data folder exists, so it must show no prompt and
    // create neither the folder nor the file.
    frmLogin->FormActivate();
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!QDir(DataFolder::dataDir()).exists());
    QVERIFY(!QFile::exists(DataFolder::versionFile()));
}

void tst_StartWindow::versionMarker_data()
{
    QTest::addColumn<QString>("before"); // empty: no file
    QTest::newRow("no Version.TST") << QString();
    QTest::newRow("another value") << u"99"_s;
    QTest::newRow("already current") << u"10001"_s;
}

void tst_StartWindow::versionMarker()
{
    QFETCH(QString, before);
    // The data folder must exist for activation to write the version file.
    m_env->makeDataDir();
    if (!before.isEmpty())
        writeVersion(before, 1);
    frmLogin->FormActivate();
    int records = 0;
    // Whatever stood there before, whether no file, another value or the current one, exactly one
    // record with 10001 remains.
    QCOMPARE(storedVersion(&records), QVariant(u"10001"_s));
    QCOMPARE(records, 1);
    // The version table of the shared data module stays open after activation.
    QVERIFY(TdmTaxreturn::instance().qVersion.active());
}

void tst_StartWindow::refreshedOnEveryActivation()
{
    m_env->makeDataDir();
    frmLogin->show();
    QApplication::setActiveWindow(frmLogin);
    // QTRY_VERIFY runs the event loop until the activation reaches the form, and activationCount
    // counts these activations.
    QTRY_VERIFY(frmLogin->activationCount() >= 1);
    // An old value written after the first activation must be replaced by the next one.
    writeVersion(u"old"_s, 1);
    QWidget other;
    other.show();
    // Another window takes activation, so activating the login form again counts as a fresh
    // activation.
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!frmLogin->isActiveWindow());
    const int seen = frmLogin->activationCount();
    QApplication::setActiveWindow(frmLogin);
    QTRY_VERIFY(frmLogin->activationCount() > seen);
    QCOMPARE(storedVersion(), QVariant(u"10001"_s));
}

void tst_StartWindow::continueClearsPermitHolderAndShowsMain()
{
    // The credentials live in the main window's PermitHolderLogin, so clicking Continue on the
    // login window must reach that object.
    PermitHolderLogin &login = frmMain->permitHolderLogin();
    QVERIFY(login.Apply(1, u"0012345678"_s, u"secret"_s, QString()).accepted);
    frmLogin->show();
    frmLogin->findChild<QPushButton *>(u"btnLogin"_s)->click();
    QVERIFY(login.credentials().userName().isEmpty());
    QVERIFY(login.credentials().password().isEmpty());
    QVERIFY(frmLogin->isHidden());
    QVERIFY(frmMain->isVisible());
}

void tst_StartWindow::windowsCreatedInOrder()
{
    QVERIFY(frmLogin && frmMain && Frm_Help_Haghighi && frmPrintKelvora && Frm_DigitalSign);
    QCOMPARE(frmLogin->objectName(), u"frmLogin"_s);
    QCOMPARE(frmMain->objectName(), u"frmMain"_s);
    // All five windows exist after createApplicationWindows, but the main one stays hidden until
    // Continue is clicked.
    QVERIFY(!frmMain->isVisible());
}

void tst_StartWindow::oneCopyPerDataFolder()
{
    // The lock lasts as long as the returned object, and a second request for the same folder
    // fails while it is held.
    auto first = ApplicationSetup::lockDataFolder();
    QVERIFY(first);
    QVERIFY(!ApplicationSetup::lockDataFolder());
    {
        TestEnvironment elsewhere; // another data folder is free
        QVERIFY(ApplicationSetup::lockDataFolder());
    }
    // The inner environment has ended. Settings are pointed back at this test's configuration
    // file, so the last lock concerns the first data folder again.
    Settings::useFile(m_env->configFile());
    // Releasing the first lock frees the folder for a new holder.
    first.reset();
    QVERIFY(ApplicationSetup::lockDataFolder());
}

QTEST_MAIN(tst_StartWindow)
#include "tst_StartWindow.moc"
