/*
 * Sets up the main window and the state behind its commands. The build steps run in order, and the
 * later ones, such as the help boxes and the wiring of the panels, use widgets that the earlier
 * ones create. FormShow resets the per-showing state each time the program shows the window.
 * startResendCountdown and Timer1Timer run the resend wait once a second. Closing is refused while
 * that wait is showing or while a send forbids it, and an accepted close also closes the start
 * window and qEstate.
 */
#include "app/ui/TfrmMain.h"

#include "app/DataFolder.h"
#include "app/ProgramVersion.h"
#include "app/ui/AppWindows.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/THelpBox.h"
#include "app/ui/TfrmLogin.h"
#include "app/ui/TfrmMainTexts.h"
#include "common/PersianKeyboard.h"
#include "common/Settings.h"
#include "common/ui/CaptionBuddies.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

TfrmMain::TfrmMain(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(QString::fromUtf16(MainTexts::kCaption));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(743, 659);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x01, 0x5b, 0x9e)); // TColor 10377985
    setPalette(pal);

    buildHeader();
    buildMiddleArea();
    buildCommands();
    buildBottom();
    buildHelpBoxes();
    connectNewDeclarationPanel();
    connectCheckNavigator();
    linkCaptionBuddies(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program asks for reset the state.
    if (!e->spontaneous())
        FormShow();
}

void TfrmMain::FormShow()
{
    SetBiDiKeyboard(1);
    SendInProgress = false;
    CloseAllowed = true;
    SkipCount = 0;
    // Read again from the settings on every showing, so a changed key takes effect the next time
    // the window is shown.
    PayloadKey = Settings::instance().text(SettingKey::PayloadKey);

    lbVersion->setText(QString::fromUtf16(MainTexts::kVersionPrefix) + programVersion());

    Pn_ControlFields->hide();
    Grp_HelpRepair->hide();
    Grp_helpEslahi->hide();
    Grp_helpAsli->hide();
    grp_UserLogin->hide();
    lb_repair->setEnabled(false);
    lb_Eslahi->setEnabled(false);

    ExeDir = DataFolder::exeDir();
    cmb_TaxpeyarNationality->setCurrentIndex(0);

    // Read before clearGrid(1) below, so it reflects the grid as the previous showing left it.
    const bool firstShow = StrGridShow->currentRow() == 1;
    setRowCommandsEnabled(!firstShow);
    lb_repair->setEnabled(!firstShow);
    lb_Eslahi->setEnabled(!firstShow);

    clearGrid(1);
}

void TfrmMain::setRowCommandsEnabled(bool enabled)
{
    lbEntry->setEnabled(enabled);
    lbTranferUnSign->setEnabled(enabled);
    lbTranferSign->setEnabled(enabled);
    lbPrint->setEnabled(enabled);
}

void TfrmMain::Timer1Timer()
{
    // At zero the timer is stopped first, so the same tick takes the else branch and gives the
    // commands back. Otherwise the count drops by one and is shown as minutes and zero-padded
    // seconds: 65 becomes 64, shown as 1:04.
    if (ResendWaitSeconds == 0)
        Timer1->stop();
    if (Timer1->isActive()) {
        --ResendWaitSeconds;
        lbTimer->setText(u"%1:%2"_s.arg(ResendWaitSeconds / 60).arg(ResendWaitSeconds % 60, 2, 10, QChar(u'0'))
            + QString::fromUtf16(MainTexts::kTimerSuffix));
    } else {
        lbNewAssertion->setEnabled(true);
        lbEntry->setEnabled(true);
        lbTranferSign->setEnabled(true);
        lbTranferUnSign->setEnabled(true);
        lbPrint->setEnabled(true);
        lbTimer->setText(QString::fromUtf16(MainTexts::kTimerIdle));
        lbTimer->hide();
        QApplication::restoreOverrideCursor();
    }
}

void TfrmMain::startResendCountdown(short seconds)
{
    // A count of zero still turns the commands off, and the first tick, one second later, turns
    // them back on.
    ResendWaitSeconds = seconds;
    lbNewAssertion->setEnabled(false);
    lbEntry->setEnabled(false);
    lbTranferSign->setEnabled(false);
    lbTranferUnSign->setEnabled(false);
    lbPrint->setEnabled(false);
    lbTimer->show();
    // Uses the one-second interval set in the constructor; starting a running timer starts it
    // over.
    Timer1->start();
}

bool TfrmMain::FormCloseQuery()
{
    // While the countdown label is visible, the window cannot be closed.
    if (!lbTimer->isHidden())
        return false;
    // A running send blocks closing unless CloseAllowed is set; FormShow sets both flags back to
    // values that allow closing.
    if (SendInProgress && !CloseAllowed)
        return false;
    // The start window is the program's main window: closing it ends the run.
    if (frmLogin)
        frmLogin->close();
    return true;
}

void TfrmMain::FormClose()
{
    // closeEvent calls this only after FormCloseQuery has accepted, so qEstate stays open when a
    // close is refused.
    TdmTaxreturn::instance().qEstate.close();
}

void TfrmMain::closeEvent(QCloseEvent *e)
{
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TfrmMain::BitBtn2Click()
{
    Pn_ControlFields->hide();
}

void TfrmMain::BitBtn3Click()
{
    grp_SendOk->hide();
}

void TfrmMain::maClick()
{
    // Reached through eventFilter on a press on ma.
    lb_Mac->setText(TClientEncryptDecrypt::GetActiveMacAddress());
}
