/*
 * Runs the rules for the user's choices in the shown property row's combo boxes. Each user choice
 * calls its handler only while `m_takesChoices` allows it. The handler writes the choice into the
 * session's row, undoes a use combination the rules refuse, and emits signals so the page saves
 * the row, reapplies table 3's control state, shares out the area exemptions or trims a duplicate
 * row. Code that sets a combo calls the handler itself, and then the `takesChoices` gate does not
 * apply.
 */
#include "entry/ui/RowChoiceRules.h"

#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/ControlStateRules.h"
#include "entry/EntrySession.h"
#include "entry/OwnerRowRules.h"

#include "ui_PropertyRowsPage.h"

using namespace Qt::StringLiterals;

RowChoiceRules::RowChoiceRules(
    EntrySession &session, Ui::PropertyRowsPage &ui, std::function<bool()> takesChoices, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_ui(ui)
    , m_takesChoices(std::move(takesChoices))
{
    connectChoices();
}

void RowChoiceRules::connectChoices()
{
    const Ui::PropertyRowsPage &p = m_ui;
    // activated: the user's choice; choices made by code run their handler explicitly.
    const auto onUser = [this](QComboBox *combo, void (RowChoiceRules::*handler)()) {
        // `activated` fires only on user interaction, not on `setCurrentIndex`, so the handlers'
        // own `setCurrentIndex(-1)` calls do not run them again.
        connect(combo, &QComboBox::activated, this, [this, handler] {
            if (m_takesChoices())
                (this->*handler)();
        });
    };
    onUser(p.cm_GharadadType1, &RowChoiceRules::cm_GharadadType1Change);
    onUser(p.cmb_OwnerStateUserType1, &RowChoiceRules::cmb_OwnerStateUserType1Change);
    onUser(p.cmb_OwnerStateUseType1, &RowChoiceRules::cmb_OwnerStateUseType1Change);
    onUser(p.cmb_ShakhsType1, &RowChoiceRules::cmb_ShakhsType1Change);
    onUser(p.cm_ShareType1, &RowChoiceRules::cm_ShareType1Change);
    // These three choices have no rule of their own: the member pointer is the `rowToSave` signal,
    // so choosing only emits it.
    onUser(p.cmb_OwnerStateType1, &RowChoiceRules::rowToSave);
    onUser(p.cmb_Nationality, &RowChoiceRules::rowToSave);
    onUser(p.cmbOwnerOrg, &RowChoiceRules::rowToSave);
    // The order of priority is not saved here; it only makes the exemptions be shared out again.
    connect(p.cmb_Priority, &QComboBox::activated, this, [this] {
        if (m_takesChoices())
            Q_EMIT areaExemptionsDue();
    });
}

void RowChoiceRules::cm_GharadadType1Change()
{
    // The contract is left out of the mask; its value is written from the combo on the next line.
    m_session.refreshRowChoices(
        RowChoiceField::Rent | RowChoiceField::Use | RowChoiceField::Area | RowChoiceField::City);
    m_session.row().contractType = qint16(m_ui.cm_GharadadType1->currentIndex());
    Q_EMIT rowRulesDue();
    Q_EMIT rowToSave();
    Q_EMIT duplicateRowDue();
}

void RowChoiceRules::cmb_OwnerStateUserType1Change()
{
    // A refused combination clears only the kind-of-use combo. The signals still follow, so the
    // exemptions and the save see the cleared choice.
    if (!Control_NoeKarbari_MoredEstefade())
        m_ui.cmb_OwnerStateUserType1->setCurrentIndex(-1);
    Q_EMIT areaExemptionsDue();
    Q_EMIT rowToSave();
    Q_EMIT duplicateRowDue();
}

void RowChoiceRules::cmb_OwnerStateUseType1Change()
{
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    EntryRowChoices &row = m_session.row();
    m_session.refreshRowChoices(
        RowChoiceField::Rent | RowChoiceField::Contract | RowChoiceField::Area | RowChoiceField::City);
    row.useType = qint16(m_ui.cmb_OwnerStateUseType1->currentIndex());
    // On refusal the combo is emptied, but `useType` is stored as 15 rather than the combo's -1.
    if (!Control_NoeKarbari_MoredEstefade()) {
        m_ui.cmb_OwnerStateUseType1->setCurrentIndex(-1);
        row.useType = 15;
    }
    // Only residential rows take part in the area exemption's order.
    if (row.useType != 0) {
        o.edit();
        o.setValue(u"Priority", QVariant());
        m_ui.cmb_Priority->setCurrentIndex(-1);
        o.post();
        o.edit();
    }
    Q_EMIT rowRulesDue();
    Q_EMIT rowToSave();
    Q_EMIT areaExemptionsDue();
    Q_EMIT duplicateRowDue();
}

bool RowChoiceRules::Control_NoeKarbari_MoredEstefade()
{
    // The free function of the same name does the check from the two combo indices. Here a refusal
    // also shows the message, and the caller undoes the choice.
    if (::Control_NoeKarbari_MoredEstefade(
            m_ui.cmb_OwnerStateUserType1->currentIndex(), m_ui.cmb_OwnerStateUseType1->currentIndex()))
        return true;
    MessageDlgRtl(useCombinationMessage(), u"خطا"_s, mtInformation, mbOK);
    return false;
}

void RowChoiceRules::cmb_ShakhsType1Change()
{
    const int kind = PersonTypeChange(m_ui.cmb_ShakhsType1, m_ui.edt_OwnerFirstName, m_ui.edt_OwnerLastName);
    // Focus goes to the first name for kind 1 and to the last name for kind 2; any other value
    // leaves focus where it is.
    if (kind == 1)
        m_ui.edt_OwnerFirstName->setFocus(Qt::OtherFocusReason);
    else if (kind == 2)
        m_ui.edt_OwnerLastName->setFocus(Qt::OtherFocusReason);
    Q_EMIT rowToSave();
}

void RowChoiceRules::cm_ShareType1Change()
{
    // The share is checked against its type once the user has had the chance to type it: when
    // the share is left. Choosing the type first (a new row's share is still 0) only saves it;
    // a share already typed is checked against the new type at once.
    const QString share = m_ui.edt_OwnerShareAmount->text().trimmed();
    bool number = false;
    const double value = share.toDouble(&number);
    // "" or "0" (also "0.0") only saves the row. "12.5", or text that is not a number such as
    // "abc", is checked against the new type at once.
    if (share.isEmpty() || (number && value == 0.0)) {
        Q_EMIT rowToSave();
        return;
    }
    Q_EMIT shareCheckDue();
}
