// The main window's send commands against the real training service on 127.0.0.1.
#include "app/DeclarationListing.h"
#include "app/TransferFlow.h"
#include "app/TransferTexts.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "common/ReferenceTables.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/MainWindowSearch.h"
#include "support/SandboxFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SoftHsmToken.h"
#include "support/TestEnvironment.h"
#include "transfer/DigitalSignTexts.h"
#include "transfer/SendJournal.h"
#include "transfer/TClientEncryptDecrypt.h"
#include "transfer/ui/TFrm_DigitalSign.h"

#include <QApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

namespace {

// A directorate whose province is not the one of residence in the complete declaration.
int directorateElsewhere(int provinceIndex)
{
    // Walks directorate indices 0 to 38 and returns the code of the first one that
    // IsEdareKolInProvince rejects for the given province, converted to an int.
    for (int i = 0; i < 39; ++i) {
        if (!IsEdareKolInProvince(i, provinceIndex))
            return EdareKolIndexToCode(i).toInt();
    }
    // When every index belongs to the province, -1 comes back, and directorateQuestionAnsweredNo
    // then fails its check that the result is positive.
    return -1;
}

// Runs action on the next modal window once it is up (the certificate window is shown with
// exec()); remembers whether one came. Stops looking when it goes out of scope.
class OnModal
{
public:
    // Polling starts at construction, so the object must exist before the click that opens the
    // modal window. That click blocks in exec(), and the timer callbacks run inside that nested
    // event loop.
    explicit OnModal(std::function<void(QWidget *)> action)
        : m_state(std::make_shared<State>())
    {
        m_state->action = std::move(action);
        // 300 retries at 10 ms each give the window roughly three seconds to appear; after that
        // polling stops and came() stays false.
        poll(m_state, 300);
    }
    // Only marks the shared state as done. A queued timer holds its own shared_ptr copy, so its
    // lambda can still run after destruction and just returns.
    ~OnModal() { m_state->done = true; }
    bool came() const { return m_state->came; }

private:
    // Shared by the object and every queued timer callback, which is why it sits behind a
    // shared_ptr and outlives the OnModal object.
    struct State {
        std::function<void(QWidget *)> action;
        bool came = false;
        bool done = false;
    };
    // Each call queues one 10 ms single-shot timer. Its callback either runs the action, requeues
    // itself with one try fewer, or stops when done is set or no tries are left.
    static void poll(const std::shared_ptr<State> &state, int triesLeft)
    {
        QTimer::singleShot(10, [state, triesLeft] {
            if (state->done)
                return;
            if (QWidget *modal = QApplication::activeModalWidget()) {
                // done is set before the action runs, so a later callback cannot act a second time
                // on the same or another modal window.
                state->came = true;
                state->done = true;
                // The action gets whichever widget is the active modal one, of any type;
                // signedSend checks the type itself with qobject_cast.
                state->action(modal);
            } else if (triesLeft > 0) {
                poll(state, triesLeft - 1);
            }
        });
    }
    std::shared_ptr<State> m_state;
};

} // namespace

// init() gives each test a fresh environment, sandbox service, scripted prompter and shown main
// window. The SoftHSM token is made once in initTestCase and kept for the whole run.
class tst_MainWindowTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void unsignedSendFromTheConfirmationGroup();
    void backHidesTheConfirmationGroup();
    void incompleteDeclarationListsWhatIsMissing();
    void waitAnswerStartsTheCountdown();
    void noSecondSendDuringTheFirst();
    void unknownOutcomeIsShownAndAskedAbout();
    void signedSend();
    void closingTheCertificateWindowSendsNothing();
    void directorateQuestionAnsweredNo();

private:
    // Writes the declaration, searches for it and leaves its row selected.
    QString listDeclaration(const std::function<void(TdmTaxreturn &)> &change = {});
    // Looks a control up by object name among all descendants of the main window. A missing name
    // aborts the whole run with qFatal instead of returning null to a caller that dereferences it.
    template <typename T> T *get(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QString cell(int row, int column) const;
    static QString fieldInFile(const QString &path, QStringView field);

    // Lives for the whole run; the other members are torn down in cleanup, the window first.
    std::unique_ptr<SoftHsmToken> m_token;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TfrmMain> m_window;
};

void tst_MainWindowTransfer::initTestCase()
{
    m_token = std::make_unique<SoftHsmToken>();
    QVERIFY2(m_token->isValid(), qPrintable(m_token->error()));
    // Adds one identity under id byte 0x01 whose subject carries the complete declaration's
    // national code as serialNumber; signedSend expects exactly that serial number as the stored
    // signer.
    QVERIFY2(m_token->addIdentity(QByteArray("\x01", 1), u"/CN=Ali Ahmadi/serialNumber="_s + CD::nationalCode()),
        qPrintable(m_token->error()));
}

void tst_MainWindowTransfer::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    // The sandbox must be running before its client settings are applied, and the token's settings
    // go in after them, all before the window is built.
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    m_token->useInSettings();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    // The tests click controls and check isVisible, which needs the window actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowTransfer::cleanup()
{
    // The window goes before the prompter and sandbox it uses; the token is left in place for the
    // next test.
    m_window.reset();
    m_prompter.reset();
    m_sandbox.reset();
    m_env.reset();
}

QString tst_MainWindowTransfer::listDeclaration(const std::function<void(TdmTaxreturn &)> &change)
{
    TdmTaxreturn dm;
    CD::fill(dm, 2);
    // The optional change edits the filled record. post() then edit() commits it and leaves the
    // dataset in edit state again before the files are written.
    if (change) {
        change(dm);
        dm.qEstate.post();
        dm.qEstate.edit();
    }
    // The returned path is the main file, which tests read back with fieldInFile and SendJournal.
    const QString main = CD::writeFiles(dm, *m_env);
    searchDeclarations(m_window.get(), CD::nationalCode(), CD::residencePostalCode());
    // QCOMPARE returns from its enclosing function on failure, which a QString-returning function
    // cannot do, so the checks run in an immediately invoked void lambda. A failure there is
    // recorded, but listDeclaration still returns.
    [&] {
        QCOMPARE(get<QTableWidget>(u"StrGridShow"_s)->rowCount(), 2);
        QCOMPARE(get<QTableWidget>(u"StrGridShow"_s)->currentRow(), 1);
    }();
    // Messages raised while searching are dropped, so each test sees only what its own commands
    // produce.
    m_prompter->messages.clear();
    return main;
}

// Text of a grid cell, or an empty string when the cell has no item.
QString tst_MainWindowTransfer::cell(int row, int column) const
{
    const QTableWidgetItem *item = get<QTableWidget>(u"StrGridShow"_s)->item(row, column);
    return item ? item->text() : QString();
}

QString tst_MainWindowTransfer::fieldInFile(const QString &path, QStringView field)
{
    TdmTaxreturn dm;
    // A load failure yields "(unreadable)", which differs from the empty string the tests expect
    // when no trace code was written.
    if (!TClientEncryptDecrypt::instance().LoadDataSetFromFile(path, dm.qEstate))
        return u"(unreadable)"_s;
    dm.qEstate.first();
    return dm.qEstate.value(field).toString();
}

void tst_MainWindowTransfer::unsignedSendFromTheConfirmationGroup()
{
    const QString main = listDeclaration();
    // Clicking the unsigned command only opens the confirmation group; the send itself happens on
    // Btn_TransferOk.
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QVERIFY(get<QWidget>(u"grp_SendOk"_s)->isVisible());
    QVERIFY(m_sandbox->requests().isEmpty()); // nothing goes out before the confirmation

    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);
    // The trace code is taken from the first declaration the sandbox stored, and every later check
    // compares against it.
    const QString trace = m_sandbox->declarations().value(0).value(u"traceCode"_s).toString();
    QVERIFY(!trace.isEmpty());
    // The message names the trace code to keep, whole, and the date of sending.
    QCOMPARE(m_prompter->texts().size(), 1);
    QVERIFY(m_prompter->texts()[0].startsWith(TransferTexts::Sent.toString()));
    // The trace code must follow its label whole and be followed by a newline.
    QVERIFY(m_prompter->texts()[0].contains(u"کد رهگيري: "_s + trace + u'\n'));
    // The date is checked by shape only: a year starting 13 or 14, then two-digit month and day,
    // at the very end of the text.
    QVERIFY(QRegularExpression(u"تاريخ ارسال: 1[34]\\d\\d/\\d\\d/\\d\\d$"_s).match(m_prompter->texts()[0]).hasMatch());
    QCOMPARE(m_prompter->messages[0].title, TransferTexts::SentTitle.toString());
    QVERIFY(!get<QWidget>(u"grp_SendOk"_s)->isVisible());
    // Column 4 is the status and column 5 the trace code of the selected row 1.
    QCOMPARE(cell(1, 4), TransferTexts::GridSent.toString());
    QCOMPARE(cell(1, 5), trace);
    QVERIFY(!get<TCommandLabel>(u"lbTranferUnSign"_s)->isEnabled());
    QVERIFY(!get<TCommandLabel>(u"lbTranferSign"_s)->isEnabled());
    QCOMPARE(fieldInFile(main, u"TraceCode"), trace);
    // An unsigned send writes SignFlag "2" to the file, while signedSend expects "1".
    QCOMPARE(fieldInFile(main, u"SignFlag"), u"2"_s);
    QVERIFY(!m_window->SendInProgress);
    QVERIFY(m_window->CloseAllowed);

    // Confirming once more finds the trace code and sends nothing.
    m_sandbox->clearLogs();
    m_prompter->messages.clear();
    // Called directly because the confirmation group is hidden by now.
    m_window->Btn_TransferOkClick();
    // The repeated confirmation shows only the trace code, titled AlreadySentTitle.
    QCOMPARE(m_prompter->texts(), QStringList {trace});
    QCOMPARE(m_prompter->messages[0].title, TransferTexts::AlreadySentTitle.toString());
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_MainWindowTransfer::backHidesTheConfirmationGroup()
{
    listDeclaration();
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    // Pressing BitBtn3 after opening the confirmation group must hide it again, with no request
    // going out.
    QTest::mouseClick(get<QPushButton>(u"BitBtn3"_s), Qt::LeftButton);
    QVERIFY(!get<QWidget>(u"grp_SendOk"_s)->isVisible());
    QVERIFY(m_sandbox->requests().isEmpty());
}

void tst_MainWindowTransfer::incompleteDeclarationListsWhatIsMissing()
{
    // Blanking TaxPayerFatherName makes the declaration incomplete, and Mo_NullField lists the
    // missing fields numbered, here exactly one entry.
    listDeclaration([](TdmTaxreturn &dm) { dm.qEstate.setValue(u"TaxPayerFatherName", u""_s); });
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);
    QVERIFY(get<QGroupBox>(u"Pn_ControlFields"_s)->isVisible());
    QCOMPARE(get<QPlainTextEdit>(u"Mo_NullField"_s)->toPlainText(), u"1 - نام پدر"_s);
    QVERIFY(!get<QWidget>(u"grp_SendOk"_s)->isVisible());
    QVERIFY(m_prompter->messages.isEmpty());
    QVERIFY(m_sandbox->requests().isEmpty());

    // The signed command checks before any certificate is chosen.
    get<QGroupBox>(u"Pn_ControlFields"_s)->hide();
    // Any certificate window that opens is closed at once; came() staying false shows the field
    // check ran before one could open.
    OnModal modal([](QWidget *w) { w->close(); });
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferSign"_s), Qt::LeftButton);
    QVERIFY(get<QGroupBox>(u"Pn_ControlFields"_s)->isVisible());
    QVERIFY(!modal.came());
}

void tst_MainWindowTransfer::waitAnswerStartsTheCountdown()
{
    const QString main = listDeclaration();
    // The sandbox answers SaveData with -61. The window shows the message for that code and starts
    // a 120-second wait during which the send, entry and print commands are disabled and the
    // window refuses to close.
    m_sandbox->script({u"SaveData -61"_s});
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);

    QCOMPARE(m_prompter->texts(), QStringList {TClientEncryptDecrypt::ErrorCodeMessage(-61)});
    QCOMPARE(m_prompter->messages[0].title, u" خطاي شماره -61"_s);
    QVERIFY(get<QLabel>(u"lbTimer"_s)->isVisible());
    QCOMPARE(m_window->ResendWaitSeconds, short(120));
    for (const QString &name : {u"lbTranferUnSign"_s, u"lbTranferSign"_s, u"lbEntry"_s, u"lbPrint"_s})
        QVERIFY2(!get<TCommandLabel>(name)->isEnabled(), qPrintable(name));
    QVERIFY(!get<QPushButton>(u"Btn_TransferOk"_s)->isEnabled());
    QVERIFY(!m_window->FormCloseQuery());
    // close() asks FormCloseQuery, which refuses, so the window stays visible.
    m_window->close();
    QVERIFY(m_window->isVisible());
    // That answer writes no trace code into the file.
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());
}

void tst_MainWindowTransfer::noSecondSendDuringTheFirst()
{
    listDeclaration();
    // A two-second service timeout with a hanging SaveData makes the first call end by timeout;
    // the timer below fires 300 ms in, while that call is still waiting.
    Settings::instance().setValue(SettingKey::ServiceTimeoutSeconds, 2);
    m_sandbox->script({u"SaveData hang"_s});
    bool enabledDuringTheCall = true;
    bool inProgress = false;
    // While the call waits, a second confirmation arrives (the progress window lets events
    // through until it shows).
    QTimer::singleShot(300, m_window.get(), [&] {
        enabledDuringTheCall = m_window->isEnabled();
        inProgress = m_window->SendInProgress;
        m_window->lbTranferUnSignClick();
        m_window->Btn_TransferOkClick();
    });
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);

    QVERIFY(inProgress);
    QVERIFY(!enabledDuringTheCall);
    QVERIFY(m_window->isEnabled());
    QCOMPARE(m_sandbox->requests(u"SaveData"_s).size(), 1);
    // The single message is the timeout text with 2 filled in, followed by a space and
    // UnknownAdvice.
    QCOMPARE(m_prompter->texts(),
        QStringList {
            TransferTexts::TimedOutAfterSent.toString().arg(2) + u' ' + TransferTexts::UnknownAdvice.toString()});
}

void tst_MainWindowTransfer::unknownOutcomeIsShownAndAskedAbout()
{
    const QString main = listDeclaration();
    // With this scripted answer the client shows OddAnswer plus UnknownAdvice under UnknownTitle
    // and writes no trace code.
    m_sandbox->script({u"SaveData accept-5"_s});
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->texts(),
        QStringList {TransferTexts::OddAnswer.toString() + u' ' + TransferTexts::UnknownAdvice.toString()});
    QCOMPARE(m_prompter->messages[0].title, TransferTexts::UnknownTitle.toString());
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());

    // Listed again, the row says so, with the time of the attempt.
    const QDateTime attempt = SendJournal(main).state().attemptTime;
    QVERIFY(attempt.isValid());
    listDeclaration();
    QCOMPARE(cell(1, 4), DeclarationListing::unknownStatus(attempt));
    QVERIFY(cell(1, 4).contains(TransferFlow::localTimeText(attempt)));

    // A second send asks first, with No as the default: an unanswered question sends nothing.
    m_sandbox->clearLogs();
    m_prompter->messages.clear();
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->texts(), QStringList {TransferFlow::resendQuestion(attempt)});
    // No is the default button, and with no answer scripted the question is left at No, so nothing
    // is sent.
    QCOMPARE(m_prompter->messages[0].defaultButton, int(mbNo));
    QCOMPARE(m_prompter->messages[0].buttons, mbYes | mbNo);
    QVERIFY(m_sandbox->requests().isEmpty());

    // Yes sends it; the service, which kept the first one, refuses the duplicate.
    m_prompter->messages.clear();
    m_prompter->answers = {mrYes};
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);
    // Logs were cleared before the question, so the one SaveData logged is the resend; the second
    // text, after the question, is the message for code -40.
    QCOMPARE(m_sandbox->requests(u"SaveData"_s).size(), 1);
    QCOMPARE(m_prompter->texts().value(1), TClientEncryptDecrypt::ErrorCodeMessage(-40));
}

void tst_MainWindowTransfer::signedSend()
{
    const QString main = listDeclaration();
    m_prompter->secrets = {m_token->pin()};
    // The certificate window must list exactly the one identity added in initTestCase before
    // BitBtn1 is clicked on it.
    OnModal modal([](QWidget *w) {
        auto *window = qobject_cast<TFrm_DigitalSign *>(w);
        QVERIFY(window);
        QCOMPARE(window->findChild<QTreeWidget *>(u"lvCertificates"_s)->topLevelItemCount(), 1);
        QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
    });
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferSign"_s), Qt::LeftButton);
    QVERIFY(modal.came());

    // A signed send shows two messages, Signed first and then the sent message.
    QCOMPARE(m_prompter->texts().size(), 2);
    QCOMPARE(m_prompter->texts()[0], DigitalSignTexts::Signed.toString());
    QVERIFY(m_prompter->texts()[1].startsWith(TransferTexts::Sent.toString()));
    const QJsonObject stored = m_sandbox->declarations().value(0);
    // The stored declaration has type 15 and a signer whose serialNumber is the national code
    // placed in the token's subject.
    QCOMPARE(stored.value(u"declarationType"_s).toInt(), 15);
    QCOMPARE(stored.value(u"signer"_s).toObject().value(u"serialNumber"_s).toString(), CD::nationalCode());
    QCOMPARE(fieldInFile(main, u"SignFlag"), u"1"_s);
    QCOMPARE(fieldInFile(main, u"TraceCode"), stored.value(u"traceCode"_s).toString());
    QCOMPARE(cell(1, 5), stored.value(u"traceCode"_s).toString());
}

void tst_MainWindowTransfer::closingTheCertificateWindowSendsNothing()
{
    const QString main = listDeclaration();
    // Closing the certificate window must leave no message, no SaveData request and no trace code
    // in the file.
    OnModal modal([](QWidget *w) { w->close(); });
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferSign"_s), Qt::LeftButton);
    QVERIFY(modal.came());
    QVERIFY(m_prompter->messages.isEmpty());
    QVERIFY(m_sandbox->requests(u"SaveData"_s).isEmpty());
    QCOMPARE(fieldInFile(main, u"TraceCode"), QString());

    // An unsigned send afterwards does not pick up anything of that window.
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferUnSign"_s), Qt::LeftButton);
    QTest::mouseClick(get<QPushButton>(u"Btn_TransferOk"_s), Qt::LeftButton);
    // The following unsigned send is stored with type 25, not the 15 of the signed path.
    QCOMPARE(m_sandbox->declarations().value(0).value(u"declarationType"_s).toInt(), 25);
}

void tst_MainWindowTransfer::directorateQuestionAnsweredNo()
{
    // Province 7 as work place, paired with a directorate outside it, makes the signed command ask
    // DirectorateQuestion. The scripted No stops the send before any certificate window opens or
    // any request goes out.
    const int province = 7;
    // directorateElsewhere takes a province index, so the number is first converted with
    // ProvinceStrToIndex.
    const int elsewhere = directorateElsewhere(ProvinceStrToIndex(QString::number(province)));
    QVERIFY(elsewhere > 0);
    listDeclaration([&](TdmTaxreturn &dm) {
        dm.qEstate.setValue(u"WorkPlaceProvince1", province);
        dm.qEstate.setValue(u"EdareKolCode", elsewhere);
    });
    m_prompter->answers = {mrNo};
    OnModal modal([](QWidget *w) { w->close(); });
    QTest::mouseClick(get<TCommandLabel>(u"lbTranferSign"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->texts(), QStringList {TransferTexts::DirectorateQuestion.toString()});
    QCOMPARE(m_prompter->messages[0].buttons, mbYes | mbNo);
    QVERIFY(!modal.came());
    QVERIFY(m_sandbox->requests().isEmpty());
}

QTEST_MAIN(tst_MainWindowTransfer)
#include "tst_MainWindowTransfer.moc"
