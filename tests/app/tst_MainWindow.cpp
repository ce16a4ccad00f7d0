/*
 * Drives the main window of the tax-declaration program and checks its layout, command labels, the
 * search panel's input rules, the grid built from declaration files on disk, row selection, the
 * hand-off to the entry form, the resend countdown and closing. Each test builds a fresh
 * MainFixture, which holds the window, a test environment with its folders and a scripted prompter
 * that records message boxes instead of showing them. Declarations are written into the taxpayer's
 * folder with writeDeclaration before a search. Tests that replace the entry form through
 * setEntryFormOpener reset it to empty afterwards. Modal windows are handled by a zero-delay timer
 * queued before the click, because the click does not return until the modal closes.
 */
#include "app/DeclarationFixture.h"
#include "app/DeclarationHistory.h"
#include "app/ListingTexts.h"
#include "app/MainWindowFixture.h"
#include "app/ProgramVersion.h"
#include "app/ui/EntryFormLauncher.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"
#include "entry/ui/TfrmEstate.h"
#include "support/DeclarationSamples.h"
#include "support/MainWindowSearch.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Turns the UTF-16 text constants of the texts headers into QString so they compare against widget
// text. The pointer must end with a zero code unit, because fromUtf16 reads up to it when no size
// is given.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A national code the window accepts, as the valid-code row of nationalCodeExit shows; most
// declarations written below use it.
const QString kCode = u"0012345679"_s;
// Postal code used for searches. Its first half has no 0 or 2 and its second half does not start
// with 0, so it passes the half rules checked in postalCodeTyping.
const QString kPostal = u"1111111111"_s;

// Commands that need a listed declaration. They are off before any search and when a search lists
// nothing, and on once rows are found.
const QStringList kRowCommands {u"lbEntry"_s, u"lbTranferUnSign"_s, u"lbTranferSign"_s, u"lbPrint"_s};

} // namespace

// Each slot is one Qt Test function. A slot paired with a _data slot runs once per row added there
// and reads that row with QFETCH.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void firstShow();
    void commandHover();
    void panelsComeToFront();
    void helpBoxes();
    void nationalityChangesCaption();

    void nationalCodeExit_data();
    void nationalCodeExit();
    void postalCodeTyping();
    void postalCodeExit();
    void postalCodeEditingKeys_data();
    void postalCodeEditingKeys();
    void postalCodeTypedBesideCaption();
    void searchHeadingAfterNewDeclaration();
    void searchMessages_data();
    void searchMessages();
    void searchRefusesNonDigitCode();
    void onlyCompanionFiles();
    void noneMatchingPostalCode();
    void middleDeclarationOnOtherPostalCode();
    void ownerRowsOfAnotherSending();
    void kindColumn_data();
    void kindColumn();
    void codeColumn_data();
    void codeColumn();
    void secondScanStartsEmpty();
    void damagedDeclarationNamed();
    void editOffersLastReadableVersion_data();
    void editOffersLastReadableVersion();
    void searchRefreshesVersionMarker_data();
    void searchRefreshesVersionMarker();

    void selectingRows_data();
    void selectingRows();
    void titleRowSelectsNothing();
    void editWritesBack();
    void editRefusesUnknownNationality();
    void editThroughEntryForm();

    void countdown();
    void closeRefusedWhileWaiting();
    void closeDuringSend_data();
    void closeDuringSend();
    void helpWindow();
    void screenshot();
};

void tst_MainWindow::layout()
{
    MainFixture f;
    QCOMPARE(f.window.windowTitle(), t(MainTexts::kCaption));
    // The size is compared exactly, so any change to the window's geometry breaks this check.
    QCOMPARE(f.window.size(), QSize(743, 659));
    QCOMPARE(f.window.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(f.window.palette().color(QPalette::Window), QColor(1, 91, 158));
    QCOMPARE(f.get<QLabel>(u"lbTitle"_s)->text(), t(MainTexts::kTitle));
    QCOMPARE(f.get<QLabel>(u"lb_inform"_s)->text(), t(MainTexts::kInformInitial));
    QVERIFY(!f.get<QLabel>(u"lbTimer"_s)->isVisible());
    QVERIFY(!f.get<QLabel>(u"ma"_s)->isVisible());
    QVERIFY(!f.get<QLabel>(u"lb_Mac"_s)->isVisible());
    QCOMPARE(f.get<QLabel>(u"ma"_s)->text(), u"Mac Address "_s);
    // The hidden pair shows the adapter address when its caption is clicked.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.get<QLabel>(u"ma"_s), &press);
    // The expected text comes from GetActiveMacAddress, so the comparison does not depend on the
    // machine's adapter.
    QCOMPARE(f.get<QLabel>(u"lb_Mac"_s)->text(), TClientEncryptDecrypt::GetActiveMacAddress());

    const QList<std::pair<QString, const char16_t *>> commands {{u"lbNewAssertion"_s, MainTexts::kCmdNew},
        {u"lbEntry"_s, MainTexts::kCmdEntry}, {u"lbSearch"_s, MainTexts::kCmdSearch},
        {u"lbPrint"_s, MainTexts::kCmdPrint}, {u"lbTranferUnSign"_s, MainTexts::kCmdSendUnsigned},
        {u"lbTranferSign"_s, MainTexts::kCmdSendSigned}, {u"lb_repair"_s, MainTexts::kCmdReplacement},
        {u"lb_Eslahi"_s, MainTexts::kCmdCorrective}, {u"lbGetInfo"_s, MainTexts::kCmdPermitLogin},
        {u"lbHelp"_s, MainTexts::kCmdHelp}};
    // Each pair names a command label and the caption it must carry. All ten labels must also be
    // visible.
    for (const auto &[name, caption] : commands) {
        auto *label = f.get<TCommandLabel>(name);
        QCOMPARE(label->text(), t(caption));
        QVERIFY2(label->isVisible(), qPrintable(name));
        // Every caption fits its place: nothing is cut.
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
    }
    // This command is drawn purple at rest, unlike the navy of lbSearch checked in commandHover.
    QCOMPARE(f.get<TCommandLabel>(u"lbGetInfo"_s)->currentColour(), QColor(0x80, 0x00, 0x80));

    // The middle area: the grid, with the five panels hidden above it.
    QVERIFY(f.grid()->isVisible());
    // Eight columns, matching the eight titles checked in firstShow.
    QCOMPARE(f.grid()->columnCount(), 8);
    QVERIFY(f.textsFitGrid());
    for (const QString &panel :
        {u"Grp_NewTaxreturn"_s, u"Grp_Search"_s, u"grp_UserLogin"_s, u"Pn_ControlFields"_s, u"grp_SendOk"_s})
        QVERIFY2(!f.get<QWidget>(panel)->isVisible(), qPrintable(panel));
}

void tst_MainWindow::firstShow()
{
    MainFixture f;
    const QStringList titles {t(MainTexts::kColRow), t(MainTexts::kColName), t(MainTexts::kColCode),
        t(MainTexts::kColDirectorate), t(MainTexts::kColStatus), t(MainTexts::kColTrace), t(MainTexts::kColKind),
        t(MainTexts::kColYear)};
    // Before any search the grid holds only row 0, the title row, whose eight cells are the column
    // titles in this order.
    QCOMPARE(f.grid()->rowCount(), 1);
    for (int c = 0; c < 8; ++c)
        QCOMPARE(f.cell(0, c), titles[c]);
    // The row commands and the two derivation commands stay off until a row exists. Only the
    // new-declaration and search commands are on.
    for (const QString &c : kRowCommands + QStringList {u"lb_repair"_s, u"lb_Eslahi"_s})
        QVERIFY2(!f.enabled(c), qPrintable(c));
    QVERIFY(f.enabled(u"lbNewAssertion"_s));
    QVERIFY(f.enabled(u"lbSearch"_s));
    QCOMPARE(f.get<QComboBox>(u"cmb_TaxpeyarNationality"_s)->currentText(), t(MainTexts::kIranian));
    // The version label is the prefix text followed by programVersion(), which must be four
    // dot-separated numbers.
    QCOMPARE(f.get<QLabel>(u"lbVersion"_s)->text(), t(MainTexts::kVersionPrefix) + programVersion());
    QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+\\.\\d+$"_s).match(programVersion()).hasMatch());
    // The window's ExeDir must equal the environment's exeDir, the root under which
    // searchRefusesNonDigitCode writes TSTFILES.
    QCOMPARE(f.window.ExeDir, f.env.exeDir());
    // A fresh window allows closing and has no send running; closeDuringSend covers the other
    // state.
    QVERIFY(f.window.CloseAllowed);
    QVERIFY(!f.window.SendInProgress);
}

void tst_MainWindow::commandHover()
{
    MainFixture f;
    auto *label = f.get<TCommandLabel>(u"lbSearch"_s);
    // The label is navy at rest, red while the pointer is over it, and navy again on leave. The
    // enter and leave events are sent directly, so no real pointer is needed.
    QCOMPARE(label->currentColour(), QColor(0x00, 0x00, 0x80));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(label, &enter);
    QCOMPARE(label->currentColour(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QCOMPARE(label->currentColour(), QColor(0x00, 0x00, 0x80));
    // A disabled command takes no click.
    auto *entry = f.get<TCommandLabel>(u"lbEntry"_s);
    // lbEntry is off before a search, so the spy must record no clicked signal from the simulated
    // click.
    QSignalSpy clicks(entry, &TCommandLabel::clicked);
    QTest::mouseClick(entry, Qt::LeftButton);
    QCOMPARE(clicks.size(), 0);
}

void tst_MainWindow::panelsComeToFront()
{
    MainFixture f;
    auto *search = f.get<QWidget>(u"Grp_Search"_s);
    auto *login = f.get<QWidget>(u"grp_UserLogin"_s);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    QVERIFY(search->isVisible());
    // Clicking the search command shows Grp_Search and sets MainMode to 2.
    QCOMPARE(f.window.MainMode, short(2));
    // The point 300,120 in the parent's coordinates must hit the panel or one of its children.
    // This proves the panel is raised above its siblings there.
    QCOMPARE(search->parentWidget()->childAt(300, 120) == search
            || search->isAncestorOf(search->parentWidget()->childAt(300, 120)),
        true);
    // The login panel opened next must be in front at the same point, even with the search panel
    // still shown.
    QTest::mouseClick(f.get<QLabel>(u"lbGetInfo"_s), Qt::LeftButton);
    QVERIFY(login->isVisible());
    QWidget *front = login->parentWidget()->childAt(300, 120);
    QVERIFY(front == login || login->isAncestorOf(front));
    // Each cancel button hides only its own panel, so both are pressed here.
    QTest::mouseClick(f.get<QPushButton>(u"btn_LoginCancel"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QPushButton>(u"Btn_Cancel"_s), Qt::LeftButton);
    QVERIFY(!search->isVisible());
    QVERIFY(!login->isVisible());
    // The search panel keeps what was typed.
    f.get<QLineEdit>(u"Edt_NationalCode"_s)->setText(kCode);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    QCOMPARE(f.get<QLineEdit>(u"Edt_NationalCode"_s)->text(), kCode);
}

void tst_MainWindow::helpBoxes()
{
    MainFixture f;
    auto *asli = f.get<QWidget>(u"Grp_helpAsli"_s);
    auto *eslahi = f.get<QWidget>(u"Grp_helpEslahi"_s);
    auto *repair = f.get<QWidget>(u"Grp_HelpRepair"_s);
    auto *codeAtba = f.get<QWidget>(u"grp_hlpCodeAtba"_s);
    auto *reg = f.get<QWidget>(u"grp_HlpRegister"_s);

    // The help labels carry their texts from the start, before any box is shown. The corrective
    // text is checked only by its beginning.
    QCOMPARE(f.get<QLabel>(u"lbl_helpAsli"_s)->text(), t(MainTexts::kHelpReplacementText));
    QVERIFY(f.get<QLabel>(u"lbl_helpEslahi"_s)->text().startsWith(t(MainTexts::kHelpCorrectiveStart)));
    QCOMPARE(f.get<QLabel>(u"Grp_helpAsli_Title"_s)->text(), t(MainTexts::kHelpReplacementTitle));
    QCOMPARE(f.get<QLabel>(u"lbl_hlpCodeAtba"_s)->text(), t(MainTexts::kHelpForeignCode));
    QCOMPARE(f.get<QLabel>(u"lbl_HlpRegister"_s)->text(), t(MainTexts::kHelpRegister));

    // Pictures beside the derivation commands; hidden by a click on the command group or the box.
    QTest::mouseClick(f.get<QLabel>(u"img_Asli"_s), Qt::LeftButton);
    QVERIFY(asli->isVisible());
    // A click at 5,5 inside grpCommands, away from the pictures, hides the open box. The next
    // steps show that a click on lb_inform, or on the box's own label, hides it too.
    QTest::mouseClick(f.get<QWidget>(u"grpCommands"_s), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!asli->isVisible());
    QTest::mouseClick(f.get<QLabel>(u"img_eslahi"_s), Qt::LeftButton);
    QVERIFY(eslahi->isVisible());
    QTest::mouseClick(f.get<QLabel>(u"lb_inform"_s), Qt::LeftButton);
    QVERIFY(!eslahi->isVisible());
    QTest::mouseClick(f.get<QLabel>(u"img_Asli"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QLabel>(u"lbl_helpAsli"_s), Qt::LeftButton);
    QVERIFY(!asli->isVisible());

    // The boxes of the new-declaration panel.
    QTest::mouseClick(f.get<QLabel>(u"lbNewAssertion"_s), Qt::LeftButton);
    auto *panel = f.get<QWidget>(u"Grp_NewTaxreturn"_s);
    QVERIFY(panel->isVisible());
    // The repair and register boxes belong to the new-declaration panel and are opened by its tool
    // buttons.
    QTest::mouseClick(f.get<QToolButton>(u"BTN_Repair"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QToolButton>(u"btn_helpRegister"_s), Qt::LeftButton);
    QVERIFY(repair->isVisible());
    QVERIFY(reg->isVisible());
    // A click near the panel's bottom-right corner lands on the panel itself and hides both boxes
    // at once.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 5, panel->height() - 5));
    QVERIFY(!repair->isVisible());
    QVERIFY(!reg->isVisible());
    QTest::mouseClick(f.get<QToolButton>(u"BTN_Repair"_s), Qt::LeftButton);
    // A click inside the repair box, at 3,3, also hides it.
    QTest::mouseClick(repair, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!repair->isVisible());

    // The comprehensive-code help appears with a foreign nationality and goes when a search starts.
    f.get<QComboBox>(u"cmb_TaxpeyarNationality"_s)->setCurrentIndex(1);
    auto *btnHelp = f.get<QToolButton>(u"btn_help"_s);
    QVERIFY(btnHelp->isVisible());
    QTest::mouseClick(btnHelp, Qt::LeftButton);
    QVERIFY(codeAtba->isVisible());
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QPushButton>(u"btn_infoTaxreturn"_s), Qt::LeftButton);
    QVERIFY(!codeAtba->isVisible());
}

void tst_MainWindow::nationalityChangesCaption()
{
    MainFixture f;
    auto *combo = f.get<QComboBox>(u"cmb_TaxpeyarNationality"_s);
    auto *caption = f.get<QLabel>(u"lbl_TaxPayerNationality"_s);
    // Indexes 1 and 0 switch the code caption between the foreign and national texts.
    combo->setCurrentIndex(1);
    QCOMPARE(caption->text(), t(MainTexts::kForeignCodeLabel));
    combo->setCurrentIndex(0);
    QCOMPARE(caption->text(), t(MainTexts::kNationalCodeLabel));
    // Back on index 0, the help button is hidden again.
    QVERIFY(f.get<QToolButton>(u"btn_help"_s)->isHidden());
}

void tst_MainWindow::nationalCodeExit_data()
{
    // Each row gives a nationality index, the code typed, and the single message expected when the
    // field is left, or an empty message when none is expected. Index -1 leaves the combo with no
    // choice.
    QTest::addColumn<int>("nationality");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("valid national code") << 0 << kCode << QString();
    // This code differs from kCode only in its last digit, so it exercises the check-digit test.
    QTest::newRow("wrong check digit") << 0 << u"0012345678"_s << t(MainTexts::kInvalidNationalCode);
    // Ten equal digits are refused as a national code.
    QTest::newRow("one digit repeated") << 0 << u"1111111111"_s << t(MainTexts::kInvalidNationalCode);
    // An empty field is let through on exit without a message.
    QTest::newRow("empty") << 0 << QString() << QString();
    QTest::newRow("valid foreign code") << 1 << u"1234567897"_s << QString();
    QTest::newRow("wrong foreign check digit") << 1 << u"1234567890"_s << t(MainTexts::kInvalidForeignCode);
    // With no nationality chosen, even a valid code brings the choose-nationality message.
    QTest::newRow("no nationality") << -1 << kCode << t(MainTexts::kChooseNationality);
}

void tst_MainWindow::nationalCodeExit()
{
    QFETCH(int, nationality);
    QFETCH(QString, code);
    QFETCH(QString, message);
    MainFixture f;
    // The window must be active for setFocus and the key events to move real focus.
    QApplication::setActiveWindow(&f.window);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    f.get<QComboBox>(u"cmb_TaxpeyarNationality"_s)->setCurrentIndex(nationality);
    auto *edit = f.get<QLineEdit>(u"Edt_NationalCode"_s);
    edit->setFocus();
    edit->setText(code);
    QTest::keyClick(edit, Qt::Key_Return); // Enter moves on, which leaves the field
    // The prompter records each message instead of showing it, so texts() lists what the user
    // would have seen.
    QCOMPARE(f.prompter.texts(), message.isEmpty() ? QStringList() : QStringList {message});
    if (!message.isEmpty())
        QCOMPARE(f.prompter.messages[0].title, t(MainTexts::kAttention));
    // On a refused code, focus returns to the field; on an accepted one, Enter moves it away. The
    // no-nationality row is not checked for focus.
    if (nationality >= 0)
        QCOMPARE(QApplication::focusWidget() == edit, !message.isEmpty());
}

void tst_MainWindow::postalCodeTyping()
{
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    auto *first = f.get<QLineEdit>(u"Edt_codePosti1"_s);
    auto *second = f.get<QLineEdit>(u"Edt_codePosti2"_s);
    auto *national = f.get<QLineEdit>(u"Edt_NationalCode"_s);
    national->setFocus();
    // The letter a is dropped, leaving the ten digits of kCode.
    QTest::keyClicks(national, u"00a12345679"_s);
    QCOMPARE(national->text(), kCode); // digits only
    first->setFocus();
    // 0 and 2 never pass in the first half; after five characters the second half takes over.
    QTest::keyClicks(first, u"1023"_s);
    // From 1023, only 1 and 3 are kept.
    QCOMPARE(first->text(), u"13"_s);
    // Three more digits bring the half to five, 13456, and focus jumps to the second half.
    QTest::keyClicks(first, u"456"_s);
    QCOMPARE(first->text(), u"13456"_s);
    QCOMPARE(QApplication::focusWidget(), second);
    // The second half cannot start with 0; when full, the next key goes to the search button.
    QTest::keyClicks(second, u"067890"_s);
    // From 067890 the leading 0 is dropped, leaving the five digits 67890.
    QCOMPARE(second->text(), u"67890"_s);
    QTest::keyClick(second, Qt::Key_1);
    QCOMPARE(second->text(), u"67890"_s);
    QCOMPARE(QApplication::focusWidget(), f.get<QWidget>(u"btn_infoTaxreturn"_s));
    // Refused keys are dropped silently; no message is raised along the way.
    QVERIFY(f.prompter.messages.isEmpty());
}

void tst_MainWindow::postalCodeEditingKeys_data()
{
    // Each row gives an editing key and what the full second half 67890 holds after it. The cursor
    // is at the end for Backspace and Home and at the start for Delete.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("left");
    // Backspace at position 5 removes the last digit, 0.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << u"6789"_s;
    // Delete at position 0 removes the first digit, 6.
    QTest::newRow("delete") << int(Qt::Key_Delete) << u"7890"_s;
    // Home only moves the cursor, so the text stays whole.
    QTest::newRow("home") << int(Qt::Key_Home) << u"67890"_s;
}

void tst_MainWindow::postalCodeEditingKeys()
{
    QFETCH(int, key);
    QFETCH(QString, left);
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    auto *first = f.get<QLineEdit>(u"Edt_codePosti1"_s);
    auto *second = f.get<QLineEdit>(u"Edt_codePosti2"_s);
    first->setText(u"13456"_s);
    second->setText(u"67890"_s);
    second->setFocus();
    // A full half is still corrected by keyboard: editing keys stay in it.
    second->setCursorPosition(key == Qt::Key_Delete ? 0 : 5);
    QTest::keyClick(second, Qt::Key(key));
    // Focus must stay in the second half. Without this, a full half would pass keys on to the
    // search button, as postalCodeTyping shows.
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(second->text(), left);
    QVERIFY(f.prompter.messages.isEmpty());
}

void tst_MainWindow::postalCodeTypedBesideCaption()
{
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    auto *first = f.get<QLineEdit>(u"Edt_codePosti1"_s);
    auto *second = f.get<QLineEdit>(u"Edt_codePosti2"_s);
    // The half beside the caption is the second; a whole code typed there fills both.
    second->setFocus(Qt::MouseFocusReason);
    // Each key goes where the focus is, as the keyboard sends it.
    for (const QChar c : u"1345667890"_s)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    // The ten digits split at five: 13456 ends in the first half and 67890 in the second. So focus
    // has to move between the halves as the keys arrive, even though typing began in the second.
    QCOMPARE(first->text(), u"13456"_s);
    QCOMPARE(second->text(), u"67890"_s);
    // Any message text is joined into the failure output, so a refused digit shows which rule
    // fired.
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(u'|')));
}

void tst_MainWindow::searchHeadingAfterNewDeclaration()
{
    MainFixture f;
    // The new-declaration panel is opened first; the search command must then replace its heading
    // with the search heading in LbInfo.
    QTest::mouseClick(f.get<QLabel>(u"lbNewAssertion"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    QCOMPARE(f.get<QLabel>(u"LbInfo"_s)->text(), t(MainTexts::kSearchHeading));
}

void tst_MainWindow::postalCodeExit()
{
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    auto *first = f.get<QLineEdit>(u"Edt_codePosti1"_s);
    auto *second = f.get<QLineEdit>(u"Edt_codePosti2"_s);
    first->setFocus();
    // Three digits are too few for the first half.
    first->setText(u"134"_s);
    // Leaving the half by Tab raises one message and empties the half.
    second->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.prompter.messages.size(), 1); // fewer than five digits
    QVERIFY(first->text().isEmpty());
    // The recorded messages are cleared so the second check counts only its own.
    f.prompter.messages.clear();
    first->setText(u"13456"_s);
    second->setText(u"07890"_s);
    second->setFocus();
    // Moving focus by Tab from the second half to the search button runs the exit check on 07890.
    f.get<QWidget>(u"btn_infoTaxreturn"_s)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.prompter.messages.size(), 1); // the sixth digit cannot be 0
}

void tst_MainWindow::searchMessages_data()
{
    // Each row gives the code, the ten-character postal text, the one message expected, and the
    // widget that must hold focus afterwards. The focus is empty when the search panel closes
    // instead.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("postal");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A code of two spaces counts as no code.
    QTest::newRow("no code") << u"  "_s << kPostal << t(MainTexts::kEnterNationalCode) << u"Edt_NationalCode"_s;
    // Five spaces then 67890: a blank first half.
    QTest::newRow("no first half") << kCode << u"     67890"_s << t(MainTexts::kEnterPostalCode) << u"Edt_codePosti1"_s;
    // Only five digits, so the second half is missing, yet focus still returns to the first half.
    QTest::newRow("no second half") << kCode << u"12345"_s << t(MainTexts::kEnterPostalCode) << u"Edt_codePosti1"_s;
    // Both fields are valid, but no folder exists for the code. The panel closes and the
    // nothing-found message shows.
    QTest::newRow("no folder") << kCode << kPostal << t(MainTexts::kNothingFound) << QString();
}

void tst_MainWindow::searchMessages()
{
    QFETCH(QString, code);
    QFETCH(QString, postal);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    f.search(code, postal);
    QCOMPARE(f.prompter.texts(), QStringList {message});
    QCOMPARE(f.prompter.messages[0].title, t(MainTexts::kAttention));
    // When the input is refused, the panel stays open with focus on the field to correct.
    if (!focus.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), f.get<QWidget>(focus));
        QVERIFY(f.get<QWidget>(u"Grp_Search"_s)->isVisible());
    } else {
        QVERIFY(!f.get<QWidget>(u"Grp_Search"_s)->isVisible());
    }
}

void tst_MainWindow::searchRefusesNonDigitCode()
{
    MainFixture f;
    // A code that could name a folder outside the data folder is never used as one.
    QVERIFY(writeDeclaration(f.env.exeDir() + u"TSTFILES/x/"_s, {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    // ../x is refused as an invalid national code, so the declaration written under TSTFILES/x
    // never reaches the grid or listBox1.
    f.search(u"../x"_s, kPostal);
    QCOMPARE(f.prompter.texts(), QStringList {t(MainTexts::kInvalidNationalCode)});
    QCOMPARE(f.grid()->rowCount(), 1);
    QVERIFY(f.window.listBox1().isEmpty());
    // Persian digits are the same code.
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    f.prompter.messages.clear();
    // The same ten digits written in Persian digits must find the declaration in kCode's folder,
    // giving the title row plus one.
    f.search(u"۰۰۱۲۳۴۵۶۷۹"_s, kPostal);
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(u'|')));
    QCOMPARE(f.grid()->rowCount(), 2);
}

void tst_MainWindow::onlyCompanionFiles()
{
    MainFixture f;
    QDir().mkpath(f.folder());
    // MK1 and TM1 are the kind of owner and temp companions that editWritesBack shows beside a
    // declaration. Without 1.TST itself, the search reports nothing found.
    QVERIFY(writeRawFile(f.folder() + u"MK1.TST"_s, "x"));
    QVERIFY(writeRawFile(f.folder() + u"TM1.TST"_s, "x"));
    f.search(kCode, kPostal);
    QCOMPARE(f.prompter.texts(), QStringList {t(MainTexts::kNothingFound)});
    QCOMPARE(f.grid()->rowCount(), 1);
    for (const QString &c : kRowCommands)
        QVERIFY(!f.enabled(c));
}

void tst_MainWindow::noneMatchingPostalCode()
{
    MainFixture f;
    // Both declarations belong to kCode but carry other postal codes.
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, u"2222222222"_s), {}}));
    QVERIFY(writeDeclaration(f.folder(), {u"2.TST"_s, taxpayerFields(kCode, u"3333333333"_s), {}}));
    f.search(kCode, kPostal);
    // The taxpayer has declarations, so an empty list is explained.
    QCOMPARE(f.prompter.texts(), QStringList {t(MainTexts::kNothingOnPostalCode)});
    QCOMPARE(f.grid()->rowCount(), 1);
    // SkipCount counts the declarations passed over for their postal code: two here.
    QCOMPARE(f.window.SkipCount, short(2));
    for (const QString &c : kRowCommands)
        QVERIFY2(!f.enabled(c), qPrintable(c));
}

void tst_MainWindow::middleDeclarationOnOtherPostalCode()
{
    MainFixture f;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    QVERIFY(writeDeclaration(f.folder(), {u"2.TST"_s, taxpayerFields(kCode, u"3333333333"_s), {}}));
    // 1.TST and 3.TST match; 2.TST, between them, is on another postal code.
    QVERIFY(writeDeclaration(f.folder(), {u"3.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    f.search(kCode, kPostal);
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.grid()->rowCount(), 3);
    // Row numbers run on without a gap, 1 then 2, although the skipped file lay between them.
    QCOMPARE(f.cell(1, 0), u"1"_s);
    QCOMPARE(f.cell(2, 0), u"2"_s);
    QCOMPARE(f.window.SkipCount, short(1));
    // listBoxOk holds the full paths of the listed files in grid order and listFileNameOk their
    // bare names. listBox1 holds all three files found, including the skipped one.
    QCOMPARE(f.window.listBoxOk(), (QStringList {f.folder() + u"1.TST"_s, f.folder() + u"3.TST"_s}));
    QCOMPARE(f.window.listFileNameOk(), (QStringList {u"1.TST"_s, u"3.TST"_s}));
    QCOMPARE(f.window.listBox1().size(), 3);
    // After a search, the first declaration row is made current.
    QCOMPARE(f.grid()->currentRow(), 1);
    QVERIFY(f.textsFitGrid());
    // The window keeps the postal code the search used.
    QCOMPARE(f.window.searchPostalCode(), kPostal);
    for (const QString &c : kRowCommands)
        QVERIFY2(f.enabled(c), qPrintable(c));
    // The current row is unsent, so lb_repair stays off, as selectingRows also shows.
    QVERIFY(!f.enabled(u"lb_repair"_s));
    // A successful search closes the search panel and shows the grid.
    QVERIFY(!f.get<QWidget>(u"Grp_Search"_s)->isVisible());
    QVERIFY(f.grid()->isVisible());
}

void tst_MainWindow::ownerRowsOfAnotherSending()
{
    MainFixture f;
    // In 1.TST the value given to taxpayerFields, 111, differs from the sample's own value, 222.
    // In 2.TST both are 333.
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal, u"111"_s), u"222"_s}));
    QVERIFY(writeDeclaration(f.folder(), {u"2.TST"_s, taxpayerFields(kCode, kPostal, u"333"_s), u"333"_s}));
    f.search(kCode, kPostal);
    // Only one declaration row is listed, and it is 2.TST's: its trace column shows 333 and its
    // status is sent.
    QCOMPARE(f.grid()->rowCount(), 2);
    QCOMPARE(f.cell(1, 5), u"333"_s);
    QCOMPARE(f.cell(1, 4), t(ListingTexts::kStatusSent));
}

void tst_MainWindow::kindColumn_data()
{
    // PrintType values 1, 2 and 3 map to the original, replacement and corrective kinds. The
    // values 0 and 4, and a null value, give an empty kind cell.
    QTest::addColumn<QVariant>("printType");
    QTest::addColumn<QString>("kind");
    QTest::newRow("0") << QVariant(0) << QString();
    QTest::newRow("original") << QVariant(1) << t(ListingTexts::kKindOriginal);
    QTest::newRow("replacement") << QVariant(2) << t(ListingTexts::kKindReplacement);
    QTest::newRow("corrective") << QVariant(3) << t(ListingTexts::kKindCorrective);
    QTest::newRow("4") << QVariant(4) << QString();
    QTest::newRow("null") << QVariant() << QString();
}

void tst_MainWindow::kindColumn()
{
    QFETCH(QVariant, printType);
    QFETCH(QString, kind);
    MainFixture f;
    auto fields = taxpayerFields(kCode, kPostal);
    // Overwrites the PrintType set by the fields helper, for this one declaration only.
    fields[u"PrintType"_s] = printType;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, fields, {}}));
    f.search(kCode, kPostal);
    QCOMPARE(f.grid()->rowCount(), 2);
    // Column 6 is the kind column.
    QCOMPARE(f.cell(1, 6), kind);
}

void tst_MainWindow::codeColumn_data()
{
    // Each row sets NationalCode, the first name and ToDate, and gives the code, name and year
    // cells expected.
    QTest::addColumn<QVariant>("nationalCode");
    QTest::addColumn<QVariant>("firstName");
    QTest::addColumn<QVariant>("toDate");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("year");
    QTest::newRow("iranian") << QVariant(kCode) << QVariant(u"مريم"_s) << QVariant(u"1397/12/29"_s) << kCode
                             << u"مريم کاظمي"_s << u"1397/12/29"_s;
    // With an empty national code, the code cell falls back to OtherNationalityCode, which
    // codeColumn sets to 9876543210987. An empty ToDate leaves the year cell empty.
    QTest::newRow("empty national code") << QVariant(QString()) << QVariant(u"مريم"_s) << QVariant(QString())
                                         << u"9876543210987"_s << u"مريم کاظمي"_s << QString();
    // A null first name empties the whole name cell, not just its first part, and a null national
    // code takes the same fallback as an empty one.
    QTest::newRow("null national code, null name")
        << QVariant() << QVariant() << QVariant() << u"9876543210987"_s << QString() << QString();
}

void tst_MainWindow::codeColumn()
{
    QFETCH(QVariant, nationalCode);
    QFETCH(QVariant, firstName);
    QFETCH(QVariant, toDate);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, year);
    MainFixture f;
    auto fields = taxpayerFields(kCode, kPostal);
    fields[u"NationalCode"_s] = nationalCode;
    // Set for every row, so the fallback is visible whenever NationalCode is empty or null.
    fields[u"OtherNationalityCode"_s] = u"9876543210987"_s;
    fields[u"TaxPayerFirstName"_s] = firstName;
    fields[u"ToDate"_s] = toDate;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, fields, {}}));
    f.search(kCode, kPostal);
    QCOMPARE(f.cell(1, 2), code);
    QCOMPARE(f.cell(1, 1), name);
    QCOMPARE(f.cell(1, 7), year);
    // No sent value was given to the sample, so every row is listed as not sent.
    QCOMPARE(f.cell(1, 4), t(ListingTexts::kStatusNotSent));
}

void tst_MainWindow::secondScanStartsEmpty()
{
    MainFixture f;
    const QString other = u"0084575948"_s;
    // 1.TST is sent with value 7, so its row fills the trace and status cells for kCode's
    // taxpayer.
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal, u"7"_s), u"7"_s}));
    QVERIFY(writeDeclaration(f.folder(), {u"2.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    auto fields = taxpayerFields(other, kPostal);
    // The other taxpayer's declaration leaves the name, kind and directorate fields null, so their
    // cells get nothing written.
    fields[u"TaxPayerFirstName"_s] = QVariant();
    fields[u"PrintType"_s] = QVariant();
    fields[u"EdareKolCode"_s] = QVariant();
    QVERIFY(writeDeclaration(f.folder(other), {u"9.TST"_s, fields, {}}));
    f.search(kCode, kPostal);
    QCOMPARE(f.grid()->rowCount(), 3);
    // The second search must rebuild the grid from the title row; otherwise stale cells of the
    // first listing would show through below.
    f.search(other, kPostal);
    QCOMPARE(f.grid()->rowCount(), 2);
    QCOMPARE(f.window.listBox1(), QStringList {f.folder(other) + u"9.TST"_s});
    QCOMPARE(f.window.listBoxOk(), QStringList {f.folder(other) + u"9.TST"_s});
    // Cells this declaration leaves untouched show nothing of the taxpayer listed before.
    QCOMPARE(f.cell(1, 1), QString());
    QCOMPARE(f.cell(1, 3), QString());
    QCOMPARE(f.cell(1, 5), QString());
    QCOMPARE(f.cell(1, 6), QString());
    QCOMPARE(f.cell(1, 2), other);
    // A third search finding nothing leaves no row and no command on.
    f.search(u"0000000001"_s, kPostal);
    QCOMPARE(f.grid()->rowCount(), 1);
    QVERIFY(f.window.listBoxOk().isEmpty());
    for (const QString &c : kRowCommands)
        QVERIFY2(!f.enabled(c), qPrintable(c));
}

void tst_MainWindow::damagedDeclarationNamed()
{
    MainFixture f;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    // 2.TST cannot be read. The search still lists 1.TST and names the damaged file in one error
    // message.
    QVERIFY(writeRawFile(f.folder() + u"2.TST"_s, "garbage"));
    f.search(kCode, kPostal);
    QCOMPARE(f.grid()->rowCount(), 2);
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(f.prompter.lastText().contains(u"2.TST"_s));
    QCOMPARE(f.prompter.messages[0].kind, mtError);
}

void tst_MainWindow::editOffersLastReadableVersion_data()
{
    // Each row answers the restore question with Yes or No.
    QTest::addColumn<int>("answer");
    QTest::newRow("restored") << int(mrYes);
    QTest::newRow("declined") << int(mrNo);
}

void tst_MainWindow::editOffersLastReadableVersion()
{
    QFETCH(int, answer);
    MainFixture f;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    const QString header = f.folder() + u"1.TST"_s;
    // A later save keeps the first one in the history; then the declaration is damaged.
    QVERIFY(DeclarationSamples::saveWithFirstName(header, u"بعدي"_s));
    // The search runs while the file is still readable, so its row exists before the damage is
    // written.
    f.search(kCode, kPostal);
    QVERIFY(writeRawFile(header, "garbage"));

    QString openedName;
    int opened = 0;
    // The opener stands in for the entry form. It counts calls and reads the first name loaded
    // into qEstate at the moment the form would open.
    setEntryFormOpener([&](QWidget *, const DeclarationPaths &) {
        ++opened;
        openedName = TdmTaxreturn::instance().qEstate.asString(u"TaxPayerFirstName");
        return EntryHandBack {};
    });
    // The scripted prompter answers the first question with this row's answer.
    f.prompter.answers = {answer};
    QTest::mouseClick(f.get<QLabel>(u"lbEntry"_s), Qt::LeftButton);
    setEntryFormOpener({});

    QVERIFY(!f.prompter.messages.isEmpty());
    // The first message asks, with Yes and No buttons, whether to use the last readable version.
    QCOMPARE(f.prompter.messages.first().buttons, mbYes | mbNo);
    QVERIFY(f.prompter.messages.first().text.contains(u"آخرين نسخه خواناي"_s));
    QCOMPARE(opened, answer == mrYes ? 1 : 0);
    if (answer == mrYes) {
        // Yes restores the earlier save, so the form sees the first name from taxpayerFields and
        // not the later one.
        QCOMPARE(openedName, u"مريم"_s);
        // The damaged files went into the history, as every replaced set does.
        QCOMPARE(DeclarationHistory(header).entries().size(), 2);
    } else {
        QFile file(header);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // No leaves the damaged file exactly as written and opens nothing.
        QCOMPARE(file.readAll(), QByteArray("garbage"));
    }
}

void tst_MainWindow::searchRefreshesVersionMarker_data()
{
    QTest::addColumn<bool>("found");
    QTest::newRow("declarations found") << true;
    QTest::newRow("nothing found") << false;
}

void tst_MainWindow::searchRefreshesVersionMarker()
{
    QFETCH(bool, found);
    MainFixture f;
    // The data folder is created before the search, so Version.TST can be written into it whether
    // or not declarations are found.
    f.env.makeDataDir();
    if (found)
        QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    f.search(kCode, kPostal);
    // A separate data module reads the marker file, leaving the shared instance as the search left
    // it.
    TdmTaxreturn dm;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(f.env.dataDir() + u"Version.TST"_s, dm.qVersion));
    QCOMPARE(dm.qVersion.recordCount(), 1);
    // The marker holds one record with version 10001, and the shared qVersion dataset is closed
    // again after the search.
    QCOMPARE(dm.qVersion.asString(u"VersionNo"), u"10001"_s);
    QVERIFY(!TdmTaxreturn::instance().qVersion.active());
}

void tst_MainWindow::selectingRows_data()
{
    // Each row gives the SignFlag of the sent declaration and the notice shown in lb_inform when
    // it is selected. Any flag other than 1, including an empty one, counts as unsigned.
    QTest::addColumn<QString>("signFlag");
    QTest::addColumn<QString>("notice");
    QTest::newRow("signed") << u"1"_s << t(MainTexts::kInformSentSigned);
    QTest::newRow("unsigned") << u"2"_s << t(MainTexts::kInformSentUnsigned);
    QTest::newRow("no flag") << QString() << t(MainTexts::kInformSentUnsigned);
}

void tst_MainWindow::selectingRows()
{
    QFETCH(QString, signFlag);
    QFETCH(QString, notice);
    MainFixture f;
    // 2.TST is sent, with the same value in its fields and in the sample; 1.TST is not sent.
    auto sent = taxpayerFields(kCode, kPostal, u"123456789012"_s);
    sent[u"SignFlag"_s] = signFlag;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    QVERIFY(writeDeclaration(f.folder(), {u"2.TST"_s, sent, u"123456789012"_s}));
    f.search(kCode, kPostal);
    QCOMPARE(f.grid()->rowCount(), 3);

    // Row 2 is the sent one, so both send commands go off and the replacement and corrective
    // commands come on.
    f.clickRow(2);
    QCOMPARE(f.window.currentDeclaration().estateFile, f.folder() + u"2.TST"_s);
    QVERIFY(!f.enabled(u"lbTranferUnSign"_s));
    QVERIFY(!f.enabled(u"lbTranferSign"_s));
    QVERIFY(f.enabled(u"lb_repair"_s));
    QVERIFY(f.enabled(u"lb_Eslahi"_s));
    QCOMPARE(f.get<QLabel>(u"lb_inform"_s)->text(), notice);

    // Row 1 is unsent, so the commands swap back and the unsent notice shows.
    f.clickRow(1);
    QCOMPARE(f.window.currentDeclaration().estateFile, f.folder() + u"1.TST"_s);
    QVERIFY(f.enabled(u"lbTranferUnSign"_s));
    QVERIFY(f.enabled(u"lbTranferSign"_s));
    QVERIFY(!f.enabled(u"lb_repair"_s));
    QVERIFY(!f.enabled(u"lb_Eslahi"_s));
    QCOMPARE(f.get<QLabel>(u"lb_inform"_s)->text(), t(MainTexts::kInformUnsent));

    // Moving with the keys selects as a click does.
    f.grid()->setFocus();
    // Down from row 1 reaches row 2 and must apply the same state as clicking it.
    QTest::keyClick(f.grid(), Qt::Key_Down);
    QCOMPARE(f.window.currentDeclaration().estateFile, f.folder() + u"2.TST"_s);
    QVERIFY(f.enabled(u"lb_repair"_s));
}

void tst_MainWindow::titleRowSelectsNothing()
{
    MainFixture f;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    f.search(kCode, kPostal);
    // The current declaration and the notice set by the search are kept, to compare after the
    // title-row click.
    const DeclarationPaths before = f.window.currentDeclaration();
    const QString inform = f.get<QLabel>(u"lb_inform"_s)->text();
    // Row 0 is the title row; clicking it must change neither the current declaration nor the
    // notice.
    f.clickRow(0);
    QCOMPARE(f.window.currentDeclaration(), before);
    QCOMPARE(f.get<QLabel>(u"lb_inform"_s)->text(), inform);
    // Editing with the title row selected opens nothing.
    int opened = 0;
    setEntryFormOpener([&](QWidget *, const DeclarationPaths &) {
        ++opened;
        return EntryHandBack {};
    });
    QTest::mouseClick(f.get<QLabel>(u"lbEntry"_s), Qt::LeftButton);
    setEntryFormOpener({});
    QCOMPARE(opened, 0);
    // lbEntry still sets MainMode to 3, even though nothing was opened.
    QCOMPARE(f.window.MainMode, short(3));
}

void tst_MainWindow::editWritesBack()
{
    MainFixture f;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    QVERIFY(writeDeclaration(f.folder(), {u"2.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    // A rows file written in another case is still the one opened.
    QVERIFY(QFile::rename(f.folder() + u"MK2.TST"_s, f.folder() + u"mk2.tst"_s));
    f.search(kCode, kPostal);
    f.clickRow(2);
    // The directorate text is kept, to show that the form's hand-back leaves it untouched.
    const QString directorate = f.cell(2, 3);

    bool ownerOpen = false;
    DeclarationPaths opened;
    // The opener checks that it is called with the main window as owner and with qOwnerInfo and
    // qEstate open. It then hands back a new name, an empty middle value and the corrective kind.
    setEntryFormOpener([&](QWidget *owner, const DeclarationPaths &paths) {
        ownerOpen = owner == &f.window && TdmTaxreturn::instance().qOwnerInfo.active()
            && TdmTaxreturn::instance().qEstate.active();
        opened = paths;
        return EntryHandBack {u"زهرا کاظمي"_s, {}, t(ListingTexts::kKindCorrective)};
    });
    QTest::mouseClick(f.get<QLabel>(u"lbEntry"_s), Qt::LeftButton);
    setEntryFormOpener({});

    QVERIFY(ownerOpen);
    // SelectedGridRow records the edited row, 2, and MainMode is 3 after editing.
    QCOMPARE(f.window.SelectedGridRow, short(2));
    QCOMPARE(f.window.MainMode, short(3));
    QCOMPARE(opened.estateFile, f.folder() + u"2.TST"_s);
    // The owner path is the file as it is named on disk, mk2.tst, while the temp path keeps the TM
    // prefix in capitals.
    QCOMPARE(opened.ownerFile, f.folder() + u"mk2.tst"_s);
    QCOMPARE(opened.tempFile, f.folder() + u"TM2.TST"_s);
    QCOMPARE(f.window.currentDeclaration(), opened);
    QCOMPARE(f.cell(2, 1), u"زهرا کاظمي"_s);
    QCOMPARE(f.cell(2, 6), t(ListingTexts::kKindCorrective));
    QCOMPARE(f.cell(2, 3), directorate); // a text the form did not hand back stays
    // Row 1 keeps its own name; only the edited row takes the hand-back.
    QCOMPARE(f.cell(1, 1), u"مريم کاظمي"_s);
    // qOwnerInfo is closed again once the form returns.
    QVERIFY(!TdmTaxreturn::instance().qOwnerInfo.active());
}

void tst_MainWindow::editRefusesUnknownNationality()
{
    MainFixture f;
    auto fields = taxpayerFields(kCode, kPostal);
    // The nationality value 2 is neither of the values 0 and 1 used elsewhere, and the entry
    // command must open no form for it.
    fields[u"TaxPayerNationality"_s] = 2;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, fields, {}}));
    f.search(kCode, kPostal);
    int opened = 0;
    setEntryFormOpener([&](QWidget *, const DeclarationPaths &) {
        ++opened;
        return EntryHandBack {};
    });
    QTest::mouseClick(f.get<QLabel>(u"lbEntry"_s), Qt::LeftButton);
    setEntryFormOpener({});
    QCOMPARE(opened, 0);
}

void tst_MainWindow::editThroughEntryForm()
{
    MainFixture f;
    const QString foreignCode = u"1234567897"_s;
    // The declaration has an empty national code, nationality 1 and a foreign code, and it lives
    // in the folder named by that foreign code.
    auto fields = taxpayerFields(QString(), kPostal);
    fields[u"TaxPayerNationality"_s] = 1;
    fields[u"OtherNationalityCode"_s] = foreignCode;
    QVERIFY(writeDeclaration(f.folder(foreignCode), {u"1.TST"_s, fields, {}}));
    f.get<QComboBox>(u"cmb_TaxpeyarNationality"_s)->setCurrentIndex(1);
    f.search(foreignCode, kPostal);
    QCOMPARE(f.grid()->rowCount(), 2);

    bool entryForm = false;
    // The real entry form is modal, so the click blocks. This zero-delay timer runs inside the
    // form's event loop, types a new first name and closes the form.
    QTimer::singleShot(0, [&] {
        QWidget *form = QApplication::activeModalWidget();
        // If no modal widget is up when the timer fires, entryForm stays false and the check below
        // fails.
        if (!form)
            return;
        entryForm = qobject_cast<TfrmEstate *>(form) != nullptr;
        if (auto *first = form->findChild<QLineEdit *>(u"Edt_TaxPayerFirstName"_s))
            first->setText(u"زهرا"_s);
        form->close();
    });
    QTest::mouseClick(f.get<QLabel>(u"lbEntry"_s), Qt::LeftButton);
    QVERIFY(entryForm);
    // The name cell shows the typed first name with the rest of the name unchanged, and the kind
    // cell shows original.
    QCOMPARE(f.cell(1, 1), u"زهرا کاظمي"_s);
    QCOMPARE(f.cell(1, 6), t(ListingTexts::kKindOriginal));
    QVERIFY(!TdmTaxreturn::instance().qOwnerInfo.active());
    QVERIFY(f.window.findChildren<QDialog *>().isEmpty()); // the form is freed when it closes
}

void tst_MainWindow::countdown()
{
    MainFixture f;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    f.search(kCode, kPostal);
    auto *timerLabel = f.get<QLabel>(u"lbTimer"_s);
    const QString suffix = t(MainTexts::kTimerSuffix);
    // Starts a 120-second wait. The countdown is then driven by calling the tick slot directly,
    // instead of waiting on Timer1.
    f.window.startResendCountdown(120);
    QVERIFY(timerLabel->isVisible());
    // The commands held off while the wait runs.
    const QStringList held {u"lbNewAssertion"_s, u"lbEntry"_s, u"lbTranferSign"_s, u"lbTranferUnSign"_s, u"lbPrint"_s};
    for (const QString &c : held)
        QVERIFY2(!f.enabled(c), qPrintable(c));

    // One tick takes 120 seconds to 119, shown as 1:59 followed by the suffix.
    f.window.Timer1Timer();
    QCOMPARE(timerLabel->text(), u"1:59"_s + suffix);
    // Ticks 2 to 60 bring the count to 60 seconds, shown as 1:00.
    for (int i = 2; i <= 60; ++i)
        f.window.Timer1Timer();
    QCOMPARE(timerLabel->text(), u"1:00"_s + suffix);
    f.window.Timer1Timer();
    QCOMPARE(timerLabel->text(), u"0:59"_s + suffix);
    // Ticks 62 to 120 reach zero. At 0:00 the label is still shown and the commands are still
    // held.
    for (int i = 62; i <= 120; ++i)
        f.window.Timer1Timer();
    QCOMPARE(timerLabel->text(), u"0:00"_s + suffix);
    QCOMPARE(f.window.ResendWaitSeconds, short(0));
    QVERIFY(timerLabel->isVisible());
    for (const QString &c : held)
        QVERIFY2(!f.enabled(c), qPrintable(c));

    f.window.Timer1Timer(); // the 121st tick
    // Only the tick after zero hides the label, resets its text, frees the commands and stops
    // Timer1.
    QVERIFY(!timerLabel->isVisible());
    QCOMPARE(timerLabel->text(), t(MainTexts::kTimerIdle));
    for (const QString &c : held)
        QVERIFY2(f.enabled(c), qPrintable(c));
    QVERIFY(!f.window.findChild<QTimer *>(u"Timer1"_s)->isActive());
}

void tst_MainWindow::closeRefusedWhileWaiting()
{
    MainFixture f;
    f.window.startResendCountdown(120);
    // close() returns false while the wait runs, and the window stays shown.
    QVERIFY(!f.window.close());
    QVERIFY(f.window.isVisible());
    // 121 ticks: 120 to reach zero and one more to end the wait.
    for (int i = 0; i < 121; ++i)
        f.window.Timer1Timer();
    // qEstate is opened so the test can see that closing the window closes it.
    TdmTaxreturn::instance().qEstate.open();
    QVERIFY(f.window.close());
    QVERIFY(!TdmTaxreturn::instance().qEstate.active());
}

void tst_MainWindow::closeDuringSend_data()
{
    QTest::addColumn<bool>("closeAllowed");
    QTest::newRow("allowed") << true;
    QTest::newRow("refused") << false;
}

void tst_MainWindow::closeDuringSend()
{
    QFETCH(bool, closeAllowed);
    MainFixture f;
    // While a send is in progress, the result of close() follows CloseAllowed.
    f.window.SendInProgress = true;
    f.window.CloseAllowed = closeAllowed;
    QCOMPARE(f.window.close(), closeAllowed);
}

void tst_MainWindow::helpWindow()
{
    MainFixture f;
    QString title;
    bool readOnly = true;
    int pages = 0;
    QSize size;
    // Starts high, so the first page's length always replaces it.
    int shortest = 1 << 20;
    // The help window is modal, so this timer closes it and then reads its title, size and text
    // pages through the pointer it still holds.
    QTimer::singleShot(0, [&] {
        QWidget *help = QApplication::activeModalWidget();
        if (!help)
            return;
        help->close();
        title = help->windowTitle();
        size = help->size();
        for (auto *memo : help->findChildren<QTextEdit *>()) {
            ++pages;
            readOnly = readOnly && memo->isReadOnly();
            shortest = std::min(shortest, int(memo->toPlainText().size()));
        }
    });
    QTest::mouseClick(f.get<QLabel>(u"lbHelp"_s), Qt::LeftButton);
    QCOMPARE(title, u" راهنما"_s);
    QCOMPARE(size, QSize(991, 700));
    // The window holds four read-only text pages, and each has more than 400 characters.
    QCOMPARE(pages, 4);
    QVERIFY(readOnly);
    QVERIFY(shortest > 400); // every page holds a real text
    QVERIFY(f.window.findChildren<QDialog *>().isEmpty()); // freed when closed
}

// Draws the window with a listed taxpayer; with KELVORA_SCREENSHOT_DIR set the pictures are kept
// there, to look at the layout (run under Xvfb with QT_QPA_PLATFORM=xcb for the real platform).
void tst_MainWindow::screenshot()
{
    MainFixture f;
    // A signed, sent declaration and a derived one with PrintType 2, stored as E2.TST, give the
    // listing two rows that differ.
    auto signedSent = taxpayerFields(kCode, kPostal, u"139712345678"_s);
    signedSent[u"SignFlag"_s] = u"1"_s;
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, signedSent, u"139712345678"_s}));
    auto derived = taxpayerFields(kCode, kPostal);
    derived[u"PrintType"_s] = 2;
    QVERIFY(writeDeclaration(f.folder(), {u"E2.TST"_s, derived, {}}));
    f.search(kCode, kPostal);
    f.clickRow(1);
    const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
    // Pending events are processed before each grab, so the last click is drawn. The picture is
    // saved only when the folder variable is set.
    auto save = [&](QWidget *w, const QString &name) {
        QCoreApplication::processEvents();
        const QPixmap pm = w->grab();
        QVERIFY(!pm.isNull());
        if (!dir.isEmpty())
            QVERIFY(pm.save(dir + u'/' + name));
    };
    save(&f.window, u"main-window.png"_s);
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    save(&f.window, u"main-window-search.png"_s);
    // The search panel is closed before the new-declaration panel opens, and btn_CancelReg closes
    // that panel before the corrective help is shown.
    QTest::mouseClick(f.get<QPushButton>(u"Btn_Cancel"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QLabel>(u"lbNewAssertion"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QToolButton>(u"BTN_Repair"_s), Qt::LeftButton);
    save(&f.window, u"main-window-new-help.png"_s);
    QTest::mouseClick(f.get<QPushButton>(u"btn_CancelReg"_s), Qt::LeftButton);
    QTest::mouseClick(f.get<QLabel>(u"img_eslahi"_s), Qt::LeftButton);
    save(&f.window, u"main-window-corrective-help.png"_s);
    // As in helpWindow, the help window is modal, so it is grabbed and closed from a zero-delay
    // timer.
    QTimer::singleShot(0, [&] {
        if (QWidget *help = QApplication::activeModalWidget()) {
            save(help, u"help-window.png"_s);
            help->close();
        }
    });
    QTest::mouseClick(f.get<QLabel>(u"lbHelp"_s), Qt::LeftButton);
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every test slot.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
