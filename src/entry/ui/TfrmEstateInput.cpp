// Key rules of the fields and the checks run when a field is left.
#include "entry/ui/TfrmEstate.h"

#include "common/AmountText.h"
#include "common/HelperText.h"
#include "common/Identifiers.h"
#include "common/SolarDate.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/HeaderSave.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TEntryInputFilter.h"

#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "entry/ui/SectionBPage.h"
#include "entry/ui/Table1Page.h"
#include "ui_EstatePage5.h"
#include "ui_EstatePage6.h"
#include "ui_HelpPaymentsPage.h"
#include "ui_PreparerPage.h"
#include "ui_TfrmEstate.h"

#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

const QString kError = u"خطا"_s;

// Entering a field, for the few fields whose entry does something.
class FieldEntryWatcher : public QObject
{
public:
    FieldEntryWatcher(QObject *parent, std::function<void(QWidget *)> entered)
        : QObject(parent)
        , m_entered(std::move(entered))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Coming back from a message box or another window is no entry.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_entered(static_cast<QWidget *>(watched));
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_entered;
};

} // namespace

void TfrmEstate::setUpInputRules()
{
    m_preparer->installInputRules(*m_input);
    m_help->installInputRules(*m_input);
    m_input->install({ui->edt_LastTraceCode, p5->edt_OwnerNationalCode, p5->edt_OwnerTIN, p5->edt_OwnerContractDate,
                         p5->edt_OwnerContractTime, p5->edt_OwnerTraceCode, p5->edt_OwnerRegPlaquePart,
                         p5->edt_PostNoShow, p5->edt_RowNumber, p6->edt_IPeriod, p6->edt_RowNumber2},
        KeyRule::Number);
    m_input->install({p5->edt_OwnerStateArea, p5->edt_OwnerShareAmount}, KeyRule::Percent);
    // An area or share typed with a stray second point would be no number at all, and stored
    // as none.
    for (QWidget *w : {p5->edt_OwnerStateArea, p5->edt_OwnerShareAmount})
        m_input->refuseSecondPoint(w);
    m_input->install({p5->edt_OwnerFirstName}, KeyRule::Char);
    m_input->install({p5->edt_OwnerLastName, p5->edt_OwnerContractNo, p5->mmo_OwnerAddress}, KeyRule::CharNumber);
    m_input->install({p5->edt_OwnerRegPlaqueMain, p5->edt_OwnerRegPlaqueSub}, KeyRule::NumberSlashDash);
    m_input->install({p5->edt_PostNumber}, KeyRule::Number);
    // Amounts take a minus too: typed at the end it turns the amount negative (and back).
    for (QLineEdit *e : amountEdits())
        m_input->install(e, KeyRule::Amount);

    // Everything else: Enter moves on and nothing can be pasted.
    for (QWidget *w : findChildren<QWidget *>()) {
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QRadioButton *>(w)
                || qobject_cast<QPlainTextEdit *>(w))
            && !m_input->hasRule(w))
            m_input->installNavigation(w);
    }

    // Exits checked here besides those the form watches itself.
    watchExits({p5->edt_OwnerNationalCode, m_preparer->ui().edt_FinanceMGRNationalCode});
    // Entering the contract number saves the row as the other fields left it.
    auto *entries = new FieldEntryWatcher(this, [this](QWidget *) {
        if (m_opened && !isSent() && !m_exits->checking() && isVisible())
            ProcSaveOwnerInfo();
    });
    p5->edt_OwnerContractNo->installEventFilter(entries);
}

QList<QLineEdit *> TfrmEstate::boundAmountEdits() const
{
    return m_table1->amountEdits()
        + QList<QLineEdit *> {m_help->ui().edt_HelpPrice1, m_help->ui().edt_HelpPrice2, m_help->ui().edt_HelpPrice3,
            m_help->ui().edt_HelpPrice4, m_help->ui().edt_HelpPrice5, m_help->ui().edt_HelpAcceptable1,
            m_help->ui().edt_HelpAcceptable2, m_help->ui().edt_HelpAcceptable3, m_help->ui().edt_HelpAcceptable4,
            m_help->ui().edt_HelpAcceptable5, m_help->ui().edt_HelpPriceS, m_help->ui().edt_HelpAcceptableS}
    + m_sectionB->amountEdits();
}

QList<QLineEdit *> TfrmEstate::table3AmountEdits() const
{
    QList<QLineEdit *> edits;
    for (QLineEdit *e : p6->pnl_Table3Lines->findChildren<QLineEdit *>()) {
        // The row's own lines; the declaration totals beside them are bound and read-only.
        if ((m_binder && !m_binder->fieldOf(e).isEmpty()) || e == p6->edt_InCreasePercent)
            continue;
        edits << e;
    }
    return edits;
}

QList<QLineEdit *> TfrmEstate::amountEdits() const
{
    return boundAmountEdits() + table3AmountEdits();
}

QList<QLineEdit *> TfrmEstate::percentEdits() const
{
    return m_help->percentEdits();
}

// ---- Exits -------------------------------------------------------------------------------

void TfrmEstate::onExit(QWidget *w)
{
    if (w == m_preparer->ui().edt_AgentNationalCode)
        agentNationalCodeExit();
    else if (w == m_preparer->ui().edt_FinanceMGRNationalCode)
        financeManagerNationalCodeExit();
    else if (w == p5->edt_OwnerNationalCode)
        ownerNationalCodeExit();
    else if (w == m_preparer->ui().edt_AgentLicenseDate || w == m_help->ui().edt_HelpPayDate1
        || w == m_help->ui().edt_HelpPayDate2 || w == m_help->ui().edt_HelpPayDate3
        || w == m_help->ui().edt_HelpPayDate4)
        checkValidDate(static_cast<TDateEdit *>(w));
    else if (w == p5->edt_OwnerContractDate) {
        checkValidDate(p5->edt_OwnerContractDate);
        setEditColor(w, Qt::white);
    } else if (w == p5->edt_OwnerContractTime)
        contractTimeExit();
    else if (w == p6->edt_IPeriod)
        periodMonthsExit();
    else if (w == p5->edt_OwnerStateArea)
        areaExit();
    else if (w == p5->mmo_OwnerAddress)
        addressExit();
    else if (w == p5->edt_OwnerShareAmount) {
        procShareTypeControl();
        setEditColor(w, Qt::white);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w);
               edit && (boundAmountEdits().contains(edit) || percentEdits().contains(edit)))
        DBEditUnSPSender(edit);
    else if (edit && table3AmountEdits().contains(edit)) {
        DBEditUnSPSenderRenet(edit);
        edt_ExemptShareExit(edit);
    } else if (w == p5->cm_GharadadType1 || w == p5->cmb_OwnerStateUserType1 || w == p5->cmb_OwnerStateUseType1
        || w == p5->cmb_OwnerStateType1 || w == p5->cmb_Priority || w == p5->edt_OwnerFirstName
        || w == p5->edt_OwnerLastName)
        ProcSaveOwnerInfo();
}

void TfrmEstate::showEntryMessage(const EntryMessage &m)
{
    MessageDlgRtl(m.text, m.title, m.kind, mbOK);
}

void TfrmEstate::agentNationalCodeExit()
{
    const QString code = m_preparer->ui().edt_AgentNationalCode->text();
    if (!code.isEmpty() && !CheckNationalCode(code)) {
        MessageDlgRtl(HelperText::kMsgInvalidNationalCode.toString(), HelperText::kTitleAttention.toString(),
            mtInformation, mbOK);
        focusLater(m_preparer->ui().edt_AgentNationalCode);
    }
}

void TfrmEstate::financeManagerNationalCodeExit()
{
    // Unlike the agent's code, an empty one is refused too.
    QLineEdit *edit = m_preparer->ui().edt_FinanceMGRNationalCode;
    if (!CheckNationalCode(edit->text())) {
        MessageDlgRtl(HelperText::kMsgInvalidNationalCode.toString(), HelperText::kTitleAttention.toString(),
            mtInformation, mbOK);
        focusLater(edit);
    }
}

void TfrmEstate::ownerNationalCodeExit()
{
    QLineEdit *edit = p5->edt_OwnerNationalCode;
    // Person type by the combo (none, natural, legal), nationality by its combo (Iranian, foreign).
    if (!CheckPersonIdEdit(edit, p5->cmb_ShakhsType1->currentIndex() + 1, p5->cmb_Nationality->currentIndex()))
        focusLater(edit);
    setEditColor(edit, Qt::white);
}

void TfrmEstate::checkValidDate(TDateEdit *edit)
{
    if (edit->isBlank())
        return;
    edit->setDateText(NormalizeDateText(edit->text()));
    if (!edit->isBlank() && !CheckTaxYearDate(edit->text()))
        focusLater(edit);
}

void TfrmEstate::contractTimeExit()
{
    QLineEdit *edit = p5->edt_OwnerContractTime;
    switch (EntryInputRules::contractTimeExit(edit->text())) {
    case EntryInputRules::MonthsCheck::Ok: setEditColor(edit, Qt::white); break;
    case EntryInputRules::MonthsCheck::Refused:
        MessageDlgRtl(EntryInputRules::contractTimeMessage(), kError, mtInformation, mbOK);
        edit->clear();
        setEditColor(edit, ErrorColor);
        focusLater(edit);
        break;
    case EntryInputRules::MonthsCheck::EmptyError: setEditColor(edit, ErrorColor); break;
    }
}

void TfrmEstate::periodMonthsExit()
{
    QLineEdit *edit = p6->edt_IPeriod;
    if (EntryInputRules::periodMonthsRefused(edit->text())) {
        MessageDlgRtl(EntryInputRules::periodMonthsMessage(), kError, mtInformation, mbOK);
        edit->clear();
        focusLater(edit);
    }
}

void TfrmEstate::areaExit()
{
    QLineEdit *edit = p5->edt_OwnerStateArea;
    const bool zero = EntryInputRules::areaIsZero(edit->text());
    setEditColor(edit, zero ? ErrorColor : QColor(Qt::white));
    p5->Grp_ErrArea->setVisible(zero);
    ProcSaveOwnerInfo();
    MoafiatM53Calculate();
    m_session.refreshRowChoices(RowChoiceField::Area | RowChoiceField::City);
    QLineEdit *over3 = p6->edt_IRentExemptionOver3Unit_1;
    if (Over3UnitAllowed(RowArea, RowCityCode)) {
        over3->setEnabled(true);
        setEditColor(over3, Qt::white);
    } else {
        over3->clear();
        over3->setEnabled(false);
        setEditColor(over3, InactiveColor);
    }
}

void TfrmEstate::addressExit()
{
    QPlainTextEdit *memo = p5->mmo_OwnerAddress;
    const QString collapsed = EntryInputRules::collapseDoubleDash(memo->toPlainText());
    if (collapsed != memo->toPlainText())
        memo->setPlainText(collapsed);
}
