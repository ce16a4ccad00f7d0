// Section A and the amounts of the declaration record: the amounts of tables 1 and 4 and
// section B go through the declaration's exemption rules (AmountEdits); the edits only show
// what the rules wrote. Table 3 is Table3Page's.
#include "entry/ui/TfrmEstate.h"

#include "common/AmountText.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/Table3Chain.h"
#include "entry/ui/AmountEdits.h"
#include "entry/ui/TDataBinder.h"

#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/Table1Page.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

void TfrmEstate::connectAmounts()
{
    m_amounts->watchAmounts(boundAmountEdits());
    m_amounts->watchPercents(percentEdits());
}

// ---- Tables 1 and 4, section B -------------------------------------------------------------

void TfrmEstate::applyEstateChanges()
{
    // The binder has shown every field the rules wrote; what remains is the state of the
    // edits that depend on them.
    m_binder->refresh(&m_dm.qEstate);
    showExplanations();
}
