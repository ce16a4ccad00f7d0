// Table 3's side of the property row: its choice boxes, shown from the row and stored with it
// by the property-rows page, which holds the row's load and save.
#include "entry/ui/TfrmEstate.h"

#include "data/TdmTaxreturn.h"
#include "entry/ui/PropertyRowsPage.h"
#include "entry/ui/StoredChoice.h"

#include "ui_Table3Page.h"

using namespace Qt::StringLiterals;

namespace {

// Table 3's choice boxes whose position is the stored code and whose text is stored beside it.
QList<RowChoiceBox> table3Combos(const Ui::Table3Page &p6)
{
    return {
        {p6.cmb_NoeEjare1, u"IRentType", u"IRentTypeDes", 3},
        {p6.cmb_GetRenetType, u"IPeriodOfPayRent", u"IPeriodOfPayRentDes", 4},
        {p6.cmb_q7, u"QLastYearIncome", u"QLastYearIncomeDesc", -1},
        {p6.cmb_q8, u"QCurrentYearIncome", u"QCurrentYearIncomeDesc", -1},
        {p6.cmb_QRelic, u"FieldTempInt3", u"IMortgagePriceTemp", -1},
    };
}

} // namespace

void TfrmEstate::refreshRowFromDataSet()
{
    m_session.loadRowChoices();
}

void TfrmEstate::ProcSaveOwnerInfo()
{
    m_rows->ProcSaveOwnerInfo();
}

void TfrmEstate::saveOwnerRowInMemory()
{
    m_rows->saveOwnerRowInMemory();
}

Table3Chain::ShownRow TfrmEstate::shownRowValues() const
{
    return m_rows->shownRowValues();
}

void TfrmEstate::loadTable3Choices()
{
    // An unanswered question shows no answer: a combo left on another row's answer would be
    // saved into this row.
    const TClientDataSet &o = m_dm.qOwnerInfo;
    for (const RowChoiceBox &c : table3Combos(*p6))
        selectRowCode(c.combo, o.value(QStringView(c.codeField)), c.none);
}

void TfrmEstate::appendTable3Choices(QList<std::pair<QString, QVariant>> &v) const
{
    appendRowChoices(table3Combos(*p6), v);
    if (p6->cmb_q7->currentIndex() < 0)
        v.append({u"QLastYearIncomeDesc"_s, QString()});
    if (p6->cmb_q8->currentIndex() < 0)
        v.append({u"QCurrentYearIncomeDesc"_s, QString()});
    if (p6->cmb_QRelic->currentIndex() < 0)
        v.append({u"IMortgagePriceTemp"_s, QString()});
}

// ---- Row choices ---------------------------------------------------------------------------

void TfrmEstate::cmb_NoeEjare1Change()
{
    m_session.refreshRowChoices(
        RowChoiceField::Contract | RowChoiceField::Use | RowChoiceField::Area | RowChoiceField::City);
    RowRentType = qint16(p6->cmb_NoeEjare1->currentIndex());
    procGhardadEjareTypeControl();
    ProcSaveOwnerInfo();
    MoafiatM53Calculate();
    m_table3->DiablePostDouble();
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
    onUser(p6->cmb_NoeEjare1, &TfrmEstate::cmb_NoeEjare1Change);
    onUser(p6->cmb_q7, &TfrmEstate::ProcSaveOwnerInfo);
    onUser(p6->cmb_q8, &TfrmEstate::ProcSaveOwnerInfo);
}
