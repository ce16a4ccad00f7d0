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
#include "entry/ui/AmountEdits.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TEntryInputFilter.h"

#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "ui_EstatePage1.h"
#include "ui_EstatePage3.h"
#include "ui_EstatePage4.h"
#include "ui_EstatePage5.h"
#include "ui_HelpPaymentsPage.h"
#include "ui_PreparerPage.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

const QString kError = u"خطا"_s;

// Neither empty nor the untouched mask.
bool dateFilled(const QString &text)
{
    return !text.trimmed().isEmpty() && text != HelperText::kEmptyDateText
        && TDateEdit::storedForm(text) != u"13  /  /"_s;
}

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
    m_input->install(
        {ui->edt_LastTraceCode, p1->Edt_FromDate, p1->Edt_ToDate, p1->Edt_TaxPayerBirthDate, p1->Edt_TaxPayerIDNO,
            p1->Edt_TaxPayerSerial, p1->Edt_TaxPayerSeri1, p1->Edt_NationalCode, p1->Edt_OtherNationalityCode,
            p1->Edt_PreTel, p1->Edt_TaxPayerTel, p1->Edt_PreFax, p1->Edt_TaxPayerFax, p1->Edt_Mobile,
            p1->Edt_PelakBakhsh, p1->Edt_CodeHoze, p1->Edt_Edare, p5->edt_OwnerNationalCode, p5->edt_OwnerTIN,
            p5->edt_OwnerContractDate, p5->edt_OwnerContractTime, p5->edt_OwnerTraceCode, p5->edt_OwnerRegPlaquePart,
            p5->edt_PostNoShow, p5->edt_RowNumber},
        KeyRule::Number);
    m_input->install({p5->edt_OwnerStateArea, p5->edt_OwnerShareAmount}, KeyRule::Percent);
    // An area or share typed with a stray second point would be no number at all, and stored
    // as none.
    for (QWidget *w : {p5->edt_OwnerStateArea, p5->edt_OwnerShareAmount})
        m_input->refuseSecondPoint(w);
    m_input->install(
        {p1->Edt_TaxPayerFirstName, p1->Edt_TaxPayerLastName, p1->Edt_TaxPayerFatherName, p1->Edt_TaxPayerBirthPlace,
            p1->Edt_WorkPlaceCity1, p1->Edt_TaxPayerSeri2, p5->edt_OwnerFirstName},
        KeyRule::Char);
    m_input->install({p5->edt_OwnerLastName, p5->edt_OwnerContractNo, p5->mmo_OwnerAddress, p1->Edt_WorkPlaceAddress1},
        KeyRule::CharNumber);
    m_input->install({p1->Edt_ParvadeClass}, KeyRule::NumberSlash);
    m_input->install({p1->Edt_PelakAsli, p1->Edt_PelakFarei, p5->edt_OwnerRegPlaqueMain, p5->edt_OwnerRegPlaqueSub},
        KeyRule::NumberSlashDash);
    m_input->install({p1->Edt_codePosti1}, KeyRule::PostalFirst);
    m_input->install({p1->Edt_codePosti2}, KeyRule::PostalSecond);
    m_input->install({p5->edt_PostNumber}, KeyRule::Number);
    // Amounts take a minus too: typed at the end it turns the amount negative (and back).
    for (QLineEdit *e : boundAmountEdits())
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
    return {p4->edt_Exempt1, p4->edt_Exempt2, p4->edt_Exempt3, p4->edt_Exempt4, p4->edt_Exempt5, p4->edt_Exempt6,
        p4->edt_Exempt7, p4->edt_ExemptSum, m_help->ui().edt_HelpPrice1, m_help->ui().edt_HelpPrice2,
        m_help->ui().edt_HelpPrice3, m_help->ui().edt_HelpPrice4, m_help->ui().edt_HelpPrice5,
        m_help->ui().edt_HelpAcceptable1, m_help->ui().edt_HelpAcceptable2, m_help->ui().edt_HelpAcceptable3,
        m_help->ui().edt_HelpAcceptable4, m_help->ui().edt_HelpAcceptable5, m_help->ui().edt_HelpPriceS,
        m_help->ui().edt_HelpAcceptableS, p3->edt_CRemainingPayableTaxFirstHand, p3->edt_CRemainingPayableTaxSecondHand,
        p3->edt_CRemainingPayableTax, p3->edt_CExemption, p3->edt_CTaxableIncome, p3->edt_CTax, p3->edt_CPaidTax};
}

QList<QLineEdit *> TfrmEstate::percentEdits() const
{
    return m_help->percentEdits();
}

// ---- Exits -------------------------------------------------------------------------------

void TfrmEstate::onExit(QWidget *w)
{
    if (w == p1->Edt_FromDate)
        Edt_FromDateExit();
    else if (w == p1->Edt_ToDate)
        Edt_ToDateExit();
    else if (w == p1->Edt_PreTel)
        phonePrefixExit(p1->Edt_PreTel, false);
    else if (w == p1->Edt_PreFax)
        phonePrefixExit(p1->Edt_PreFax, true);
    else if (w == p1->Edt_TaxPayerTel || w == p1->Edt_TaxPayerFax)
        phoneNumberExit(static_cast<QLineEdit *>(w));
    else if (w == p1->Edt_Mobile)
        mobileExit();
    else if (w == m_preparer->ui().edt_AgentNationalCode)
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
    else if (w == p5->edt_OwnerStateArea)
        areaExit();
    else if (w == p5->mmo_OwnerAddress)
        addressExit();
    else if (w == p5->edt_OwnerShareAmount) {
        procShareTypeControl();
        setEditColor(w, Qt::white);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w);
               edit && (boundAmountEdits().contains(edit) || percentEdits().contains(edit)))
        m_amounts->DBEditUnSPSender(edit);
    else if (w == p5->cm_GharadadType1 || w == p5->cmb_OwnerStateUserType1 || w == p5->cmb_OwnerStateUseType1
        || w == p5->cmb_OwnerStateType1 || w == p5->cmb_Priority || w == p5->edt_OwnerFirstName
        || w == p5->edt_OwnerLastName)
        ProcSaveOwnerInfo();
}

void TfrmEstate::showEntryMessage(const EntryMessage &m)
{
    MessageDlgRtl(m.text, m.title, m.kind, mbOK);
}

void TfrmEstate::Edt_FromDateExit()
{
    periodDateExit(true);
}

void TfrmEstate::Edt_ToDateExit()
{
    periodDateExit(false);
}

void TfrmEstate::periodDateExit(bool start)
{
    TDateEdit *self = start ? p1->Edt_FromDate : p1->Edt_ToDate;
    TDateEdit *other = start ? p1->Edt_ToDate : p1->Edt_FromDate;
    const QString text = self->text();

    // A valid date pulls the other end of the period into its year.
    if (dateFilled(text) && IsValidSolarDate(text)) {
        TClientDataSet &e = m_dm.qEstate;
        e.edit();
        self->setDateText(NormalizeDateText(text));
        const QString otherText = other->text();
        other->setDateText(self->text().left(4) + otherText.mid(4, 6));
        e.post();
        e.edit();
    }
    const auto refuse = [&](const QString &message) {
        MessageDlgRtl(message, kError, mtInformation, mbOK);
        showPage(ui->Page1);
        focusLater(self);
    };
    const QString now = self->text();
    if (dateFilled(now) && !IsValidSolarDate(now)) {
        refuse(u"لطفا تاريخ را صحيح و کامل وارد نماييد!"_s);
        return;
    }
    if (dateFilled(now) && !IsInTaxYearRange(now)) {
        refuse(u"سال عملکرد در محدوده مجاز نمي باشد!"_s);
        return;
    }
    // The comparisons need two whole dates: an end date holding only the year forced into it
    // is not yet a date to compare with.
    const QString from = p1->Edt_FromDate->text(), to = p1->Edt_ToDate->text();
    if (IsValidSolarDate(from) && IsValidSolarDate(to)) {
        if (from.left(4) != to.left(4)) {
            refuse(u"دوره سال عملکرد بايد مربوط به يک سال شمسي باشد!"_s);
            return;
        }
        if (from > to)
            refuse(u"تاريخ وارده ابتداي دوره از انتهاي دوره نبايد بيشتر باشد!"_s);
    }
}

void TfrmEstate::phonePrefixExit(QLineEdit *edit, bool fax)
{
    if (const auto m = EntryInputRules::phonePrefixExit(edit->text(), fax)) {
        showEntryMessage(*m);
        focusLater(edit);
    }
}

void TfrmEstate::phoneNumberExit(QLineEdit *edit)
{
    if (const auto m = EntryInputRules::phoneNumberExit(edit->text())) {
        showEntryMessage(*m);
        focusLater(edit);
    }
}

void TfrmEstate::mobileExit()
{
    if (const auto m = EntryInputRules::mobileExit(p1->Edt_Mobile->text())) {
        showEntryMessage(*m);
        p1->Edt_Mobile->clear();
        focusLater(p1->Edt_Mobile);
    }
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
