// The five panels of the main window's middle area. Each fills the area and hides the grid
// while it is in front.
#include "app/ListingTexts.h"
#include "app/ui/THelpBox.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"
#include "common/ui/KeyFilter.h"
#include "entry/ui/TCheckNavigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Builds a QString from a zero-terminated UTF-16 constant, such as the MainTexts arrays. No length
// is passed, so the text is read up to its terminator.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Captions of required items are maroon.
QLabel *caption(const QString &name, const QString &text, QWidget *parent)
{
    // Only the palette's WindowText colour is set. The helper is used for every caption on these
    // panels, including the ones that are never changed later.
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    label->setPalette(pal);
    return label;
}

// Panel headings wrap and use a bold navy palette colour, so the long instruction texts stay
// inside the panel width.
QLabel *heading(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    label->setPalette(pal);
    return label;
}

// maxLength caps how many characters can be typed or pasted, for example 10 for the national code
// or 5 for a postal half. The fixed width keeps the grid cell from stretching the field.
QLineEdit *edit(const QString &name, int maxLength, int width, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setFixedWidth(width);
    return e;
}

// The 110-pixel minimum width gives OK and Cancel in one button row the same size even when their
// captions differ in length.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(110);
    // Enter on a focused button presses it, as in a dialog (outside a dialog only Space would).
    b->setAutoDefault(true);
    return b;
}

// The button has no text, so the accessible name is the only thing a screen reader can announce
// for it. Auto-raise draws it flat until the mouse is over it.
QToolButton *helpButton(const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(helpPicture(18)));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // Help is for the mouse; Tab goes from field to field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(u"راهنما"_s);
    return b;
}

// Two five-digit halves of a postal code, read from left to right as the code is written.
QWidget *postalPair(QLineEdit *first, QLineEdit *second, QWidget *parent)
{
    // The box is forced left-to-right so that the first half stays on the left even inside a
    // right-to-left form. Both edits are reparented into the box. The box's object name comes from
    // the first edit; for Edt_codePosti1 it is "Edt_codePosti1_Pair".
    auto *box = new QWidget(parent);
    box->setObjectName(first->objectName() + u"_Pair"_s);
    box->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    first->setParent(box);
    second->setParent(box);
    // The pair stays beside its caption, at the right of the cell.
    row->addStretch();
    row->addWidget(first);
    row->addWidget(new QLabel(u"-"_s, box));
    row->addWidget(second);
    return box;
}

// The row has no parent. It becomes owned when a panel layout adopts it through addLayout. The
// stretches on both sides centre the two buttons, with 12 pixels between them.
QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addSpacing(12);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

} // namespace

// The widgets are stored in members because TfrmMainSearch reads and refills them. The grid is
// laid out with captions in column 0 and inputs in column 1.
void TfrmMain::buildSearchPanel()
{
    Grp_Search = makePanel(u"Grp_Search"_s);
    LbInfo = heading(u"LbInfo"_s, t(MainTexts::kSearchHeading), Grp_Search);

    // Item order matters: index 0 is Iranian and index 1 is foreign, which is what
    // cmb_TaxpeyarNationalityChange and Edt_NationalCodeExit test. Adding items to an empty combo
    // selects index 0, so the search starts on Iranian.
    cmb_TaxpeyarNationality = new QComboBox(Grp_Search);
    cmb_TaxpeyarNationality->setObjectName(u"cmb_TaxpeyarNationality"_s);
    cmb_TaxpeyarNationality->addItems({t(MainTexts::kIranian), t(MainTexts::kForeign)});
    cmb_TaxpeyarNationality->setFixedWidth(170);
    lbl_TaxPayerNationality = caption(u"lbl_TaxPayerNationality"_s, t(MainTexts::kNationalCodeLabel), Grp_Search);
    // Ten characters at most, the length of the national code field; the digit key filter is
    // installed below.
    Edt_NationalCode = edit(u"Edt_NationalCode"_s, 10, 170, Grp_Search);
    lb_Postal = caption(u"lb_Postal"_s, t(MainTexts::kPostalLabel), Grp_Search);
    // Two five-character halves, ten postal digits in all. btn_infoTaxreturnClick joins them
    // later.
    Edt_codePosti1 = edit(u"Edt_codePosti1"_s, 5, 72, Grp_Search);
    Edt_codePosti2 = edit(u"Edt_codePosti2"_s, 5, 72, Grp_Search);
    btn_infoTaxreturn = button(u"btn_infoTaxreturn"_s, t(MainTexts::kSearch), Grp_Search);
    Btn_Cancel = button(u"Btn_Cancel"_s, t(MainTexts::kCancel), Grp_Search);

    // Column 1 takes all the spare width, and Qt::AlignLeading keeps each input at its natural
    // width on the leading side of the cell instead of stretched.
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    // The nationality caption is not stored, because its text never changes.
    // lbl_TaxPayerNationality is stored because its text switches between the national-code and
    // foreign-code labels.
    form->addWidget(caption(u"lbl_SearchNationality"_s, t(MainTexts::kNationality), Grp_Search), 0, 0);
    form->addWidget(cmb_TaxpeyarNationality, 0, 1, Qt::AlignLeading);
    form->addWidget(lbl_TaxPayerNationality, 1, 0);
    form->addWidget(Edt_NationalCode, 1, 1, Qt::AlignLeading);
    form->addWidget(lb_Postal, 2, 0);
    form->addWidget(postalPair(Edt_codePosti1, Edt_codePosti2, Grp_Search), 2, 1);
    form->setColumnStretch(1, 1);

    // The stretch before the buttons pushes the OK/Cancel row to the bottom of the panel, however
    // tall the middle area is.
    auto *layout = new QVBoxLayout(Grp_Search);
    layout->setContentsMargins(40, 14, 40, 14);
    layout->addWidget(LbInfo);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttonRow(btn_infoTaxreturn, Btn_Cancel));

    // This is connected only after the items are added, so the initial selection of index 0 does
    // not call the handler. The caption already matches index 0.
    connect(cmb_TaxpeyarNationality, &QComboBox::currentIndexChanged, this, &TfrmMain::cmb_TaxpeyarNationalityChange);
    connect(btn_infoTaxreturn, &QPushButton::clicked, this, &TfrmMain::btn_infoTaxreturnClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TfrmMain::Btn_CancelClick);
    // The key filters first, so that the window's own rules (Enter, a full half) see a key before them.
    KeyFilter::install(Edt_NationalCode, KeyClass::Digit);
    KeyFilter::installPostalCode(Edt_codePosti1, 1);
    KeyFilter::installPostalCode(Edt_codePosti2, 2);
    // Qt runs the most recently installed event filter first, which is why the window installs its
    // own filter after KeyFilter.
    for (QLineEdit *e : {Edt_NationalCode, Edt_codePosti1, Edt_codePosti2})
        e->installEventFilter(this);
}

// The form has five rows: nationality, type, user name, password with a hidden postal pair, and a
// hidden trace code.
void TfrmMain::buildNewDeclarationPanel()
{
    Grp_NewTaxreturn = makePanel(u"Grp_NewTaxreturn"_s);
    auto *title = heading(u"lbNewHeading"_s, t(MainTexts::kNewHeading), Grp_NewTaxreturn);

    cmb_Tabeiat = new QComboBox(Grp_NewTaxreturn);
    cmb_Tabeiat->setObjectName(u"cmb_Tabeiat"_s);
    cmb_Tabeiat->addItems({t(MainTexts::kIranian), t(MainTexts::kForeign)});
    // Index -1 leaves both combos empty, so nationality and declaration type start unchosen
    // instead of defaulting to the first item.
    cmb_Tabeiat->setCurrentIndex(-1);
    cmb_Tabeiat->setFixedWidth(170);
    Cmb_TaxReturnType = new QComboBox(Grp_NewTaxreturn);
    Cmb_TaxReturnType->setObjectName(u"Cmb_TaxReturnType"_s);
    Cmb_TaxReturnType->addItems(
        {t(ListingTexts::kKindOriginal), t(ListingTexts::kKindReplacement), t(ListingTexts::kKindCorrective)});
    Cmb_TaxReturnType->setCurrentIndex(-1);
    Cmb_TaxReturnType->setFixedWidth(170);
    // A help icon placed beside the declaration-type combo in typeRow.
    BTN_Repair = helpButton(u"BTN_Repair"_s, Grp_NewTaxreturn);

    lbl_TabeiatType = caption(u"lbl_TabeiatType"_s, t(MainTexts::kUserName), Grp_NewTaxreturn);
    Edt_username = edit(u"Edt_username"_s, 10, 170, Grp_NewTaxreturn);
    btn_help = helpButton(u"btn_help"_s, Grp_NewTaxreturn);
    // btn_help starts hidden. cmb_TaxpeyarNationalityChange shows it when the search panel's combo
    // is set to foreign, even though the button sits in this panel's user-name row.
    btn_help->hide();
    btn_helpRegister = helpButton(u"btn_helpRegister"_s, Grp_NewTaxreturn);

    lbl_Psw = caption(u"lbl_Psw"_s, t(MainTexts::kPassword), Grp_NewTaxreturn);
    // The password accepts up to 16 characters and is masked as it is typed.
    edt_PswIns = edit(u"edt_PswIns"_s, 16, 170, Grp_NewTaxreturn);
    edt_PswIns->setEchoMode(QLineEdit::Password);
    edt_post1 = edit(u"edt_post1"_s, 5, 72, Grp_NewTaxreturn);
    edt_Post2 = edit(u"edt_Post2"_s, 5, 72, Grp_NewTaxreturn);
    // The postal pair shares row 3 with the password. Both halves start hidden, so at first only
    // the password shows there.
    QWidget *postal = postalPair(edt_post1, edt_Post2, Grp_NewTaxreturn);
    // They share their caption with the password, so they carry names of their own.
    edt_post1->setAccessibleName(t(MainTexts::kPostalNumber).remove(u'*').trimmed() + u" (بخش 1)"_s);
    edt_Post2->setAccessibleName(t(MainTexts::kPostalNumber).remove(u'*').trimmed() + u" (بخش 2)"_s);
    edt_post1->hide();
    edt_Post2->hide();

    // The last-trace-code row starts hidden. lbSearchClick hides edt_MainTrace again when the
    // search panel is opened.
    lb_TraceCode = caption(u"lb_TraceCode"_s, t(MainTexts::kLastTraceCode), Grp_NewTaxreturn);
    edt_MainTrace = edit(u"edt_MainTrace"_s, 12, 170, Grp_NewTaxreturn);
    lb_TraceCode->hide();
    edt_MainTrace->hide();

    btn_RegOk = button(u"btn_RegOk"_s, t(MainTexts::kOk), Grp_NewTaxreturn);
    btn_CancelReg = button(u"btn_CancelReg"_s, t(MainTexts::kCancel), Grp_NewTaxreturn);

    // The two-pixel spacing keeps each help icon against its field. The trailing stretch leaves
    // the field and icon at their natural size.
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(2);
    nameRow->addWidget(Edt_username);
    nameRow->addWidget(btn_helpRegister);
    nameRow->addWidget(btn_help);
    nameRow->addStretch();
    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(2);
    typeRow->addWidget(Cmb_TaxReturnType);
    typeRow->addWidget(BTN_Repair);
    typeRow->addStretch();
    auto *secretRow = new QHBoxLayout;
    secretRow->addWidget(edt_PswIns);
    secretRow->addWidget(postal);
    secretRow->addStretch();

    // The vertical spacing is smaller (6 pixels) than on the search panel, because this form has
    // five rows.
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(6);
    form->addWidget(caption(u"lbl_Tabeiat"_s, t(MainTexts::kNationality), Grp_NewTaxreturn), 0, 0);
    form->addWidget(cmb_Tabeiat, 0, 1, Qt::AlignLeading);
    form->addWidget(caption(u"lbl_TaxReturnType"_s, t(MainTexts::kDeclarationType), Grp_NewTaxreturn), 1, 0);
    form->addLayout(typeRow, 1, 1);
    form->addWidget(lbl_TabeiatType, 2, 0);
    form->addLayout(nameRow, 2, 1);
    form->addWidget(lbl_Psw, 3, 0);
    form->addLayout(secretRow, 3, 1);
    form->addWidget(lb_TraceCode, 4, 0);
    form->addWidget(edt_MainTrace, 4, 1, Qt::AlignLeading);
    form->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(Grp_NewTaxreturn);
    layout->setContentsMargins(40, 10, 40, 10);
    layout->addWidget(title);
    layout->addSpacing(4);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttonRow(btn_RegOk, btn_CancelReg));

    connect(btn_RegOk, &QPushButton::clicked, this, &TfrmMain::btn_RegOkClick);
    connect(btn_CancelReg, &QPushButton::clicked, this, &TfrmMain::btn_CancelRegClick);
}

// The permit panel is a heading, a wrapped note, and a two-row grid for user and password, each
// allowing up to 16 characters.
void TfrmMain::buildUserLoginPanel()
{
    grp_UserLogin = makePanel(u"grp_UserLogin"_s);
    auto *title = heading(u"lbPermitHeading"_s, t(MainTexts::kPermitHeading), grp_UserLogin);
    auto *note = new QLabel(t(MainTexts::kPermitNote), grp_UserLogin);
    note->setObjectName(u"lbPermitNote"_s);
    note->setWordWrap(true);
    edt_UserLogin = edit(u"edt_UserLogin"_s, 16, 200, grp_UserLogin);
    edt_UserLoginPass = edit(u"edt_UserLoginPass"_s, 16, 200, grp_UserLogin);
    // The password is masked; the user-name field is plain text.
    edt_UserLoginPass->setEchoMode(QLineEdit::Password);
    btn_LoginOk = button(u"btn_LoginOk"_s, t(MainTexts::kOk), grp_UserLogin);
    btn_LoginOk->setDefault(true);
    btn_LoginCancel = button(u"btn_LoginCancel"_s, t(MainTexts::kCancel), grp_UserLogin);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    form->addWidget(caption(u"lbl_UserLogin"_s, t(MainTexts::kPermitUser), grp_UserLogin), 0, 0);
    form->addWidget(edt_UserLogin, 0, 1, Qt::AlignLeading);
    form->addWidget(caption(u"lbl_UserLoginPass"_s, t(MainTexts::kPermitPassword), grp_UserLogin), 1, 0);
    form->addWidget(edt_UserLoginPass, 1, 1, Qt::AlignLeading);
    form->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(grp_UserLogin);
    layout->setContentsMargins(40, 14, 40, 14);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttonRow(btn_LoginOk, btn_LoginCancel));

    connect(btn_LoginOk, &QPushButton::clicked, this, &TfrmMain::btn_LoginOkClick);
    connect(btn_LoginCancel, &QPushButton::clicked, this, &TfrmMain::btn_LoginCancelClick);
}

// This panel is a captioned QGroupBox made directly on pnlMiddle rather than through makePanel.
// Its geometry is copied from pnlMiddle's size at build time, and the window filters its events.
void TfrmMain::buildControlFieldsPanel()
{
    Pn_ControlFields = new QGroupBox(t(MainTexts::kControlFieldsCaption), pnlMiddle);
    Pn_ControlFields->setObjectName(u"Pn_ControlFields"_s);
    Pn_ControlFields->setGeometry(0, 0, pnlMiddle->width(), pnlMiddle->height());
    // Auto-fill with the light Window colour paints an opaque background, so what lies beneath
    // does not show through the group box.
    Pn_ControlFields->setAutoFillBackground(true);
    QPalette pal = Pn_ControlFields->palette();
    pal.setColor(QPalette::Window, QColor(0xf2, 0xf7, 0xfc));
    Pn_ControlFields->setPalette(pal);
    Pn_ControlFields->installEventFilter(this);
    // A read-only text box that stays hidden; the check navigator below is what the panel shows.
    Mo_NullField = new QPlainTextEdit(Pn_ControlFields);
    Mo_NullField->setObjectName(u"Mo_NullField"_s);
    Mo_NullField->setReadOnly(true);
    Mo_NullField->hide();
    // The lines as a list that leads to each field: the group's caption already says what it is.
    m_checkNavigator = new TCheckNavigator(Pn_ControlFields);
    m_checkNavigator->findChild<QLabel *>()->hide();
    BitBtn2 = button(u"BitBtn2"_s, t(MainTexts::kOk), Pn_ControlFields);
    auto *layout = new QVBoxLayout(Pn_ControlFields);
    // Stretch factor 1 gives the navigator all the spare height, leaving the centred OK button at
    // the bottom.
    layout->addWidget(m_checkNavigator, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BitBtn2);
    row->addStretch();
    layout->addLayout(row);
    // The panel starts hidden. lbTranferUnSignClick hides it again before showing the send panel.
    Pn_ControlFields->hide();
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmMain::BitBtn2Click);
}

// The send-confirmation panel is an advice text with a confirm button and a back button.
void TfrmMain::buildSendOkPanel()
{
    grp_SendOk = makePanel(u"grp_SendOk"_s);
    Label3 = new QLabel(t(MainTexts::kSendAdvice), grp_SendOk);
    Label3->setObjectName(u"Label3"_s);
    Label3->setWordWrap(true);
    // The label has stretch 1 in the layout, so it fills the panel. Centring and the 11-point bold
    // font keep the advice in the middle of that space.
    Label3->setAlignment(Qt::AlignCenter);
    QFont f = Label3->font();
    f.setPointSize(11);
    f.setBold(true);
    Label3->setFont(f);
    Btn_TransferOk = button(u"Btn_TransferOk"_s, t(MainTexts::kConfirmSend), grp_SendOk);
    BitBtn3 = button(u"BitBtn3"_s, t(MainTexts::kBack), grp_SendOk);
    auto *layout = new QVBoxLayout(grp_SendOk);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->addWidget(Label3, 1);
    layout->addLayout(buttonRow(Btn_TransferOk, BitBtn3));
    connect(Btn_TransferOk, &QPushButton::clicked, this, &TfrmMain::Btn_TransferOkClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmMain::BitBtn3Click);
}
