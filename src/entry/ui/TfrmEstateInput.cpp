// The keys the form's fields take, and the amounts of the declaration record: those of tables
// 1 and 4 and section B go through the declaration's exemption rules (AmountEdits) and the
// edits show what the rules wrote. Table 3 is Table3Page's.
#include "entry/ui/TfrmEstate.h"

#include "data/TdmTaxreturn.h"
#include "entry/ui/AmountEdits.h"
#include "entry/ui/FigureExplanations.h"
#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/SectionBPage.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TEntryInputFilter.h"
#include "entry/ui/Table1Page.h"
#include "entry/ui/Table3Page.h"

#include "ui_TfrmEstate.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

void TfrmEstate::setUpInputRules()
{
    // The pages gave their edits their keys; everything else: Enter moves on and nothing can
    // be pasted.
    for (QWidget *w : findChildren<QWidget *>()) {
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QRadioButton *>(w)
                || qobject_cast<QPlainTextEdit *>(w))
            && !m_input->hasRule(w))
            m_input->installNavigation(w);
    }
}

QList<QLineEdit *> TfrmEstate::boundAmountEdits() const
{
    return m_table1->amountEdits() + m_help->amountEdits() + m_sectionB->amountEdits();
}

void TfrmEstate::connectAmounts()
{
    m_amounts->watchAmounts(boundAmountEdits());
    m_amounts->watchPercents(m_help->percentEdits());
}

void TfrmEstate::applyEstateChanges()
{
    // The binder has shown every field the rules wrote; what remains is the state of the
    // edits that depend on them.
    m_binder->refresh(&m_dm.qEstate);
    m_explanations->refresh();
}
