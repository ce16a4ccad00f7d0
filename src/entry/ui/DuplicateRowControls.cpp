/*
 * Switches the table-3 amount edits and row questions between the locked state of a duplicate
 * postal-code row and the open state of a row of its own. Both directions also set each edit's
 * background with setEditColor. The heritage-exemption edit opens only when the session row is
 * residential and its heritage answer is yes. unlock() stores the combo's current heritage answer
 * into the session row before it decides.
 */
#include "entry/ui/DuplicateRowControls.h"

#include "entry/EntrySession.h"
#include "entry/ui/EditColors.h"

#include "ui_Table3Page.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The seven row exemptions.
QList<QLineEdit *> rowExemptEdits(const Ui::Table3Page &p6)
{
    return {p6.edt_Exempt_M137, p6.edt_Exempt_Helps, p6.edt_Exempt_EWageM84_M57, p6.edt_Exempt_ETC_T2M57,
        p6.edt_Exempt_DamageInExeM165, p6.edt_Exempt_Tashilat, p6.edt_Exempt_ETC};
}

// What a duplicate row cannot carry: everything typed except the deposit.
QList<QLineEdit *> duplicateLockedEdits(const Ui::Table3Page &p6)
{
    return QList<QLineEdit *> {p6.edt_IncomeOfMortgage1, p6.edt_IRentPriceInPeriod1, p6.edt_RentFurniturePrice,
               p6.edt_IPaidCostByRenter1, p6.edt_IPaymentsForLeasedM53_1, p6.edt_ILeasedLandT7M53_1,
               p6.edt_IRentExemptionOver3Unit_1, p6.edt_IPaidRentM55_1, p6.edt_IConstructionByRenterT5M53_1}
    + rowExemptEdits(p6)
        + QList<QLineEdit *> {p6.edt_LastYearIncome, p6.edt_CurrentYearIncome, p6.edt_IDiscountInTaxM131_1,
            p6.edt_IExemptionNationalRelic1, p6.edt_IPaidTax1};
}

// The discount in tax keeps its own background when it applies.
const QColor DiscountInTaxColor {QRgb(0xB9C2D0)};

} // namespace

void DuplicateRowControls::unlock()
{
    const Ui::Table3Page &p6 = m_ui;
    // These edits are enabled and turned white.
    for (QLineEdit *e :
        QList<QLineEdit *> {p6.edt_IPaymentsForLeasedM53_1, p6.edt_ILeasedLandT7M53_1, p6.edt_IRentExemptionOver3Unit_1,
            p6.edt_IPaidRentM55_1, p6.edt_IConstructionByRenterT5M53_1}
            + rowExemptEdits(p6)
            + QList<QLineEdit *> {p6.edt_LastYearIncome, p6.edt_CurrentYearIncome, p6.edt_IPaidTax1}) {
        e->setEnabled(true);
        setEditColor(e, Qt::white);
    }
    // The furniture price is only recoloured here; its enabled state is not touched.
    setEditColor(p6.edt_RentFurniturePrice, Qt::white);
    p6.edt_IDiscountInTaxM131_1->setEnabled(true);
    setEditColor(p6.edt_IDiscountInTaxM131_1, DiscountInTaxColor);
    for (QComboBox *c : {p6.cmb_q7, p6.cmb_q8, p6.cmb_QRelic})
        c->setEnabled(true);
    // The answer is stored only when the combo has a selection, so an index of -1 leaves the row's
    // earlier answer.
    if (p6.cmb_QRelic->currentIndex() >= 0)
        m_session.row().relicAnswer = qint16(p6.cmb_QRelic->currentIndex());
    showRelicLine();
}

void DuplicateRowControls::showRelicLine()
{
    // The heritage exemption applies to a residential rent whose heritage question is yes.
    QLineEdit *relic = m_ui.edt_IExemptionNationalRelic1;
    // Rent type 0 with heritage answer 1 opens the edit. For example, type 0 with answer 0 clears
    // the edit and greys it.
    if (m_session.row().rentType == 0 && m_session.row().relicAnswer == 1) {
        relic->setEnabled(true);
        setEditColor(relic, Qt::white);
    } else {
        relic->clear();
        relic->setEnabled(false);
        setEditColor(relic, InactiveColor);
    }
}

void DuplicateRowControls::lock()
{
    const Ui::Table3Page &p6 = m_ui;
    for (QLineEdit *e : duplicateLockedEdits(p6)) {
        // Edits that are already disabled keep their current colour, for example a heritage edit
        // that is already inactive.
        if (!e->isEnabled())
            continue;
        e->setEnabled(false);
        setEditColor(e, InactiveColor);
    }
    for (QComboBox *c : {p6.cmb_q7, p6.cmb_q8, p6.cmb_QRelic})
        c->setEnabled(false);
}
