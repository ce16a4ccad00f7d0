/*
 * Builds the declaration entry dialog from its page objects and wires them together. The shared
 * binder, input filter and field-exit watcher are made first, so each page can bind its edits and
 * key rules as it is built. Then come the row grids, input rules, help notes, figure explanations
 * and the connections among pages. Pages report through signals such as save due, estate changed,
 * show me and rows replaced. The form answers by saving the header, applying estate changes,
 * switching tabs or reloading grids. done() lets FormCloseQuery cancel a close, then saves the
 * window's placement and unlocks the declaration's files.
 */
#include "entry/ui/TfrmEstate.h"

#include "common/ui/FormAccessibility.h"
#include "common/ui/WindowPlacement.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/ui/AmountEdits.h"
#include "entry/ui/DeclarationCheckPanel.h"
#include "entry/ui/DeclarationKindChoice.h"
#include "entry/ui/EntryFilesPrompts.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/FigureExplanations.h"
#include "entry/ui/HelpNotes.h"
#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "entry/ui/PropertyRowsPage.h"
#include "entry/ui/RowGrids.h"
#include "entry/ui/RowRentRules.h"
#include "entry/ui/SectionAPage.h"
#include "entry/ui/SectionBPage.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TEntryInputFilter.h"
#include "entry/ui/Table1Page.h"
#include "entry/ui/Table3Page.h"
#include "entry/ui/TaxpayerPage.h"

#include "ui_HelpPaymentsPage.h"
#include "ui_PropertyRowsPage.h"
#include "ui_Table1Page.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

#include <QComboBox>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The key under which the window's place and size are saved and restored.
const QString PlacementName = u"EntryForm"_s;

} // namespace

TfrmEstate::TfrmEstate(EntrySession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_dm(session.dm())
    , ui(std::make_unique<Ui::TfrmEstate>())
{
    setUpUi();
    // The detail of the current property row (table 2); the other pages bind their own.
    m_rows->bindFields();
    // RowGrids takes both the rows page and table 3, so it is made after setUpUi has created them.
    m_grids = new RowGrids(m_session, *m_rows, *m_table3, this);
    setUpInputRules();
    new HelpNotes(this);
    prepareFormForKeyboardAndReaders(this);
    // The explanations read the binder and table 3, both built in setUpUi.
    m_explanations = new FigureExplanations(m_session, *m_binder, *m_table3, this);
    setUpConnections();
    connectAmounts();
    // FormCreate runs last, once every page and connection exists.
    FormCreate();
}

TfrmEstate::~TfrmEstate()
{
    // The exit watcher's active check reads this flag, so no exit handler runs while the dialog is
    // being destroyed.
    m_destroying = true;
}

void TfrmEstate::setUpUi()
{
    ui->setupUi(this);
    // The tools the pages share come first: a page binds its edits and gives them their keys
    // as it is made.
    m_binder = new TDataBinder(this);
    m_input = new TEntryInputFilter(this);
    m_exits = new FieldExits(this);
    // Exit handlers act only while the form is not being destroyed, has opened, is unsent and is
    // visible.
    m_exits->setActive([this] { return !m_destroying && m_opened && !isSent() && isVisible(); });
    const EntryPageTools tools {*m_binder, *m_input, *m_exits};
    m_kind = new DeclarationKindChoice(
        m_session, ui->cmb_EzhType, ui->lbl_LastTraceCode, ui->edt_LastTraceCode, tools, this);
    m_taxpayer = new TaxpayerPage(m_session, ui->Page1, tools);
    connect(m_taxpayer, &TaxpayerPage::showRequested, this, [this] { showPage(ui->Page1); });
    // TaxpayerPage emits saveDue from Page1Show, so entering page 1 saves the header.
    connect(m_taxpayer, &TaxpayerPage::saveDue, this, &TfrmEstate::ProcSave);
    connect(m_taxpayer, &TaxpayerPage::captionDue, this, &QWidget::setWindowTitle);
    m_help = new HelpPaymentsPage(m_session, ui->Page7, tools);
    connect(m_help, &HelpPaymentsPage::estateChanged, this, &TfrmEstate::applyEstateChanges);
    // Amounts left on the help page go to the same AmountEdits handler as table 1's.
    connect(
        m_help, &HelpPaymentsPage::amountLeft, this, [this](QLineEdit *edit) { m_amounts->DBEditUnSPSender(edit); });
    m_preparer = new PreparerPage(m_session, ui->Page8, tools);
    m_sectionA = new SectionAPage(m_session, ui->Page2, tools);
    // Section A's answers open or close rows of table 1 and table 4.
    connect(m_sectionA, &SectionAPage::saveDue, this, &TfrmEstate::ProcSave);
    connect(m_sectionA, &SectionAPage::table1Rows34Due, this, [this](bool open) { m_table1->setTable1Rows34(open); });
    connect(m_sectionA, &SectionAPage::helpTableDue, m_help, &HelpPaymentsPage::setTableOpen);
    connect(m_sectionA, &SectionAPage::helpTableEmptied, this, [this] {
        applyEstateChanges();
        m_help->clearChoices();
    });
    m_sectionB = new SectionBPage(m_session, ui->Page3, tools);
    m_table1 = new Table1Page(m_session, ui->Page4, tools);
    connect(m_table1, &Table1Page::estateChanged, this, &TfrmEstate::applyEstateChanges);
    connect(m_table1, &Table1Page::amountLeft, this, [this](QLineEdit *edit) { m_amounts->DBEditUnSPSender(edit); });
    connect(m_table1, &Table1Page::showRequested, this, [this] { showPage(ui->Page4); });
    connect(m_table1, &Table1Page::saveDue, this, &TfrmEstate::ProcSave);
    m_rows = new PropertyRowsPage(m_session, ui->Page5, tools);
    connect(m_rows, &PropertyRowsPage::headerSaveDue, this, &TfrmEstate::ProcSave);
    // Table 3 is made after the rows page and hands it its choice boxes. The rows page loads and
    // stores them with each property row.
    setUpTable3();
    m_rows->setTable3Choices(m_table3->rowChoiceBoxes());
    // What happens to the declaration's files the user hears of here.
    EntryFiles &files = m_session.files();
    connect(&files, &EntryFiles::saveFailed, this, &EntryFilesPrompts::tellSaveFailure);
    connect(&files, &EntryFiles::changedOnDisk, this, [this] {
        // Declining leaves the form open and ignores the change on disk.
        if (!EntryFilesPrompts::askReopen())
            return;
        m_reopenRequested = true;
        // Closed once the event that led to the save is over.
        QTimer::singleShot(0, this, [this] { reject(); });
    });
    // A choice list starts with nothing chosen: the declaration's codes choose.
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(-1);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    // Within the screen it opens on (its pages scroll), where the user left it last time.
    WindowPlacement::restore(this, PlacementName, QSize(1280, 860));
    // Made last, over the tab widget and the layouts set up above.
    m_check = new DeclarationCheckPanel(
        m_dm, *m_binder, *ui->pgCtrl_Taxreturn, *ui->pnl_TopLayout, *ui->TfrmEstateLayout, this);
}

void TfrmEstate::setUpTable3()
{
    m_amounts = new AmountEdits(m_session, *m_binder, *m_exits, this);
    // Amount edits act only while m_opening is set and table 3 is not showing computed values.
    m_amounts->setActive([this] { return m_opening && !m_table3->showingComputed(); });
    connect(m_amounts, &AmountEdits::estateChanged, this, &TfrmEstate::applyEstateChanges);
    connect(m_amounts, &AmountEdits::rowAmountLeft, this, [this] {
        // Leaving a row amount stores the property row first, then the header.
        m_rows->ProcSaveOwnerInfo();
        ProcSave();
    });
    m_table3 = new Table3Page(m_session, {*m_binder, *m_input, *m_exits}, *m_amounts, ui->Page6);
    // Table 3 reads the shown row's values through this callback and holds no pointer to the rows
    // page.
    m_table3->setShownRowSource([this] { return m_rows->shownRowValues(); });
    connect(m_table3, &Table3Page::rowSaveDue, m_rows, &PropertyRowsPage::ProcSaveOwnerInfo);
    connect(m_table3, &Table3Page::rowToWorkingCopy, m_rows, &PropertyRowsPage::saveOwnerRowInMemory);
    connect(m_table3, &Table3Page::headerSaveDue, this, &TfrmEstate::ProcSave);
    connect(m_table3, &Table3Page::rowShowDue, this, [this] {
        // Order matters: the row is shown, then its choices are loaded, then the row numbers are
        // shown, so all three describe the same row.
        m_rows->showOwnerRow();
        m_session.loadRowChoices();
        m_rows->showRowNumbers();
    });
    connect(m_table3, &Table3Page::computed, this, [this] { m_explanations->refresh(); });
    // The row's control state, over the property-row choices it checks.
    const Ui::PropertyRowsPage &rows = m_rows->ui();
    m_table3->rules().setRowControls({rows.cm_ShareType1, rows.edt_OwnerShareAmount});
}

void TfrmEstate::setUpConnections()
{
    connect(ui->pgCtrl_Taxreturn, &QTabWidget::currentChanged, this, &TfrmEstate::onPageChanged);
    // The check reads what the screen holds, as a page change would store it.
    connect(m_check, &DeclarationCheckPanel::storeWanted, this, [this] {
        // Stores the header, then the shown owner row, before the check reads them.
        ProcSave();
        m_rows->storeOwnerRow();
    });
    connect(m_check, &DeclarationCheckPanel::pageWanted, this, &TfrmEstate::showPage);
    connect(m_check, &DeclarationCheckPanel::rowWanted, this,
        [this](QWidget *page, int row) { m_grids->showRow(page != ui->Page5, row); });

    connectPropertyRows();

    // Jump arrows.
    const auto jump = [this](QWidget *page, QWidget *target) {
        showPage(page);
        // The target is focused only if enabled. A closed field leaves the focus where the page
        // put it.
        if (target->isEnabled())
            target->setFocus(Qt::OtherFocusReason);
    };
    connect(m_table1, &Table1Page::exemptionTotalJump, this,
        [=, this] { jump(ui->Page6, m_table3->ui().edt_IExemptionS); });
    connect(
        m_table1, &Table1Page::helpTotalJump, this, [=, this] { jump(ui->Page7, m_help->ui().edt_HelpAcceptableS); });
    connect(m_help->ui().btn_JumpExemptHelps, &QToolButton::clicked, this,
        [=, this] { jump(ui->Page4, m_table1->ui().edt_Exempt2); });
    connect(m_table3->ui().btn_JumpExemptSum, &QToolButton::clicked, this,
        [=, this] { jump(ui->Page4, m_table1->ui().edt_ExemptSum); });
}

void TfrmEstate::connectPropertyRows()
{
    // What the choices and rows of table 2 mean for table 3.
    PropertyRowsPage *rows = m_rows;
    Table3Page *t3 = m_table3;
    RowRentRules *rules = &m_table3->rules();
    // Each signal of the rows page runs its table 3 or row-rule counterpart.
    connect(rows, &PropertyRowsPage::rowChoicesLoaded, t3, &Table3Page::loadRowChoices);
    connect(rows, &PropertyRowsPage::rowShown, t3, &Table3Page::rowShown);
    connect(rows, &PropertyRowsPage::newRowStarted, t3, &Table3Page::newRowStarted);
    connect(rows, &PropertyRowsPage::rowNumberShown, t3, &Table3Page::showRowNumber);
    connect(rows, &PropertyRowsPage::postalCodeApplied, t3, &Table3Page::postalCodeApplied);
    connect(rows, &PropertyRowsPage::rowRulesDue, rules, &RowRentRules::procGhardadEjareTypeControl);
    connect(rows, &PropertyRowsPage::areaExemptionsDue, t3, &Table3Page::MoafiatM53Calculate);
    connect(rows, &PropertyRowsPage::duplicateRowDue, t3, &Table3Page::DiablePostDouble);
    connect(rows, &PropertyRowsPage::shareCheckDue, rules, &RowRentRules::procShareTypeControl);
    connect(rows, &PropertyRowsPage::over3UnitLineOpen, t3, &Table3Page::setOver3UnitLineOpen);
    connect(rows, &PropertyRowsPage::rowsReplaced, this, [this] {
        // After the rows are replaced, the grids reload and every bound edit refreshes from the
        // data.
        m_grids->reload();
        m_binder->refreshAll();
    });
}

void TfrmEstate::done(int result)
{
    // Every way of closing passes through here. Unless m_closing is already set, FormCloseQuery
    // may cancel the close.
    if (!m_closing && !FormCloseQuery())
        return;
    // Placement is saved before QDialog::done. The files are unlocked only after the dialog is
    // done.
    WindowPlacement::save(this, PlacementName);
    QDialog::done(result);
    // Other programs may write the declaration once the form is closed.
    m_session.files().unlock();
}
