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

#include "entry/ui/AmountEdits.h"
#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "entry/ui/SectionBPage.h"
#include "entry/ui/Table1Page.h"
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

} // namespace

void TfrmEstate::setUpInputRules()
{
    m_preparer->installInputRules(*m_input);
    m_help->installInputRules(*m_input);
    m_input->install({ui->edt_LastTraceCode}, KeyRule::Number);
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
    watchExits({m_preparer->ui().edt_FinanceMGRNationalCode});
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
    else if (w == m_preparer->ui().edt_AgentLicenseDate || w == m_help->ui().edt_HelpPayDate1
        || w == m_help->ui().edt_HelpPayDate2 || w == m_help->ui().edt_HelpPayDate3
        || w == m_help->ui().edt_HelpPayDate4)
        checkValidDate(static_cast<TDateEdit *>(w));
    else if (auto *edit = qobject_cast<QLineEdit *>(w);
             edit && (boundAmountEdits().contains(edit) || percentEdits().contains(edit)))
        m_amounts->DBEditUnSPSender(edit);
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

void TfrmEstate::checkValidDate(TDateEdit *edit)
{
    if (edit->isBlank())
        return;
    edit->setDateText(NormalizeDateText(edit->text()));
    if (!edit->isBlank() && !CheckTaxYearDate(edit->text()))
        focusLater(edit);
}
