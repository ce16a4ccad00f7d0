/*
 * Builds the fixed-size start window: a picture covering the whole window behind two buttons,
 * centred on the primary screen. Every WindowActivate event goes through FormActivate, which
 * counts the activation and refreshes the version marker from the data module and the encryption
 * singleton. Continuing hides this window, makes the main window forget its permit-holder login
 * and shows it. Exiting or closing this window quits the application.
 */
#include "app/ui/TfrmLogin.h"

#include "app/VersionMarker.h"
#include "app/ui/AppWindows.h"
#include "app/ui/StartArtwork.h"
#include "app/ui/TfrmMain.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

TfrmLogin::TfrmLogin(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frmLogin"_s);
    setWindowTitle(u"فرم ورود به سيستم "_s);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(709, 562);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xec, 0xf8, 0xff)); // TColor 16775660
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    // rect() already has the fixed size set above, so the picture is drawn at exactly the window's
    // size.
    Image1->setGeometry(rect());
    Image1->setPixmap(drawStartArtwork(size()));

    btnLogin = new QPushButton(u"ادامه"_s, this);
    btnLogin->setObjectName(u"btnLogin"_s);
    // The buttons sit on either side of the centre: with a width of 709, the centre is 354, so one
    // button spans 364 to 514 and the other 194 to 344, leaving 20 pixels between them.
    btnLogin->setGeometry(width() / 2 + 10, 430, 150, 44);
    btnLogin->setDefault(true);
    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);

    btnExit = new QPushButton(u"خروج"_s, this);
    btnExit->setObjectName(u"btnExit"_s);
    btnExit->setGeometry(width() / 2 - 160, 430, 150, 44);
    connect(btnExit, &QPushButton::clicked, this, &TfrmLogin::btnExitClick);

    meStr = new QPlainTextEdit(this);
    meStr->setObjectName(u"meStr"_s);
    meStr->hide();

    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TfrmLogin::event(QEvent *e)
{
    // Every activation is caught, not only the first, so coming back from another window refreshes
    // the marker and counts again.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(e);
}

void TfrmLogin::FormActivate()
{
    ++m_activations;
    VersionMarker::refresh(TdmTaxreturn::instance(), TClientEncryptDecrypt::instance());
}

void TfrmLogin::btnLoginClick()
{
    hide();
    if (frmMain) {
        // The permit holder's login is dropped before the main window appears, so later sends do
        // not carry credentials from an earlier visit.
        frmMain->permitHolderLogin().forget();
        frmMain->show();
    }
}

void TfrmLogin::btnExitClick()
{
    close();
}

void TfrmLogin::closeEvent(QCloseEvent *e)
{
    // The start window is the main form: closing it ends the program.
    e->accept();
    // Quits the whole application, whichever other windows are still open.
    QApplication::quit();
}
