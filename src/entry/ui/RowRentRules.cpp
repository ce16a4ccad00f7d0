/*
 * Turns the screen-free row decisions of ControlStateRules into table 3's state. table3Edit maps
 * each decision line to its edit, and applyRowDecision empties, zeroes, enables and colours those
 * edits, moves the manner-of-receiving-rent combo and sets the caption groups.
 * procGhardadEjareTypeControl runs this inside an m_applying guard, so anything that calls
 * applyAgainLater during that pass only sets m_pending, and the row save and area sharing are
 * asked for once, after the guard ends. Follow-up work leaves only through signals, which the page
 * owner wires up. setRowControls must have been called before procShareTypeControl, which
 * dereferences both of m_row's controls.
 */
#include "entry/ui/RowRentRules.h"

#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/EntrySession.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/FieldExits.h"

#include "ui_Table3Page.h"

#include <QScopedValueRollback>

#include <utility>

using namespace Qt::StringLiterals;

RowRentRules::RowRentRules(EntrySession &session, Ui::Table3Page &table3, FieldExits &exits, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_ui(table3)
    , m_exits(exits)
{
}

// Maps each RowEdit to its edit in the generated Table3Page form; Count is only the end marker
// and, like any value outside the enum, yields nullptr.
QLineEdit *RowRentRules::table3Edit(RowEdit line) const
{
    switch (line) {
    case RowEdit::MortgagePrice: return m_ui.edt_IMortgagePrice1;
    case RowEdit::IncomeOfMortgage: return m_ui.edt_IncomeOfMortgage1;
    case RowEdit::RentPriceInPeriod: return m_ui.edt_IRentPriceInPeriod1;
    case RowEdit::RentFurniturePrice: return m_ui.edt_RentFurniturePrice;
    case RowEdit::PaidCostByRenter: return m_ui.edt_IPaidCostByRenter1;
    case RowEdit::PaymentsForLeased: return m_ui.edt_IPaymentsForLeasedM53_1;
    case RowEdit::RentMinusPayment: return m_ui.edt_IRentMinusPayment1;
    case RowEdit::LeasedLand: return m_ui.edt_ILeasedLandT7M53_1;
    case RowEdit::ExemptionOver3Unit: return m_ui.edt_IRentExemptionOver3Unit_1;
    case RowEdit::DiscountSum: return m_ui.edt_IDiscountSum1;
    case RowEdit::IncomeRentNpure: return m_ui.edt_IIncomeRentNpure1;
    case RowEdit::PaidRentM55: return m_ui.edt_IPaidRentM55_1;
    case RowEdit::PureIncome: return m_ui.edt_IPureIncome1;
    case RowEdit::CostReceiptRent: return m_ui.edt_ICostReceiptRentM53_1;
    case RowEdit::ConstructionByRenter: return m_ui.edt_IConstructionByRenterT5M53_1;
    case RowEdit::Exemption: return m_ui.edt_IExemption1;
    case RowEdit::DiscountInTax: return m_ui.edt_IDiscountInTaxM131_1;
    case RowEdit::ExemptionNationalRelic: return m_ui.edt_IExemptionNationalRelic1;
    case RowEdit::PaidTax: return m_ui.edt_IPaidTax1;
    case RowEdit::Count: break;
    }
    return nullptr;
}

// Gathers the session's current row answers in the field order RowChoices expects; the decision
// functions read only these, never the page.
RowChoices RowRentRules::rowChoices() const
{
    const EntryRowChoices &r = m_session.row();
    return {r.rentType, r.contractType, r.useType, r.relicAnswer, r.area, r.cityCode};
}

void RowRentRules::applyRowDecision(const RowControlDecision &d)
{
    // Walks every line index from 0 to RowEditCount-1 and skips a line that has no edit.
    for (int i = 0; i < RowEditCount; ++i) {
        const LineState &s = d.lines[size_t(i)];
        QLineEdit *edit = table3Edit(RowEdit(i));
        if (!edit)
            continue;
        // Within a LineState, a text change other than Empty or Zero, a negative enabled value and
        // a colour other than White or Inactive each leave that aspect of the edit untouched.
        if (s.text == TextChange::Empty)
            edit->clear();
        else if (s.text == TextChange::Zero)
            edit->setText(u"0"_s);
        // enabled is tri-state: 1 enables, 0 disables, and a negative value keeps the current
        // state.
        if (s.enabled >= 0)
            edit->setEnabled(s.enabled == 1);
        if (s.colour == Colour::White)
            setEditColor(edit, Qt::white);
        else if (s.colour == Colour::Inactive)
            setEditColor(edit, InactiveColor);
    }
    QComboBox *renet = m_ui.cmb_GetRenetType;
    if (d.renetSelection != RenetSelection::Keep) {
        const int current = renet->currentIndex();
        int wanted = -1;
        // FullDeposit selects item 3. ClearFullDeposit drops to no selection only when item 3 is
        // current and otherwise keeps the current item, so with item 1 current, wanted is 1 and
        // nothing happens.
        switch (d.renetSelection) {
        case RenetSelection::FullDeposit: wanted = 3; break;
        case RenetSelection::ClearFullDeposit: wanted = current == 3 ? -1 : current; break;
        default: break;
        }
        // Only a real change is applied and announced, so a decision that matches the combo emits
        // no renetChanged; an emptied combo is also cleared in the row.
        if (current != wanted) {
            renet->setCurrentIndex(wanted);
            if (wanted < 0)
                forgetRenetChoice();
            Q_EMIT renetChanged();
        }
    }
    if (d.renetEnabled >= 0)
        renet->setEnabled(d.renetEnabled == 1);
    // Captions are set last; CaptionMode::Keep leaves them as they are.
    setCaptionsByRentType(d.captions);
}

void RowRentRules::forgetRenetChoice()
{
    // A cleared manner is cleared in the row too: the save skips an empty combo, and the row
    // would otherwise keep a manner its contract no longer allows.
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    // Nothing is written without an open, non-empty owner record, or once the declaration is sent
    // or file writes are blocked.
    if (!o.active() || o.isEmpty() || m_session.isSent() || m_session.files().writesBlocked())
        return;
    o.edit();
    // The cleared code is -1, matching the combo's empty index, with an empty description stored
    // beside it.
    o.setValue(u"IPeriodOfPayRent", -1);
    o.setValue(u"IPeriodOfPayRentDes", QString());
}

void RowRentRules::procGhardadEjareTypeControl()
{
    const RowControlDecision d = ::procGhardadEjareTypeControl(rowChoices());
    // Emptying the over-three-units line here is part of this control state: the line's own
    // handling would apply the control state again from the row as last saved, which does not
    // hold the choice being made yet. The row is saved and the area exemptions shared out once
    // the state is complete instead.
    bool over3Cleared = false;
    {
        // The rollback restores m_applying when the block ends, so applying() is true only while
        // the decision and the rent-sum request run. m_pending is reset so that only emptying done
        // in this pass counts.
        const QScopedValueRollback inControl(m_applying, true);
        m_pending = false;
        applyRowDecision(d);
        if (d.recomputeRentSum)
            Q_EMIT rentSumDue();
        // Reads and resets the flag in one step, so the next pass starts clear.
        over3Cleared = std::exchange(m_pending, false);
    }
    // Save and area sharing are asked for after m_applying is back to its old value, so their
    // handlers do not see the rules as still being applied.
    if (over3Cleared) {
        Q_EMIT rowSaveDue();
        Q_EMIT areaExemptionsDue();
    }
}

void RowRentRules::procGhardadEjareTypeControlWithoutEmptyText()
{
    // Applies the same kind of decision without the pending handling and without asking for the
    // rent total.
    applyRowDecision(::procGhardadEjareTypeControlWithoutEmptyText(rowChoices()));
}

void RowRentRules::ActCalculate()
{
    // table3Edit is dereferenced without a check, so every line ActCalculateLines returns must map
    // to an edit.
    for (RowEdit l : ActCalculateLines())
        table3Edit(l)->setEnabled(true);
}

void RowRentRules::NotActCalculate()
{
    for (RowEdit l : ActCalculateLines())
        table3Edit(l)->setEnabled(false);
}

void RowRentRules::SetEnableStatusEjareText()
{
    // Sets only the captions, from the row's stored rent type; lines and combo stay as they are.
    setCaptionsByRentType(captionModeForRentType(m_session.row().rentType));
}

void RowRentRules::setCaptionsByRentType(CaptionMode mode)
{
    if (mode == CaptionMode::Keep)
        return;
    const Ui::Table3Page &p = m_ui;
    const QList<QLabel *> sublease = {p.lbl_IPaymentsForLeasedM53, p.lbl_IRentMinusPayment};
    const QList<QLabel *> firstHand = {p.lbl_ILeasedLandT7M53, p.lbl_Note11, p.lbl_IRentExemption150m,
        p.lbl_IRentExemption300m, p.lbl_IRentExemptionOver3Unit, p.lbl_IDiscountSum, p.lbl_IIncomeRentNpure,
        p.lbl_Deduct1, p.lbl_Deduct2, p.lbl_Deduct3, p.lbl_Add2, p.lbl_IPaidRentM55, p.lbl_IPureIncome,
        p.lbl_ICostReceiptRentM53, p.lbl_IConstructionByRenterT5M53};
    // A caption group is disabled only in the other group's mode: FirstHand disables the sublease
    // captions, Sublease disables the first-hand ones, and any other mode enables both.
    for (QLabel *l : sublease)
        l->setEnabled(mode != CaptionMode::FirstHand);
    for (QLabel *l : firstHand)
        l->setEnabled(mode != CaptionMode::Sublease);
}

void RowRentRules::procShareTypeControl()
{
    switch (::procShareTypeControl(m_row.shareType->currentIndex(), m_row.shareAmount->text())) {
    // A rejected amount is emptied and gets the focus back, and the row is not saved with it.
    case ShareCheck::BadAmount:
        MessageDlgRtl(shareAmountMessage(), u"خطا"_s, mtInformation, mbOK);
        m_row.shareAmount->clear();
        m_exits.focusLater(m_row.shareAmount);
        return;
    // A missing share type keeps the typed amount and sends the focus to the type instead; only Ok
    // saves the row.
    case ShareCheck::NoShareType:
        MessageDlgRtl(shareTypeMessage(), u"خطا"_s, mtInformation, mbOK);
        m_exits.focusLater(m_row.shareType);
        return;
    case ShareCheck::Ok: Q_EMIT rowSaveDue(); return;
    }
}

void RowRentRules::setEjareCombo_IRentType(int declarationRentType)
{
    // The new row starts from its own empty choices: the rent-type handling below keeps what
    // the row leaves unanswered, and would apply the previous row's contract (a full deposit
    // forcing its manner of receiving rent) or heritage answer to this one.
    m_session.loadRowChoices();
    // Declaration type 1 selects item 0, type 2 selects item 1, and 0 or any other value leaves no
    // rent type; for example, a sublease declaration (2) sets index 1.
    m_ui.cmb_NoeEjare1->setCurrentIndex(declarationRentType == 1 ? 0 : declarationRentType == 2 ? 1 : -1);
    Q_EMIT rowSaveDue();
    Q_EMIT rentTypeChanged();
}
