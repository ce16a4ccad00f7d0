// The amount edits: live formatting of every amount, and the place where the table-3 chain
// and the exemption rules are wired to the edits.
#include "entry/ui/TfrmEstate.h"

#include "common/AmountText.h"
#include "data/TdmTaxreturn.h"

#include "ui_EstatePage6.h"

using namespace Qt::StringLiterals;

namespace {

// The row field behind each line edit of table 3, in the order of the form.
const std::pair<const char16_t *, const char16_t *> kTable3Fields[] = {
    {u"IMortgagePrice", u"edt_IMortgagePrice1"},
    {u"IIncomeOfMortgage", u"edt_IncomeOfMortgage1"},
    {u"IRentPriceInPeriod", u"edt_IRentPriceInPeriod1"},
    {u"IRentFurniturePrice", u"edt_RentFurniturePrice"},
    {u"IPaidCostByRenter", u"edt_IPaidCostByRenter1"},
    {u"IRentPriceSum", u"edt_IRentPriceSum1"},
    {u"IPaymentsForLeasedM53", u"edt_IPaymentsForLeasedM53_1"},
    {u"IRentMinusPayment", u"edt_IRentMinusPayment1"},
    {u"ILeasedLandT7M53", u"edt_ILeasedLandT7M53_1"},
    {u"IRentExemption150m", u"edt_IRentExemption150m_1"},
    {u"IRentExemption300m", u"edt_IRentExemption300m_1"},
    {u"IRentExemptionOver3Unit", u"edt_IRentExemptionOver3Unit_1"},
    {u"IDiscountSum", u"edt_IDiscountSum1"},
    {u"IIncomeRentNpure", u"edt_IIncomeRentNpure1"},
    {u"IPaidRentM55", u"edt_IPaidRentM55_1"},
    {u"IPureIncome", u"edt_IPureIncome1"},
    {u"ICostReceiptRentM53", u"edt_ICostReceiptRentM53_1"},
    {u"IConstructionByRenterT5M53", u"edt_IConstructionByRenterT5M53_1"},
    {u"Exempt_M137", u"edt_Exempt_M137"},
    {u"Exempt_Helps", u"edt_Exempt_Helps"},
    {u"Exempt_EWageM84_M57", u"edt_Exempt_EWageM84_M57"},
    {u"Exempt_ETC_T2M57", u"edt_Exempt_ETC_T2M57"},
    {u"Exempt_DamageInExeM165", u"edt_Exempt_DamageInExeM165"},
    {u"Exempt_Tashilat", u"edt_Exempt_Tashilat"},
    {u"Exempt_ETC", u"edt_Exempt_ETC"},
    {u"IExemption", u"edt_IExemption1"},
    {u"ITaxableIncome", u"edt_ITaxableIncome1"},
    {u"ITax", u"edt_ITax1"},
    {u"ILastYearIncome", u"edt_LastYearIncome"},
    {u"ICurrentYearIncome", u"edt_CurrentYearIncome"},
    {u"IInCreasePercent", u"edt_InCreasePercent"},
    {u"IDiscountInTaxM131", u"edt_IDiscountInTaxM131_1"},
    {u"IExemptionNationalRelic", u"edt_IExemptionNationalRelic1"},
    {u"IPayableTax", u"edt_IPayableTax1"},
    {u"IPaidTax", u"edt_IPaidTax1"},
    {u"IRemainingPayableTax", u"edt_IRemainingPayableTax1"},
};

} // namespace

void TfrmEstate::connectTable3()
{
    for (QLineEdit *e : boundAmountEdits())
        connect(e, &QLineEdit::textChanged, this, [this, e] { SeparatorNumber(e); });
    for (QLineEdit *e : percentEdits())
        connect(e, &QLineEdit::textChanged, this, [this, e] { CheckNumberPointEnter(e); });
    for (QLineEdit *e : table3AmountEdits()) {
        connect(e, &QLineEdit::textChanged, this, [this, e] { EdtSeparatorNumber(e); });
        e->installEventFilter(this);
    }
    connectRowChoices();
}

void TfrmEstate::loadTable3Amounts()
{
    const TClientDataSet &o = m_dm.qOwnerInfo;
    for (const auto &[field, editName] : kTable3Fields) {
        auto *edit = findChild<QLineEdit *>(QString::fromUtf16(editName));
        const QString text = o.active() && !o.isEmpty() ? o.asString(QStringView(field)) : QString();
        edit->setText(text);
    }
    // The increase percent shows "0" when the row has none.
    if (p6->edt_InCreasePercent->text().isEmpty())
        p6->edt_InCreasePercent->setText(u"0"_s);
}

void TfrmEstate::edt_IRentPriceSum1Change()
{
    // Recomputes table 3 from the received-rent total; runs with the table-3 chain.
}

void TfrmEstate::SumRemainingByRentType()
{
    // Section B rows 1 and 2; runs with the table-3 chain.
}
