// New declarations and the permit holder's login. The decisions and the files are made by
// NewDeclarationFlow and PermitHolderLogin; this file reads the panels and shows the outcome.
#include "app/LastYearDeclaration.h"
#include "app/NewDeclarationFlow.h"
#include "app/PermitHolderLogin.h"
#include "app/ui/EntryFormLauncher.h"
#include "app/ui/PostalHalves.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/THelpBox.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"
#include "common/PersianKeyboard.h"
#include "common/ui/EditValidators.h"
#include "common/ui/KeyFilter.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Routes the events of the panels' edits to the window (the window's own filter belongs to
// the search panel and the help boxes).
class PanelEvents final : public QObject
{
public:
    PanelEvents(QObject *parent, std::function<bool(QObject *, QEvent *)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override { return m_handler(watched, e); }

private:
    std::function<bool(QObject *, QEvent *)> m_handler;
};

// Shown while a service call blocks the window.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TfrmMain::connectNewDeclarationPanel()
{
    connect(cmb_Tabeiat, &QComboBox::currentIndexChanged, this, &TfrmMain::cmb_TabeiatChange);
    connect(Cmb_TaxReturnType, &QComboBox::currentIndexChanged, this, &TfrmMain::Cmb_TaxReturnTypeChange);

    // The key filters first: the window's own rules (Enter, a full half) see a key before them.
    KeyFilter::install(Edt_username, KeyClass::Digit);
    KeyFilter::install(edt_MainTrace, KeyClass::Digit);
    KeyFilter::installPostalCode(edt_post1, 1);
    KeyFilter::installPostalCode(edt_Post2, 2);
    auto *events = new PanelEvents(this, [this](QObject *w, QEvent *e) { return newDeclarationPanelEvent(w, e); });
    for (QWidget *w : {static_cast<QWidget *>(Edt_username), static_cast<QWidget *>(edt_PswIns),
             static_cast<QWidget *>(edt_post1), static_cast<QWidget *>(edt_Post2),
             static_cast<QWidget *>(edt_MainTrace), static_cast<QWidget *>(edt_UserLoginPass)})
        w->installEventFilter(events);

    // The "-" between the postal halves belongs to the foreign taxpayer's fields.
    edt_post1->parentWidget()->setVisible(cmb_Tabeiat->currentIndex() == NewDeclarationRequest::Foreign);
}

bool TfrmMain::newDeclarationPanelEvent(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(e);
        if (watched == edt_UserLoginPass)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // A key in a full half moves on: from the first half to the second, from the second
        // to the confirm button.
        if (watched == edt_post1 || watched == edt_Post2)
            return PostalHalves::keyPress({edt_post1, edt_Post2, btn_RegOk}, static_cast<QLineEdit *>(watched), key);
        return false;
    }
    case QEvent::FocusIn:
        if (watched == edt_UserLoginPass)
            edt_UserLoginPassEnter();
        return false;
    case QEvent::FocusOut: {
        // Only a move to another control of this window counts as leaving a field; a message
        // box or another window taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (watched == Edt_username)
            Edt_usernameExit();
        else if (watched == edt_post1)
            edt_post1Exit();
        else if (watched == edt_Post2)
            edt_Post2Exit();
        return false;
    }
    default: return false;
    }
}

void TfrmMain::showFlowMessage(const FlowMessage &message)
{
    MessageDlgRtl(message.prompt.text, message.prompt.title, message.prompt.kind, message.prompt.buttons);
    if (message.focus.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(message.focus); w && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::lbNewAssertionClick()
{
    LbInfo->setText(t(MainTexts::kNewHeading));
    MainMode = 1;
    Edt_NationalCode->clear();
    Edt_codePosti1->clear();
    Edt_codePosti2->clear();
    edt_MainTrace->clear();
    // The trace-code field follows the type still chosen from an earlier opening, so a
    // replacement or corrective type never asks for a code whose field is hidden.
    Cmb_TaxReturnTypeChange();
    lb_repair->setEnabled(false);
    lb_Eslahi->setEnabled(false);
    Grp_NewTaxreturn->show();
    Grp_Search->hide();
    Grp_NewTaxreturn->raise();
}

void TfrmMain::cmb_TabeiatChange()
{
    const int nationality = cmb_Tabeiat->currentIndex();
    if (nationality == NewDeclarationRequest::Foreign) {
        lbl_TabeiatType->setText(t(MainTexts::kForeignCodeLabel));
        lbl_Psw->setText(t(MainTexts::kPostalNumber));
        edt_PswIns->clear();
        edt_PswIns->hide();
        btn_help->show();
        edt_post1->parentWidget()->show();
        edt_post1->show();
        edt_Post2->show();
        btn_helpRegister->hide();
        grp_HlpRegister->hide();
    } else if (nationality == NewDeclarationRequest::Iranian) {
        lbl_TabeiatType->setText(t(MainTexts::kUserName));
        lbl_Psw->setText(t(MainTexts::kPassword));
        edt_PswIns->clear();
        edt_PswIns->show();
        btn_help->hide();
        grp_hlpCodeAtba->hide();
        edt_post1->hide();
        edt_Post2->hide();
        edt_post1->parentWidget()->hide();
        edt_post1->clear();
        edt_Post2->clear();
        btn_helpRegister->show();
    }
}

void TfrmMain::Cmb_TaxReturnTypeChange()
{
    const int type = Cmb_TaxReturnType->currentIndex();
    const bool derived = type == NewDeclarationRequest::Replacement || type == NewDeclarationRequest::Corrective;
    edt_MainTrace->setVisible(derived);
    lb_TraceCode->setVisible(derived);
    if (type == NewDeclarationRequest::Original)
        edt_MainTrace->clear();
}

void TfrmMain::Edt_usernameExit()
{
    if (const auto message = NewDeclarationFlow::UserNameExitMessage(cmb_Tabeiat->currentIndex(), Edt_username->text()))
        showFlowMessage(*message);
}

void TfrmMain::edt_post1Exit()
{
    CheckPostalCodeEdit(edt_post1);
}

void TfrmMain::edt_Post2Exit()
{
    CheckPostalCodeEdits(edt_post1, edt_Post2);
}

void TfrmMain::btn_RegOkClick()
{
    NewDeclarationRequest request;
    request.nationality = cmb_Tabeiat->currentIndex();
    request.type = Cmb_TaxReturnType->currentIndex();
    request.userName = Edt_username->text();
    request.password = edt_PswIns->text();
    request.postal1 = edt_post1->text();
    request.postal2 = edt_Post2->text();
    request.mainTrace = edt_MainTrace->text();
    if (const auto message = NewDeclarationFlow::CheckRequest(request)) {
        showFlowMessage(*message);
        return;
    }

    TdmTaxreturn &dm = TdmTaxreturn::instance();
    TClientEncryptDecrypt &client = TClientEncryptDecrypt::instance();
    QString registration;
    if (request.nationality == NewDeclarationRequest::Iranian) {
        {
            WaitCursor wait;
            registration = client.AuthenticateTaxpayer(request.userName.trimmed(), request.password.trimmed());
        }
        // A service that could not be reached has not said that the registration is unknown.
        if (!client.lastServiceError().isEmpty()) {
            showFlowMessage(NewDeclarationFlow::ServiceUnreachableMessage());
            return;
        }
    }

    LastYearDeclaration::offer(request);
    NewDeclarationFlow flow(dm, client);
    const NewDeclarationFlow::Result result = flow.Create(request, registration);
    if (!result.created) {
        // The panel stays open for another try.
        if (result.message)
            showFlowMessage(*result.message);
        return;
    }

    m_current = result.paths;
    m_searchPostalCode = result.searchPostalCode;
    const EntryHandBack handBack = openEntryForm(this, m_current);

    dm.qEstate.close();
    client.LoadDataSetFromFile(m_current.estateFile, dm.qEstate);
    // The list follows the postal code the declaration was saved with: corrected in the form,
    // the registered code would hide the new declaration from its own list.
    if (dm.qEstate.active() && !dm.qEstate.isEmpty()) {
        dm.qEstate.first();
        m_searchPostalCode = dm.qEstate.asString(u"WorkPlacePostCode1").trimmed();
    }
    fillSearchPanel(request.nationality, request.userName.trimmed(), m_searchPostalCode);
    ListDeclarations(result.folder, ListCaller::NewDeclaration);
    // The entry form's texts belong to the row of the declaration it was opened on.
    SelectedGridRow = short(NewDeclarationFlow::ListedRow(ListBox_Ok, m_current.estateFile));
    WriteBackEditedTexts(handBack);

    Grp_NewTaxreturn->hide();
    Grp_Search->hide();
}

void TfrmMain::btn_CancelRegClick()
{
    Grp_NewTaxreturn->hide();
}

void TfrmMain::lbGetInfoClick()
{
    grp_UserLogin->show();
}

void TfrmMain::edt_UserLoginPassEnter()
{
    // A password is typed as its keys say, never through the Persian keyboard.
    SetBiDiKeyboard(0);
}

void TfrmMain::btn_LoginOkClick()
{
    const QString user = edt_UserLogin->text();
    const QString password = edt_UserLoginPass->text();
    if (const auto message = PermitHolderLogin::CheckInput(user, password)) {
        showFlowMessage(*message);
        return;
    }
    qint64 n = 0;
    {
        WaitCursor wait;
        n = TClientEncryptDecrypt::instance().ValidateAuthorizedUser(user.trimmed(), password.trimmed());
    }
    const auto outcome = m_permitHolder.Apply(n, user, password, TClientEncryptDecrypt::ErrorCodeMessage(n));
    showFlowMessage(outcome.message);
    if (outcome.accepted)
        grp_UserLogin->hide();
}

void TfrmMain::btn_LoginCancelClick()
{
    grp_UserLogin->hide();
}
