// Which controls apply to the choices made so far: the row control state of table 3, the
// preparer, the table-4 and auditor combos and the colours of the edits.
#include "entry/ui/TfrmEstate.h"

#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/PropertyRowsPage.h"

#include "ui_EstatePage6.h"
#include "ui_PropertyRowsPage.h"

#include <QPalette>
#include <QScopedValueRollback>

#include <utility>

using namespace Qt::StringLiterals;

void TfrmEstate::setEditColor(QWidget *edit, const QColor &color)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, color);
    // A disabled edit keeps the colour too: "does not apply" is what the colour says.
    pal.setColor(QPalette::Disabled, QPalette::Base, color);
    edit->setPalette(pal);
}

QColor TfrmEstate::editColor(const QWidget *edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Base);
}

void TfrmEstate::applyRowDecision(const RowControlDecision &d)
{
    for (int i = 0; i < RowEditCount; ++i) {
        const LineState &s = d.lines[size_t(i)];
        QLineEdit *edit = table3Edit(RowEdit(i));
        if (!edit)
            continue;
        if (s.text == TextChange::Empty)
            edit->clear();
        else if (s.text == TextChange::Zero)
            edit->setText(u"0"_s);
        if (s.enabled >= 0)
            edit->setEnabled(s.enabled == 1);
        if (s.colour == Colour::White)
            setEditColor(edit, Qt::white);
        else if (s.colour == Colour::Inactive)
            setEditColor(edit, InactiveColor);
    }
    QComboBox *renet = p6->cmb_GetRenetType;
    if (d.renetSelection != RenetSelection::Keep) {
        const int current = renet->currentIndex();
        int wanted = -1;
        switch (d.renetSelection) {
        case RenetSelection::FullDeposit: wanted = 3; break;
        case RenetSelection::ClearFullDeposit: wanted = current == 3 ? -1 : current; break;
        default: break;
        }
        if (current != wanted) {
            renet->setCurrentIndex(wanted);
            if (wanted < 0)
                forgetRenetChoice();
            cmb_GetRenetTypeChange();
        }
    }
    if (d.renetEnabled >= 0)
        renet->setEnabled(d.renetEnabled == 1);
    setCaptionsByRentType(d.captions);
}

void TfrmEstate::forgetRenetChoice()
{
    // A cleared manner is cleared in the row too: the save skips an empty combo, and the row
    // would otherwise keep a manner its contract no longer allows.
    TClientDataSet &o = m_dm.qOwnerInfo;
    if (!o.active() || o.isEmpty() || isSent() || m_writeBlocked)
        return;
    o.edit();
    o.setValue(u"IPeriodOfPayRent", -1);
    o.setValue(u"IPeriodOfPayRentDes", QString());
}

void TfrmEstate::procGhardadEjareTypeControl()
{
    RowChoices row {RowRentType, RowContractType, RowUseType, RowRelicAnswer, RowArea, RowCityCode};
    const RowControlDecision d = ::procGhardadEjareTypeControl(row);
    // Emptying the over-three-units line here is part of this control state: the line's own
    // handling would apply the control state again from the row as last saved, which does not
    // hold the choice being made yet. The row is saved and the area exemptions shared out once
    // the state is complete instead.
    bool over3Cleared = false;
    {
        const QScopedValueRollback inControl(m_inRowControl, true);
        m_rowRulesPending = false;
        applyRowDecision(d);
        if (d.recomputeRentSum)
            edt_IRentPriceSum1Change();
        over3Cleared = std::exchange(m_rowRulesPending, false);
    }
    if (over3Cleared) {
        ProcSaveOwnerInfo();
        MoafiatM53Calculate();
    }
}

void TfrmEstate::procGhardadEjareTypeControlWithoutEmptyText()
{
    RowChoices row {RowRentType, RowContractType, RowUseType, RowRelicAnswer, RowArea, RowCityCode};
    applyRowDecision(::procGhardadEjareTypeControlWithoutEmptyText(row));
}

void TfrmEstate::ActCalculate()
{
    for (RowEdit l : ActCalculateLines())
        table3Edit(l)->setEnabled(true);
}

void TfrmEstate::NotActCalculate()
{
    for (RowEdit l : ActCalculateLines())
        table3Edit(l)->setEnabled(false);
}

void TfrmEstate::SetEnableStatusEjareText()
{
    setCaptionsByRentType(captionModeForRentType(RowRentType));
}

void TfrmEstate::setCaptionsByRentType(CaptionMode mode)
{
    if (mode == CaptionMode::Keep)
        return;
    const QList<QLabel *> sublease = {p6->lbl_IPaymentsForLeasedM53, p6->lbl_IRentMinusPayment};
    const QList<QLabel *> firstHand = {p6->lbl_ILeasedLandT7M53, p6->lbl_Note11, p6->lbl_IRentExemption150m,
        p6->lbl_IRentExemption300m, p6->lbl_IRentExemptionOver3Unit, p6->lbl_IDiscountSum, p6->lbl_IIncomeRentNpure,
        p6->lbl_Deduct1, p6->lbl_Deduct2, p6->lbl_Deduct3, p6->lbl_Add2, p6->lbl_IPaidRentM55, p6->lbl_IPureIncome,
        p6->lbl_ICostReceiptRentM53, p6->lbl_IConstructionByRenterT5M53};
    for (QLabel *l : sublease)
        l->setEnabled(mode != CaptionMode::FirstHand);
    for (QLabel *l : firstHand)
        l->setEnabled(mode != CaptionMode::Sublease);
}

void TfrmEstate::procShareTypeControl()
{
    const Ui::PropertyRowsPage &p5 = m_rows->ui();
    switch (::procShareTypeControl(p5.cm_ShareType1->currentIndex(), p5.edt_OwnerShareAmount->text())) {
    case ShareCheck::BadAmount:
        MessageDlgRtl(shareAmountMessage(), u"خطا"_s, mtInformation, mbOK);
        p5.edt_OwnerShareAmount->clear();
        focusLater(p5.edt_OwnerShareAmount);
        return;
    case ShareCheck::NoShareType:
        MessageDlgRtl(shareTypeMessage(), u"خطا"_s, mtInformation, mbOK);
        focusLater(p5.cm_ShareType1);
        return;
    case ShareCheck::Ok: ProcSaveOwnerInfo(); return;
    }
}

void TfrmEstate::setEjareCombo_IRentType(int declarationRentType)
{
    // The new row starts from its own empty choices: the rent-type handling below keeps what
    // the row leaves unanswered, and would apply the previous row's contract (a full deposit
    // forcing its manner of receiving rent) or heritage answer to this one.
    refreshRowFromDataSet();
    p6->cmb_NoeEjare1->setCurrentIndex(declarationRentType == 1 ? 0 : declarationRentType == 2 ? 1 : -1);
    ProcSaveOwnerInfo();
    cmb_NoeEjare1Change();
}
