// The window shown while a service call runs, and cancelling a call from it.
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/DeclarationSamples.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"
#include "transfer/TaxDeclarationWebServiceSoap.h"
#include "transfer/ui/ServiceProgressWindow.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Drives real proxy calls against a local SandboxFixture while a ServiceProgressWindow is the
// installed service call observer. It checks that dismissing the window ends the call as Cancelled
// and hides the window again.
class tst_ServiceProgressWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cancelButtonAbortsTheCall();
    void escapeAbortsTheSend();
    void answeredCallClosesTheWindow();

private:
    // Presses the window's cancel control as soon as the window shows.
    void cancelWhenShown(bool escape);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<ServiceProgressWindow> m_window;
    // The observer that was installed before init; cleanup puts it back.
    ServiceCallObserver *m_previous = nullptr;
    // Counts how often the poll found the window visible and acted on it; each cancelling test
    // expects exactly 1.
    int m_shown = 0;
};

void tst_ServiceProgressWindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    // A guard only: the calls below are cancelled long before.
    Settings::instance().setValue(SettingKey::ServiceTimeoutSeconds, 120);
    m_window = std::make_unique<ServiceProgressWindow>();
    // With the delay at 0, the tests expect the window to be visible while the call is still
    // running, which the poll in cancelWhenShown waits for.
    m_window->setShowDelay(0);
    // setServiceCallObserver hands back the earlier observer, which is kept so cleanup can restore
    // it.
    m_previous = setServiceCallObserver(m_window.get());
    m_shown = 0;
}

void tst_ServiceProgressWindow::cleanup()
{
    // The observer is restored before m_window is reset, so the global observer never points at a
    // destroyed window.
    setServiceCallObserver(m_previous);
    m_window.reset();
    m_sandbox.reset();
    m_env.reset();
}

void tst_ServiceProgressWindow::cancelWhenShown(bool escape)
{
    // The service call blocks the test body, so the cancel has to come from this timer. It fires
    // every 10 ms from the events processed while the call waits. Once it sees the window, it
    // schedules its own deletion so that it acts a single time, which m_shown then checks.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, escape] {
        if (!m_window->isVisible())
            return;
        ++m_shown;
        poll->deleteLater();
        // QCOMPARE and QVERIFY inside the lambda record a failure and return from the lambda, not
        // from the test function.
        QCOMPARE(m_window->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(m_window->windowModality(), Qt::ApplicationModal);
        if (escape) {
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        } else {
            auto *cancel = m_window->findChild<QPushButton *>(u"btn_Cancel"_s);
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), u"انصراف"_s);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    poll->start(10);
}

void tst_ServiceProgressWindow::cancelButtonAbortsTheCall()
{
    // The sandbox is scripted to hang TestConnection, so only the click can end the call. The
    // result must be a failure of kind Cancelled whose error starts with the cancel text.
    m_sandbox->script({u"TestConnection hang"_s});
    cancelWhenShown(false);
    auto proxy = GetTaxDeclarationService(Settings::instance().text(SettingKey::DeclarationServiceUrl));
    const auto r = proxy->TestConnection();
    QVERIFY(!r.ok());
    QVERIFY2(r.error().startsWith(u"the call was cancelled by the user"_s), qPrintable(r.error()));
    QCOMPARE(r.failureKind(), ServiceFailure::Cancelled);
    QCOMPARE(m_shown, 1);
    QVERIFY(!m_window->isVisible());
}

void tst_ServiceProgressWindow::escapeAbortsTheSend()
{
    // Same check as the button case, but through the Escape key and the full SendDeclaration path.
    // That path reports -103 with failure Cancelled and sends exactly one error report to the
    // sandbox.
    m_sandbox->script({u"SaveData hang"_s});
    cancelWhenShown(true);
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    TClientEncryptDecrypt client;
    DeclarationSubmission s;
    s.payload = client.BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo);
    s.uniqueCode = DeclarationSamples::kNationalCode;
    s.followCode = DeclarationSamples::kNationalCode;
    // The error report after the cancel runs under the window too; it is answered at once.
    const DeclarationAnswer a = client.SendDeclaration(s);
    QCOMPARE(a.resultCode(), qint64(-103));
    QCOMPARE(a.failure, ServiceFailure::Cancelled);
    QVERIFY2(client.lastServiceError().startsWith(u"the call was cancelled by the user"_s),
        qPrintable(client.lastServiceError()));
    QCOMPARE(m_shown, 1);
    QCOMPARE(m_sandbox->errorReports().size(), 1);
    QVERIFY(!m_window->isVisible());
}

void tst_ServiceProgressWindow::answeredCallClosesTheWindow()
{
    // Without a hang script the sandbox answers TestConnection with true, and the window must be
    // hidden once the answer has arrived.
    auto proxy = GetTaxDeclarationService(Settings::instance().text(SettingKey::DeclarationServiceUrl));
    const auto r = proxy->TestConnection();
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QVERIFY(*r);
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(tst_ServiceProgressWindow)
#include "tst_ServiceProgressWindow.moc"
