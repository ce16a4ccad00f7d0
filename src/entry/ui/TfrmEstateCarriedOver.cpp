// Rows carried over from last year's declaration: the bar under table 2 with which the user
// confirms the shown row's copied facts.
#include "entry/ui/TfrmEstate.h"

#include "data/TdmTaxreturn.h"
#include "entry/CarriedOverRows.h"
#include "entry/ui/CarriedOverConfirm.h"

#include "ui_EstatePage5.h"

#include <QBoxLayout>

void TfrmEstate::setUpCarriedOver()
{
    m_carriedOver = new CarriedOverConfirm(m_dm.qOwnerInfo, p5->GroupBox5);
    p5->GroupBox5Layout->insertWidget(p5->GroupBox5Layout->indexOf(p5->grdOwnerIdn) + 1, m_carriedOver);
    connect(m_carriedOver, &CarriedOverConfirm::confirmToggled, this, [this](bool confirmed) {
        TClientDataSet &o = m_dm.qOwnerInfo;
        if (!o.active() || o.isEmpty() || isSent() || m_writeBlocked) {
            m_carriedOver->showRow();
            return;
        }
        o.edit();
        CarriedOverRows::setMark(o, confirmed ? CarriedOverRows::Mark::Confirmed : CarriedOverRows::Mark::Unconfirmed);
        // Saved at once, as a choice of the row is.
        ProcSaveOwnerInfo();
    });
}
