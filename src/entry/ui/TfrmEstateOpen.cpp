// Opening the form, the declaration kind and what each page does when it is shown.
#include "entry/ui/TfrmEstate.h"

#include "app/DeclarationLock.h"
#include "common/PersianKeyboard.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TEntryInputFilter.h"
#include "transfer/TClientEncryptDecrypt.h"

#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "entry/ui/StoredChoice.h"
#include "ui_EstatePage1.h"
#include "ui_EstatePage2.h"
#include "ui_EstatePage3.h"
#include "ui_EstatePage4.h"
#include "ui_EstatePage5.h"
#include "ui_HelpPaymentsPage.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

bool nullOrEmpty(const TClientDataSet &ds, QStringView field)
{
    return ds.isNull(field) || ds.asString(field).isEmpty();
}

} // namespace

bool TfrmEstate::isSent() const
{
    return m_session.isSent();
}

void TfrmEstate::FormCreate()
{
    m_opening = true;
    m_table3->setOpening();
    TClientDataSet &estate = m_dm.qEstate;
    TClientDataSet &owner = m_dm.qOwnerInfo;

    // 1. Keyboard, hidden section-B tab, form state, reference lists, help boxes.
    SetBiDiKeyboard(1);
    ui->pgCtrl_Taxreturn->setTabVisible(ui->pgCtrl_Taxreturn->indexOf(ui->Page3), false);
    // Ctrl+Tab walks the enabled tabs, hidden or not.
    ui->pgCtrl_Taxreturn->setTabEnabled(ui->pgCtrl_Taxreturn->indexOf(ui->Page3), false);
    RowRentType = RowContractType = RowUseType = RowRelicAnswer = -1;
    RowArea = RowCityCode = 0;
    DeclarationRentType = 0;
    CorrectionMode = AmountTyped = RelicExemptionError = false;
    fillReferenceLists();
    SetLblRelateExemption();
    p5->Grp_helpAshar->hide();
    p6->Grp_helpRenet->hide();

    // 2-4. The declaration, its rows and the working copy of the rows.
    takeDeclarationLock();
    const bool loaded = openDeclarationSet(estate.active() ? nullptr : &estate, owner.active() ? nullptr : &owner);
    if (!estate.active())
        estate.open();
    estate.edit();
    if (!owner.active())
        owner.open();
    owner.first();
    if (!loaded)
        onLoadFailure();
    else if (!isSent() && !m_lock->isLocked()) {
        m_lockRefused = true;
        MessageDlgRtl(m_lock->holderText() + u"\nتغييرات اين اظهارنامه ذخيره نخواهد شد."_s, u"خطا"_s, mtError, mbOK);
    }
    ProcLoadTemp();
    owner.edit();
    m_dm.qTempOwnerInfo.edit();

    // 5. Caption; page "1".
    setWindowTitle(u"اظهارنامه اجاره املاک  نام مودي : "_s + estate.asString(u"TaxPayerFirstName") + u" "_s
        + estate.asString(u"TaxPayerLastName"));
    ui->pgCtrl_Taxreturn->setCurrentWidget(ui->Page1);
    m_currentPage = ui->Page1;

    // 6-7. The exemptions section A opens, and table 3 from its top.
    AmountTyped = false;
    for (QWidget *w : {static_cast<QWidget *>(p4->edt_Exempt3), static_cast<QWidget *>(p4->edt_Exempt4),
             static_cast<QWidget *>(p6->edt_IExemptionNationalRelic1)}) {
        w->setEnabled(false);
        setEditColor(w, InactiveColor);
    }
    p6->scroll_Page6->verticalScrollBar()->setValue(0);

    // 8-11. Identity, unbound edits, choices, section A answers.
    setIdentityEditable(!nullOrEmpty(estate, u"OtherNationalityCode"));
    p1->cmb_WorkProvince1->setEnabled(true);
    loadUnboundHeader();
    loadHeaderChoices();

    // 12-13. Declaration kind.
    const int kind = declarationKindOnOpening(estate.asString(u"ResField5"), estate.isNull(u"ResField5"),
        int(estate.asInteger(u"PrintType")), estate.isNull(u"PrintType"));
    ui->cmb_EzhType->setCurrentIndex(kind);
    const bool followCode = kind == 1 || kind == 2;
    ui->lbl_LastTraceCode->setVisible(followCode);
    ui->edt_LastTraceCode->setVisible(followCode);
    ui->edt_LastTraceCode->setEnabled(followCode);
    if (!followCode && !isSent()) {
        estate.edit();
        ui->edt_LastTraceCode->clear();
        estate.setValue(u"ResField5", QString());
        estate.setValue(u"PrintType", 1);
        estate.setValue(u"ResField8", u"1"_s);
        estate.post();
        estate.edit();
    }

    // 14-15. A sent declaration is shown, never changed.
    const bool sent = isSent();
    lockSentDeclaration(sent);
    // Table 4 stays closed while question 4 is answered no, and says so.
    if (!sent)
        m_help->setTableOpen(HelpPaymentsAnswer != 0);
    if (sent) {
        setWindowTitle(u"اطلاعات اظهارنامه به سازمان ارسال شده است ، امکان تغيير اطلاعات وجود ندارد!"_s);
    } else {
        setWindowTitle(u"اظهارنامه ماليات بردرآمد اجاره املاک"_s);
        estate.edit();
    }

    // 16-17. The first row, its choices and its amounts.
    // The heritage answer, area and city come with the first row as well: entering table 3
    // applies the row's control state, which would otherwise empty the row's heritage
    // exemption as if its question had not been answered.
    owner.setIndexFieldNames({u"RowIdns"_s});
    owner.first();
    refreshRowFromDataSet();
    ProcLoadOwnerInfo();
    loadTable3Amounts();
    selectCurrentRowInGrids();

    m_opened = true;
    m_preparer->setOpened();
    m_table3->setOpened();
    // Page "1" is entered once everything above is in its controls: its save must find the
    // unbound edits and choices filled from the declaration, not still empty.
    if (ui->pgCtrl_Taxreturn->currentWidget() == ui->Page1)
        Page1Show();
}

void TfrmEstate::setIdentityEditable(bool editable)
{
    const QList<QLineEdit *> identity = {p1->Edt_TaxPayerFirstName, p1->Edt_TaxPayerLastName,
        p1->Edt_TaxPayerFatherName, p1->Edt_TaxPayerBirthDate, p1->Edt_TaxPayerIDNO, p1->Edt_Mobile};
    for (QLineEdit *e : identity) {
        e->setReadOnly(!editable);
        setEditColor(e, editable ? QColor(Qt::white) : LockedIdentityColor);
    }
    // Closing requires both names: a name the registration left empty is typed by the user,
    // or a declaration without it could never be closed.
    for (const auto &[e, field] : {std::pair {p1->Edt_TaxPayerFirstName, u"TaxPayerFirstName"},
             std::pair {p1->Edt_TaxPayerLastName, u"TaxPayerLastName"}}) {
        if (!editable && m_dm.qEstate.asString(field).trimmed().isEmpty()) {
            e->setReadOnly(false);
            setEditColor(e, Qt::white);
        }
    }
    p1->cmb_NatCountry->setEnabled(editable);
    p1->cmb_LivingCountry->setEnabled(editable);
    // The codes come from the registration and are never typed.
    for (QLineEdit *e : {p1->Edt_NationalCode, p1->Edt_OtherNationalityCode})
        setEditColor(e, LockedIdentityColor);
}

void TfrmEstate::loadUnboundHeader()
{
    const TClientDataSet &e = m_dm.qEstate;
    const QString post = e.asString(u"WorkPlacePostCode1");
    p1->Edt_codePosti1->setText(post.mid(0, 5));
    p1->Edt_codePosti2->setText(post.mid(5, 5));
    // The fixed "09" and "0" in front of the numbers are not part of the edits.
    p1->Edt_Mobile->setText(e.asString(u"TaxPayerCellPhone").mid(2, 11));
    p1->Edt_PreTel->setText(e.asString(u"TaxPayerPreTel").mid(1, 5));
    p1->Edt_PreFax->setText(e.asString(u"TaxPayerPreFax").mid(1, 5));
}

void TfrmEstate::loadHeaderChoices()
{
    const TClientDataSet &e = m_dm.qEstate;
    m_help->load();
    m_preparer->load();
    selectStoredCode(p1->cmb_TaxPayerNationality, e.value(u"TaxPayerNationality"));
    selectStoredCode(p1->cmb_LivingCountry, e.value(u"TaxPayerLivingCountry"));
    selectStoredCode(p1->cmb_NatCountry, e.value(u"TaxPayerNatCountry"));
    selectStoredCode(p1->cmb_MaleOrFemaleFlag, e.value(u"MaleOrFemaleFlag"));
    loadHeaderPlace();

    // Section A.
    DeclarationRentType = e.isNull(u"TaxReturnRentType") ? 0 : qint16(e.asInteger(u"TaxReturnRentType") + 1);
    rememberSectionAAnswers();
    setRadioPair(p2->chNo1, p2->chYes1, e.value(u"QJustIncomeFlag"));
    setRadioPair(p2->chNo2, p2->chYes2, e.value(u"QMinorChild"));
    setRadioPair(p2->chNo3, p2->chYes3, e.value(u"QJustIncomeFlagTbl1"));
    setRadioPair(p2->chNo4, p2->chYes4, e.value(u"QNationalRelic"));
    setRadioPair(p2->chNo5, p2->chYes5, e.value(u"QHelpM172"));
    const int rent = e.isNull(u"TaxReturnRentType") ? -1 : int(e.asInteger(u"TaxReturnRentType"));
    QRadioButton *rentButtons[] = {p2->chQEjare1, p2->chQEjare2, p2->chQEjare3};
    for (int i = 0; i < 3; ++i)
        checkRadio(rentButtons[i], i == rent);

    // Checking an answer runs its handler, which opens or closes what depends on it.
    if (isSent())
        return;
    const std::pair<QRadioButton *, void (TfrmEstate::*)()> handlers[]
        = {{p2->chYes1, &TfrmEstate::chYes1Click}, {p2->chNo1, &TfrmEstate::chNo1Click},
            {p2->chYes2, &TfrmEstate::chYes2Click}, {p2->chNo2, &TfrmEstate::chNo2Click},
            {p2->chYes3, &TfrmEstate::chYes3Click}, {p2->chNo3, &TfrmEstate::chNo3Click},
            {p2->chYes5, &TfrmEstate::chYes5Click}, {p2->chNo5, &TfrmEstate::chNo5Click}};
    for (const auto &[button, handler] : handlers) {
        if (button->isChecked())
            (this->*handler)();
    }
}

void TfrmEstate::checkRadio(QRadioButton *button, bool checked)
{
    // Unchecking needs the group's exclusivity lifted for a moment.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

void TfrmEstate::setRadioPair(QRadioButton *no, QRadioButton *yes, const QVariant &value)
{
    const int v = value.isValid() ? value.toInt() : -1;
    checkRadio(no, v == 0);
    checkRadio(yes, v == 1);
}

void TfrmEstate::lockSentDeclaration(bool sent)
{
    for (QWidget *w : {ui->Page1, ui->Page2, ui->Page4, ui->Page5, ui->Page7, ui->Page8, ui->Page3,
             static_cast<QWidget *>(m_help->ui().grp_Help), static_cast<QWidget *>(ui->cmb_EzhType),
             static_cast<QWidget *>(p6->grp_OwnerIdn2)})
        w->setEnabled(!sent);
    // The follow code stays off for an initial declaration.
    ui->edt_LastTraceCode->setEnabled(!sent && !ui->edt_LastTraceCode->isHidden());
}

void TfrmEstate::cmb_EzhTypeChange()
{
    TClientDataSet &e = m_dm.qEstate;
    e.edit();
    const int kind = ui->cmb_EzhType->currentIndex();
    const bool followCode = kind == 1 || kind == 2;
    ui->lbl_LastTraceCode->setVisible(followCode);
    ui->edt_LastTraceCode->setVisible(followCode);
    ui->edt_LastTraceCode->setEnabled(followCode);
    if (!followCode) {
        ui->edt_LastTraceCode->clear();
        e.post();
        e.edit();
    }
}

void TfrmEstate::showPage(QWidget *page)
{
    if (ui->pgCtrl_Taxreturn->currentWidget() == page)
        return;
    ui->pgCtrl_Taxreturn->setCurrentWidget(page);
}

void TfrmEstate::onPageChanged(int index)
{
    QWidget *page = ui->pgCtrl_Taxreturn->widget(index);
    if (!m_opening || page == m_currentPage)
        return;
    QWidget *previous = m_currentPage;
    m_currentPage = page;
    if (previous == ui->Page1)
        Page1Exit();
    if (page == ui->Page1)
        Page1Show();
    else if (page == ui->Page2)
        Page2Show();
    else if (page == ui->Page3)
        Page3Show();
    else if (page == ui->Page4)
        Page4Show();
    else if (page == ui->Page5)
        Page5Show();
    else if (page == ui->Page6)
        Page6Show();
    else if (page == ui->Page7)
        Page7Show();
    else if (page == ui->Page8)
        Page8Show();
}

void TfrmEstate::Page1Exit()
{
    if (isSent())
        return;
    setWindowTitle(u"اظهارنامه اجاره املاک      نام مودي :  "_s + p1->Edt_TaxPayerFirstName->text() + u" "_s
        + p1->Edt_TaxPayerLastName->text());
}

void TfrmEstate::Page1Show()
{
    ProcSave();
}

void TfrmEstate::Page2Show()
{
    ProcSave();
}

void TfrmEstate::Page3Show()
{
    SumRemainingByRentType();
    ProcSave();
}

void TfrmEstate::Page4Show()
{
    ProcSave();
}

void TfrmEstate::Page5Show()
{
    ProcSave();
    const TClientDataSet &o = m_dm.qOwnerInfo;
    if (o.asBoolean(u"FlagPostNumber")) {
        p5->edt_OwnerStateArea->setEnabled(false);
        setEditColor(p5->edt_OwnerStateArea, InactiveColor);
        p5->edt_OwnerStateArea->setText(u"0"_s);
    } else {
        p5->edt_OwnerStateArea->setEnabled(true);
        setEditColor(p5->edt_OwnerStateArea, Qt::white);
    }
    p5->grp_New->setEnabled(!o.asString(u"OwnerPostNumber").isEmpty());
}

void TfrmEstate::Page7Show()
{
    ProcSave();
}

void TfrmEstate::Page8Show()
{
    ProcSave();
}

void TfrmEstate::rememberSectionAAnswers()
{
    const TClientDataSet &e = m_dm.qEstate;
    const auto answer = [&](QStringView field) { return e.isNull(field) ? 2 : int(e.asInteger(field)); };
    OnlyIncomeAnswer = answer(u"QJustIncomeFlag");
    MinorChildAnswer = answer(u"QMinorChild");
    OtherIncomeAnswer = answer(u"QJustIncomeFlagTbl1");
    HelpPaymentsAnswer = answer(u"QHelpM172");
}
