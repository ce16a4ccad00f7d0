// Opening the form, the declaration kind and what each page does when it is shown.
#include "entry/ui/TfrmEstate.h"

#include "common/PersianKeyboard.h"
#include "common/ReferenceTables.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/ui/EntryFilesPrompts.h"

#include "entry/ui/DeclarationKindChoice.h"
#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "entry/ui/PropertyRowsPage.h"
#include "entry/ui/RowGrids.h"
#include "entry/ui/SectionAPage.h"
#include "entry/ui/Table1Page.h"
#include "entry/ui/Table3Page.h"
#include "entry/ui/TaxpayerPage.h"
#include "ui_HelpPaymentsPage.h"
#include "ui_Table1Page.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

using namespace Qt::StringLiterals;

bool TfrmEstate::isSent() const
{
    return m_session.isSent();
}

void TfrmEstate::FormCreate()
{
    m_opening = true;
    m_table3->setOpening();
    TClientDataSet &estate = m_dm.qEstate;
    TClientDataSet &owner = m_dm.qOwnerInfo;

    // 1. Keyboard, hidden section-B tab, form state, reference lists, help boxes.
    SetBiDiKeyboard(1);
    ui->pgCtrl_Taxreturn->setTabVisible(ui->pgCtrl_Taxreturn->indexOf(ui->Page3), false);
    // Ctrl+Tab walks the enabled tabs, hidden or not.
    ui->pgCtrl_Taxreturn->setTabEnabled(ui->pgCtrl_Taxreturn->indexOf(ui->Page3), false);
    m_session.row() = {};
    m_session.declarationRentType() = 0;
    m_session.computation().AmountTyped = m_session.computation().RelicExemptionError = false;
    fillReferenceLists();
    SetLblRelateExemption();

    // 2-4. The declaration, its rows and the working copy of the rows.
    EntryFilesPrompts::open(m_session);
    m_session.files().reloadWorkingCopy();
    owner.edit();
    m_dm.qTempOwnerInfo.edit();

    // 5. Caption; page "1".
    setWindowTitle(u"اظهارنامه اجاره املاک  نام مودي : "_s + estate.asString(u"TaxPayerFirstName") + u" "_s
        + estate.asString(u"TaxPayerLastName"));
    ui->pgCtrl_Taxreturn->setCurrentWidget(ui->Page1);
    m_currentPage = ui->Page1;

    // 6-7. The exemptions section A opens, and table 3 from its top.
    m_session.computation().AmountTyped = false;
    for (QWidget *w : {m_table1->ui().edt_Exempt3, m_table1->ui().edt_Exempt4}) {
        w->setEnabled(false);
        setEditColor(w, InactiveColor);
    }
    m_table3->prepareOpening();

    // 8-11. Identity, unbound edits, choices, section A answers.
    loadHeaderChoices();

    // 12-13. Declaration kind.
    m_kind->load();

    // 14-15. A sent declaration is shown, never changed.
    const bool sent = isSent();
    lockSentDeclaration(sent);
    // Table 4 stays closed while question 4 is answered no, and says so.
    if (!sent)
        m_help->setTableOpen(m_sectionA->HelpPaymentsAnswer != 0);
    if (sent) {
        setWindowTitle(u"اطلاعات اظهارنامه به سازمان ارسال شده است ، امکان تغيير اطلاعات وجود ندارد!"_s);
    } else {
        setWindowTitle(u"اظهارنامه ماليات بردرآمد اجاره املاک"_s);
        estate.edit();
    }

    // 16-17. The first row, its choices and its amounts.
    // The heritage answer, area and city come with the first row as well: entering table 3
    // applies the row's control state, which would otherwise empty the row's heritage
    // exemption as if its question had not been answered.
    owner.setIndexFieldNames({u"RowIdns"_s});
    owner.first();
    m_session.loadRowChoices();
    m_rows->ProcLoadOwnerInfo();
    m_table3->loadTable3Amounts();
    m_grids->selectCurrentRow();

    m_opened = true;
    m_preparer->setOpened();
    m_kind->setOpened();
    m_grids->setOpened();
    m_rows->setOpened();
    m_sectionA->setOpened();
    m_table3->setOpened();
    // Page "1" is entered once everything above is in its controls: its save must find the
    // unbound edits and choices filled from the declaration, not still empty.
    if (ui->pgCtrl_Taxreturn->currentWidget() == ui->Page1)
        m_taxpayer->Page1Show();
}

void TfrmEstate::loadHeaderChoices()
{
    m_help->load();
    m_preparer->load();
    m_taxpayer->load();
    m_sectionA->load();
}

void TfrmEstate::lockSentDeclaration(bool sent)
{
    for (QWidget *w : {ui->Page1, ui->Page2, ui->Page4, ui->Page5, ui->Page7, ui->Page8, ui->Page3,
             static_cast<QWidget *>(m_help->ui().grp_Help), static_cast<QWidget *>(m_table3->ui().grp_OwnerIdn2)})
        w->setEnabled(!sent);
    m_kind->setSent(sent);
}

void TfrmEstate::showPage(QWidget *page)
{
    if (ui->pgCtrl_Taxreturn->currentWidget() == page)
        return;
    ui->pgCtrl_Taxreturn->setCurrentWidget(page);
}

void TfrmEstate::onPageChanged(int index)
{
    QWidget *page = ui->pgCtrl_Taxreturn->widget(index);
    if (!m_opening || page == m_currentPage)
        return;
    QWidget *previous = m_currentPage;
    m_currentPage = page;
    if (previous == ui->Page1)
        m_taxpayer->Page1Exit();
    if (page == ui->Page1)
        m_taxpayer->Page1Show();
    else if (page == ui->Page2)
        m_sectionA->Page2Show();
    else if (page == ui->Page3)
        Page3Show();
    else if (page == ui->Page4)
        m_table1->Page4Show();
    else if (page == ui->Page5)
        m_rows->Page5Show();
    else if (page == ui->Page6)
        m_table3->Page6Show();
    else if (page == ui->Page7)
        Page7Show();
    else if (page == ui->Page8)
        Page8Show();
}

void TfrmEstate::Page3Show()
{
    m_table3->SumRemainingByRentType();
    ProcSave();
}

void TfrmEstate::Page7Show()
{
    ProcSave();
}

void TfrmEstate::Page8Show()
{
    ProcSave();
}

void TfrmEstate::fillReferenceLists()
{
    InitCityTable();
    InitCountyTable();
    m_taxpayer->fillReferenceLists();
    m_rows->fillReferenceLists(ReferenceTables::DirectorateNames());
}

void TfrmEstate::SetLblRelateExemption()
{
    m_sectionA->SetLblRelateExemption();
    m_table1->SetLblRelateExemption();
}
