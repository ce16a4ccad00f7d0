// The property rows of tables 2 and 3: their choice boxes, loading and saving the current row,
// and the row actions of the grids.
#include "entry/ui/TfrmEstate.h"

#include "common/ReferenceTables.h"
#include "common/SolarDate.h"
#include "common/ui/EditValidators.h"
#include "data/TdmTaxreturn.h"
#include "entry/HeaderSave.h"
#include "entry/WorkingCopy.h"
#include "entry/ui/TDateEdit.h"
#include "transfer/TClientEncryptDecrypt.h"

#include "ui_EstatePage5.h"
#include "ui_Table3Page.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct RowCombo {
    QComboBox *combo;
    const char16_t *codeField;
    const char16_t *textField;
};

} // namespace

// The row's choice boxes whose position is the stored code and whose text is stored beside it.
static QList<RowCombo> rowCombos(Ui::EstatePage5 *p5, Ui::Table3Page *p6)
{
    return {
        {p5->cmb_Nationality, u"OwnerNationality", u"OwnerNationalityDesc"},
        {p5->cmb_ShakhsType1, u"OwnerFlag", u"OwnerFlagDes"},
        {p5->cm_GharadadType1, u"OwnerContractType", u"OwnerContractTypeDes"},
        {p5->cmb_OwnerStateType1, u"OwnerStateType", u"OwnerStateTypeDes"},
        {p5->cmb_OwnerStateUserType1, u"OwnerStateUserType", u"OwnerStateUserTypeDes"},
        {p5->cmb_OwnerStateUseType1, u"OwnerStateUseType", u"OwnerStateUseTypeDes"},
        {p5->cm_ShareType1, u"OwnerShareType", u"OwnerShareTypeDesc"},
        {p6->cmb_NoeEjare1, u"IRentType", u"IRentTypeDes"},
        {p6->cmb_GetRenetType, u"IPeriodOfPayRent", u"IPeriodOfPayRentDes"},
        {p6->cmb_q7, u"QLastYearIncome", u"QLastYearIncomeDesc"},
        {p6->cmb_q8, u"QCurrentYearIncome", u"QCurrentYearIncomeDesc"},
        {p6->cmb_QRelic, u"FieldTempInt3", u"IMortgagePriceTemp"},
    };
}

void TfrmEstate::refreshRowFromDataSet()
{
    m_session.loadRowChoices();
}

void TfrmEstate::ProcLoadOwnerInfo()
{
    TClientDataSet &o = m_dm.qOwnerInfo;
    if (!o.active())
        return;
    if (!isSent())
        o.edit();
    const auto select = [&](QComboBox *combo, QStringView field, int alsoNone = -2) {
        const QVariant v = o.value(field);
        const int i = v.isValid() ? v.toInt() : -1;
        combo->setCurrentIndex(i == -1 || i == alsoNone || i >= combo->count() ? -1 : i);
    };
    select(p6->cmb_NoeEjare1, u"IRentType", 3);
    select(p5->cm_GharadadType1, u"OwnerContractType");
    select(p5->cmb_OwnerStateUseType1, u"OwnerStateUseType");
    select(p5->cmb_ShakhsType1, u"OwnerFlag");
    select(p5->cmb_OwnerStateType1, u"OwnerStateType");
    select(p5->cmb_OwnerStateUserType1, u"OwnerStateUserType");
    select(p5->cm_ShareType1, u"OwnerShareType");
    select(p6->cmb_GetRenetType, u"IPeriodOfPayRent", 4);
    // The nationality is shown too: a combo left on another row's choice would be saved over
    // this row's nationality.
    select(p5->cmb_Nationality, u"OwnerNationality");
    loadRowPlace();
    // An unanswered question shows no answer: a combo left on another row's answer would be
    // saved into this row.
    select(p6->cmb_q7, u"QLastYearIncome");
    select(p6->cmb_q8, u"QCurrentYearIncome");
    select(p6->cmb_QRelic, u"FieldTempInt3");
    const QVariant org = o.value(u"OwnerEdareKol");
    p5->cmbOwnerOrg->setCurrentIndex(!org.isValid() || org.toInt() == -1 ? -1 : EdareKolCodeToIndex(org.toString()));
}

void TfrmEstate::ProcSaveOwnerInfo()
{
    if (!storeOwnerRow())
        return;
    TClientDataSet &o = m_dm.qOwnerInfo;
    const bool ok = saveSet(nullptr, &o, nullptr);
    o.edit();
    onSaveResult(ok);
    procSaveTempFile();
}

void TfrmEstate::saveOwnerRowInMemory()
{
    // The chain saves the row on every keystroke; the files follow when the edit is left.
    if (storeOwnerRow())
        ::procSaveTempFile(m_dm.qOwnerInfo, m_dm.qTempOwnerInfo);
}

Table3Chain::ShownRow TfrmEstate::shownRowValues() const
{
    const TClientDataSet &o = m_dm.qOwnerInfo;
    Table3Chain::ShownRow row;
    row.writable = o.active() && !isSent() && !m_writeBlocked;
    if (!row.writable)
        return row;
    auto &v = row.values;
    v.append({u"OwnerlengthCoord"_s, o.asBoolean(u"FlagPostNumber") ? 1 : 2});
    for (const RowCombo &c : rowCombos(p5.get(), p6)) {
        if (c.combo->currentIndex() < 0)
            continue;
        v.append({QString::fromUtf16(c.codeField), c.combo->currentIndex()});
        v.append({QString::fromUtf16(c.textField), c.combo->currentText()});
    }
    if (p5->cmbOwnerOrg->currentIndex() >= 0) {
        v.append({u"OwnerEdareKol"_s, EdareKolIndexToCode(p5->cmbOwnerOrg->currentIndex()).toInt()});
        v.append({u"OwnerEdareKolDesc"_s, p5->cmbOwnerOrg->currentText()});
    }
    appendRowPlace(v);
    if (p6->cmb_q7->currentIndex() < 0)
        v.append({u"QLastYearIncomeDesc"_s, QString()});
    if (p6->cmb_q8->currentIndex() < 0)
        v.append({u"QCurrentYearIncomeDesc"_s, QString()});
    if (p6->cmb_QRelic->currentIndex() < 0)
        v.append({u"IMortgagePriceTemp"_s, QString()});
    v.append({u"OwnerContractDate"_s, HeaderSave::storedDate(p5->edt_OwnerContractDate->text())});
    return row;
}

bool TfrmEstate::storeOwnerRow()
{
    const Table3Chain::ShownRow row = shownRowValues();
    if (!row.writable)
        return false;
    TClientDataSet &o = m_dm.qOwnerInfo;
    o.edit();
    for (const auto &[field, value] : row.values)
        o.setValue(field, value);
    o.post();
    o.edit();
    return true;
}

// ---- Row choices ---------------------------------------------------------------------------

void TfrmEstate::cm_GharadadType1Change()
{
    m_session.refreshRowChoices(
        RowChoiceField::Rent | RowChoiceField::Use | RowChoiceField::Area | RowChoiceField::City);
    RowContractType = qint16(p5->cm_GharadadType1->currentIndex());
    procGhardadEjareTypeControl();
    ProcSaveOwnerInfo();
    DiablePostDouble();
}

void TfrmEstate::cmb_NoeEjare1Change()
{
    m_session.refreshRowChoices(
        RowChoiceField::Contract | RowChoiceField::Use | RowChoiceField::Area | RowChoiceField::City);
    RowRentType = qint16(p6->cmb_NoeEjare1->currentIndex());
    procGhardadEjareTypeControl();
    ProcSaveOwnerInfo();
    MoafiatM53Calculate();
    DiablePostDouble();
}

void TfrmEstate::cmb_OwnerStateUserType1Change()
{
    if (!Control_NoeKarbari_MoredEstefade())
        p5->cmb_OwnerStateUserType1->setCurrentIndex(-1);
    MoafiatM53Calculate();
    ProcSaveOwnerInfo();
    DiablePostDouble();
}

void TfrmEstate::cmb_OwnerStateUseType1Change()
{
    TClientDataSet &o = m_dm.qOwnerInfo;
    m_session.refreshRowChoices(
        RowChoiceField::Rent | RowChoiceField::Contract | RowChoiceField::Area | RowChoiceField::City);
    RowUseType = qint16(p5->cmb_OwnerStateUseType1->currentIndex());
    if (!Control_NoeKarbari_MoredEstefade()) {
        p5->cmb_OwnerStateUseType1->setCurrentIndex(-1);
        RowUseType = 15;
    }
    // Only residential rows take part in the area exemption's order.
    if (RowUseType != 0) {
        o.edit();
        o.setValue(u"Priority", QVariant());
        p5->cmb_Priority->setCurrentIndex(-1);
        o.post();
        o.edit();
    }
    procGhardadEjareTypeControl();
    ProcSaveOwnerInfo();
    MoafiatM53Calculate();
    DiablePostDouble();
}

void TfrmEstate::cmb_ShakhsType1Change()
{
    const int kind = PersonTypeChange(p5->cmb_ShakhsType1, p5->edt_OwnerFirstName, p5->edt_OwnerLastName);
    if (kind == 1)
        p5->edt_OwnerFirstName->setFocus(Qt::OtherFocusReason);
    else if (kind == 2)
        p5->edt_OwnerLastName->setFocus(Qt::OtherFocusReason);
    ProcSaveOwnerInfo();
}

void TfrmEstate::cm_ShareType1Change()
{
    // The share is checked against its type once the user has had the chance to type it: when
    // the share is left. Choosing the type first (a new row's share is still 0) only saves it;
    // a share already typed is checked against the new type at once.
    const QString share = p5->edt_OwnerShareAmount->text().trimmed();
    bool number = false;
    const double value = share.toDouble(&number);
    if (share.isEmpty() || (number && value == 0.0)) {
        ProcSaveOwnerInfo();
        return;
    }
    procShareTypeControl();
}

void TfrmEstate::connectRowChoices()
{
    const auto onUser = [this](QComboBox *combo, void (TfrmEstate::*handler)()) {
        // activated: the user's choice; choices made by code run their handler explicitly.
        connect(combo, &QComboBox::activated, this, [this, handler] {
            if (m_opened && !isSent())
                (this->*handler)();
        });
    };
    onUser(p5->cm_GharadadType1, &TfrmEstate::cm_GharadadType1Change);
    onUser(p6->cmb_NoeEjare1, &TfrmEstate::cmb_NoeEjare1Change);
    onUser(p5->cmb_OwnerStateUserType1, &TfrmEstate::cmb_OwnerStateUserType1Change);
    onUser(p5->cmb_OwnerStateUseType1, &TfrmEstate::cmb_OwnerStateUseType1Change);
    onUser(p5->cmb_ShakhsType1, &TfrmEstate::cmb_ShakhsType1Change);
    onUser(p5->cm_ShareType1, &TfrmEstate::cm_ShareType1Change);
    onUser(p5->cmb_OwnerStateType1, &TfrmEstate::ProcSaveOwnerInfo);
    onUser(p5->cmb_Nationality, &TfrmEstate::ProcSaveOwnerInfo);
    onUser(p5->cmbOwnerOrg, &TfrmEstate::ProcSaveOwnerInfo);
    onUser(p6->cmb_q7, &TfrmEstate::ProcSaveOwnerInfo);
    onUser(p6->cmb_q8, &TfrmEstate::ProcSaveOwnerInfo);
    onUser(p5->cmb_Priority, &TfrmEstate::MoafiatM53Calculate);
    // Leaving these saves the row as well.
    for (QWidget *w : {static_cast<QWidget *>(p5->cm_GharadadType1),
             static_cast<QWidget *>(p5->cmb_OwnerStateUserType1), static_cast<QWidget *>(p5->cmb_OwnerStateUseType1),
             static_cast<QWidget *>(p5->cmb_OwnerStateType1), static_cast<QWidget *>(p5->cmb_Priority),
             static_cast<QWidget *>(p5->edt_OwnerFirstName), static_cast<QWidget *>(p5->edt_OwnerLastName)})
        watchExits({w});
}
