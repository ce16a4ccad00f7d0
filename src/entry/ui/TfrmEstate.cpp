#include "entry/ui/TfrmEstate.h"

#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "common/ReferenceTables.h"
#include "common/ui/WindowPlacement.h"
#include "data/TdmTaxreturn.h"
#include "entry/Table3Chain.h"
#include "entry/ui/AmountEdits.h"
#include "entry/ui/CarriedOverConfirm.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TDataSetGridModel.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TEntryInputFilter.h"
#include "entry/ui/Table3Page.h"
#include "transfer/TClientEncryptDecrypt.h"

#include "ui_EstatePage1.h"
#include "ui_EstatePage2.h"
#include "ui_EstatePage3.h"
#include "ui_EstatePage4.h"
#include "ui_EstatePage5.h"
#include "ui_HelpPaymentsPage.h"
#include "ui_PreparerPage.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString PlacementName = u"EntryForm"_s;

} // namespace

TfrmEstate::TfrmEstate(EntrySession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , RowRentType(session.row().rentType)
    , RowContractType(session.row().contractType)
    , RowUseType(session.row().useType)
    , RowArea(session.row().area)
    , RowCityCode(session.row().cityCode)
    , RowRelicAnswer(session.row().relicAnswer)
    , AmountTyped(session.computation().AmountTyped)
    , RelicExemptionError(session.computation().RelicExemptionError)
    , m_dm(session.dm())
    , m_client(session.client())
    , ui(std::make_unique<Ui::TfrmEstate>())
    , p1(std::make_unique<Ui::EstatePage1>())
    , p2(std::make_unique<Ui::EstatePage2>())
    , p3(std::make_unique<Ui::EstatePage3>())
    , p4(std::make_unique<Ui::EstatePage4>())
    , p5(std::make_unique<Ui::EstatePage5>())
    , m_chain(&session.chain())
{
    setUpUi();
    setUpBindings();
    setUpGrids();
    setUpInputRules();
    setUpHelpBoxes();
    setUpCheckPanel();
    setUpCarriedOver();
    setUpExplanations();
    setUpConnections();
    connectAmounts();
    connectOwnerRows();
    FormCreate();
}

TfrmEstate::~TfrmEstate()
{
    m_destroying = true;
}

void TfrmEstate::setUpUi()
{
    ui->setupUi(this);
    m_binder = new TDataBinder(this);
    m_input = new TEntryInputFilter(this);
    m_exits = new FieldExits(this);
    m_exits->setActive([this] { return !m_destroying && m_opened && !isSent() && isVisible(); });
    p1->setupUi(ui->Page1);
    p2->setupUi(ui->Page2);
    p4->setupUi(ui->Page4);
    p3->setupUi(ui->Page3);
    p5->setupUi(ui->Page5);
    setUpTable3();
    m_help = new HelpPaymentsPage(m_session, ui->Page7);
    connect(m_help, &HelpPaymentsPage::estateChanged, this, &TfrmEstate::applyEstateChanges);
    m_preparer = new PreparerPage(m_session, ui->Page8);
    // A choice list starts with nothing chosen: the declaration's codes choose.
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(-1);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    // Within the screen it opens on (its pages scroll), where the user left it last time.
    WindowPlacement::restore(this, PlacementName, QSize(1280, 860));
}

void TfrmEstate::setUpTable3()
{
    m_amounts = new AmountEdits(m_session, *m_binder, *m_exits, this);
    m_amounts->setActive([this] { return m_opening && !m_table3->showingComputed(); });
    connect(m_amounts, &AmountEdits::estateChanged, this, &TfrmEstate::applyEstateChanges);
    connect(m_amounts, &AmountEdits::rowAmountLeft, this, [this] {
        ProcSaveOwnerInfo();
        ProcSave();
    });
    m_table3 = new Table3Page(m_session, {*m_binder, *m_input, *m_exits}, *m_amounts, ui->Page6);
    p6 = &m_table3->ui();
    m_table3->setShownRowSource([this] { return shownRowValues(); });
    connect(m_table3, &Table3Page::rowSaveDue, this, &TfrmEstate::ProcSaveOwnerInfo);
    connect(m_table3, &Table3Page::rowToWorkingCopy, this, &TfrmEstate::saveOwnerRowInMemory);
    connect(m_table3, &Table3Page::headerSaveDue, this, &TfrmEstate::ProcSave);
    connect(m_table3, &Table3Page::workingCopyReloadDue, this, &TfrmEstate::ProcLoadTemp);
    connect(m_table3, &Table3Page::duplicateRowDue, this, &TfrmEstate::DiablePostDouble);
    connect(m_table3, &Table3Page::rowShowDue, this, [this] {
        showOwnerRow();
        refreshRowFromDataSet();
        showRowNumbers();
    });
    connect(m_table3, &Table3Page::duplicateAmountsLockDue, this, &TfrmEstate::lockDuplicateAmounts);
    connect(m_table3, &Table3Page::rowAmountsUnlockDue, this, &TfrmEstate::unlockRowAmounts);
    connect(m_table3, &Table3Page::computed, this, &TfrmEstate::showExplanations);

    // The row's control state, over the property-row choices it checks.
    m_rowRules = &m_table3->rules();
    m_rowRules->setRowControls(
        {p5->cmb_OwnerStateUserType1, p5->cmb_OwnerStateUseType1, p5->cm_ShareType1, p5->edt_OwnerShareAmount});
    m_rowRules->setWritable([this] { return !m_writeBlocked; });
    connect(m_rowRules, &RowRentRules::rentTypeChanged, this, &TfrmEstate::cmb_NoeEjare1Change);
}

void TfrmEstate::setUpBindings()
{
    TClientDataSet *e = &m_dm.qEstate;
    TClientDataSet *o = &m_dm.qOwnerInfo;
    const std::pair<QLineEdit *, const char16_t *> estateEdits[] = {
        {ui->edt_LastTraceCode, u"ResField5"},
        // Page "1"
        {p1->Edt_FromDate, u"FromDate"},
        {p1->Edt_ToDate, u"ToDate"},
        {p1->Edt_ParvadeClass, u"FileClass"},
        {p1->Edt_TaxPayerFirstName, u"TaxPayerFirstName"},
        {p1->Edt_TaxPayerLastName, u"TaxPayerLastName"},
        {p1->Edt_TaxPayerFatherName, u"TaxPayerFatherName"},
        {p1->Edt_TaxPayerBirthDate, u"TaxPayerBirthDate"},
        {p1->Edt_TaxPayerIDNO, u"TaxPayerIDNO"},
        {p1->Edt_TaxPayerBirthPlace, u"TaxPayerBirthPlace"},
        {p1->Edt_TaxPayerSerial, u"TaxPayerSerial"},
        {p1->Edt_TaxPayerSeri1, u"TaxPayerSeri1"},
        {p1->Edt_TaxPayerSeri2, u"TaxPayerSeri2"},
        {p1->Edt_NationalCode, u"NationalCode"},
        {p1->Edt_OtherNationalityCode, u"OtherNationalityCode"},
        {p1->Edt_WorkPlaceCity1, u"WorkPlaceCity1"},
        {p1->Edt_WorkPlaceAddress1, u"WorkPlaceAddress1"},
        {p1->Edt_TaxPayerTel, u"TaxPayerTel"},
        {p1->Edt_TaxPayerFax, u"TaxPayerFax"},
        {p1->Edt_PelakAsli, u"PelakAsli"},
        {p1->Edt_PelakFarei, u"PelakFarei"},
        {p1->Edt_PelakBakhsh, u"PelakBakhsh"},
        // Table 1
        {p4->edt_Exempt1, u"Exempt_M137"},
        {p4->edt_Exempt2, u"Exempt_Helps"},
        {p4->edt_Exempt3, u"Exempt_EWageM84_M57"},
        {p4->edt_Exempt4, u"Exempt_ETC_T2M57"},
        {p4->edt_Exempt5, u"Exempt_DamageInExeM165"},
        {p4->edt_Exempt6, u"Exempt_Tashilat"},
        {p4->edt_Exempt7, u"Exempt_ETC"},
        {p4->edt_ExemptSum, u"ExemptSum"},
        // Section B
        {p3->edt_CRemainingPayableTaxFirstHand, u"CRemainingPayableTaxFirstHand"},
        {p3->edt_CRemainingPayableTaxSecondHand, u"CRemainingPayableTaxSecondHand"},
        {p3->edt_CRemainingPayableTax, u"CRemainingPayableTax"},
        {p3->edt_CExemption, u"CExemption"},
        {p3->edt_CTaxableIncome, u"CTaxableIncome"},
        {p3->edt_CTax, u"CTax"},
        {p3->edt_CPaidTax, u"CPaidTax"},
    };
    // Amount and percent edits of the declaration record go through the exemption rules, which
    // format and write them; the binder only shows them.
    static const QStringList ruled = {u"Exempt_M137"_s, u"Exempt_Helps"_s, u"Exempt_EWageM84_M57"_s,
        u"Exempt_ETC_T2M57"_s, u"Exempt_DamageInExeM165"_s, u"Exempt_Tashilat"_s, u"Exempt_ETC"_s, u"ExemptSum"_s,
        u"CRemainingPayableTaxFirstHand"_s, u"CRemainingPayableTaxSecondHand"_s, u"CRemainingPayableTax"_s,
        u"CExemption"_s, u"CTaxableIncome"_s, u"CTax"_s, u"CPaidTax"_s, u"HelpPriceN"_s, u"HelpTaxableIncomePercentN"_s,
        u"HelpAcceptableN"_s, u"HelpPriceS"_s, u"HelpAcceptableS"_s};
    const auto bindEstate = [&](QLineEdit *edit, const QString &field) {
        if (ruled.contains(field) || field.startsWith(u"HelpPrice"_s) || field.startsWith(u"HelpAcceptable"_s)
            || field.startsWith(u"HelpTaxableIncomePercent"_s))
            m_binder->bindDisplay(edit, e, field);
        else
            m_binder->bind(edit, e, field);
    };
    for (const auto &[edit, field] : estateEdits)
        bindEstate(edit, QString::fromUtf16(field));
    for (const auto &[edit, field] : m_preparer->boundEdits())
        bindEstate(edit, QString::fromUtf16(field));

    // Table 4.
    for (const auto &[edit, field] : m_help->boundEdits())
        bindEstate(edit, field);

    // The detail of the current property row (table 2); table 3 binds its own totals and months.
    const std::pair<QLineEdit *, const char16_t *> ownerEdits[] = {
        {p5->edt_PostNoShow, u"OwnerPostNumber"},
        {p5->edt_OwnerFirstName, u"OwnerFirstName"},
        {p5->edt_OwnerLastName, u"OwnerLastName"},
        {p5->edt_OwnerNationalCode, u"OwnerNationalCode"},
        {p5->edt_OwnerTIN, u"OwnerTIN"},
        {p5->edt_OwnerContractNo, u"OwnerContractNo"},
        {p5->edt_OwnerTraceCode, u"OwnerTraceCode"},
        {p5->edt_OwnerContractDate, u"OwnerContractDate"},
        {p5->edt_OwnerContractTime, u"OwnerContractTime"},
        {p5->edt_OwnerShareAmount, u"OwnerShareAmount"},
        {p5->edt_OwnerStateArea, u"OwnerStateArea"},
        {p5->edt_OwnerRegPlaqueMain, u"OwnerRegPlaqueMain"},
        {p5->edt_OwnerRegPlaqueSub, u"OwnerRegPlaqueSub"},
        {p5->edt_OwnerRegPlaquePart, u"OwnerRegPlaquePart"},
    };
    for (const auto &[edit, field] : ownerEdits)
        m_binder->bind(edit, o, QString::fromUtf16(field));
    m_binder->bind(p5->mmo_OwnerAddress, o, u"OwnerAddress"_s, 150);
    m_binder->bindByText(p5->cmb_Priority, o, u"Priority"_s);
}

void TfrmEstate::setUpGrids()
{
    using C = TDataSetGridModel::Column;
    const QList<C> identity = {
        {u"تابعيت"_s, u"OwnerNationalityDesc"_s},
        {u"نوع شخص"_s, u"OwnerFlagDes"_s},
        {u"نام شخص حقيقي"_s, u"OwnerFirstName"_s},
        {u"نام خانوادگي/نام شخص حقوقي"_s, u"OwnerLastName"_s},
        {u"شماره ملي / شناسه ملي"_s, u"OwnerNationalCode"_s},
        {u"کدپستي"_s, u"OwnerPostNumber"_s},
        {u"اداره کل امو مالياتي"_s, u"OwnerEdareKolDesc"_s},
        {u"استان"_s, u"OwnerProvinceDesc"_s},
        {u"شهر"_s, u"OwnerCityDesc"_s},
        {u"شهرستان"_s, u"OwnerMinyCityDesc"_s},
        {u" نوع سهم مالکيت "_s, u"OwnerShareTypeDesc"_s},
        {u"سهم مالکيت"_s, u"OwnerShareAmount"_s},
        {u"تاريخ شروع قرارداد"_s, u"OwnerContractDate"_s},
        {u"مدت قرارداد (به ماه)"_s, u"OwnerContractTime"_s},
        {u"نوع قرارداد"_s, u"OwnerContractTypeDes"_s},
        {u"مورد اجاره"_s, u"OwnerStateTypeDes"_s},
        {u"نوع کاربري"_s, u"OwnerStateUserTypeDes"_s},
        {u"مورد استفاده"_s, u"OwnerStateUseTypeDes"_s},
        {u"الويت(ترتيب) استفاده از معافيت"_s, u"Priority"_s},
        {u"نشاني"_s, u"OwnerAddress"_s},
    };
    m_gridModel = newCarriedOverGridModel(m_dm.qOwnerInfo, identity, this);
    p5->grdOwnerIdn->setModel(m_gridModel);

    m_gridModel2 = m_table3->setUpGrid(identity);
    for (QTableView *grid : {p5->grdOwnerIdn, p6->grdOwnerIdn2}) {
        QHeaderView *header = grid->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Interactive);
        // Every title readable, however narrow its values.
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, std::clamp(header->sectionSizeHint(c) + 12, 80, 320));
        grid->verticalHeader()->setDefaultSectionSize(24);
        grid->setShowGrid(true);
    }
}

void TfrmEstate::setUpConnections()
{
    connect(ui->pgCtrl_Taxreturn, &QTabWidget::currentChanged, this, &TfrmEstate::onPageChanged);
    // Choices run their handler when the user makes them; a choice set by code does not.
    connect(ui->cmb_EzhType, &QComboBox::activated, this, [this] {
        if (m_opened && !isSent())
            cmb_EzhTypeChange();
    });
    connect(p1->cmb_Orgir, &QComboBox::activated, this, [this] {
        if (m_opened && p1->cmb_Orgir->currentIndex() >= 0)
            p1->Edt_Edare->setText(EdareKolIndexToCode(p1->cmb_Orgir->currentIndex()));
    });

    // Clicking a grid row makes it the current row.
    connect(p5->grdOwnerIdn, &QTableView::clicked, this, [this](const QModelIndex &index) {
        m_dm.qOwnerInfo.setRecNo(index.row() + 1);
        grdOwnerIdnCellClick();
    });
    // The arrow keys and Page Up/Down move the highlight: the highlighted row is then the row
    // the form shows and edits, as after a click.
    for (QTableView *grid : {p5->grdOwnerIdn, p6->grdOwnerIdn2}) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid](const QModelIndex &current) { followGridCurrentRow(grid, current.row()); });
        // Rows added or removed reset the grid: the keyboard goes on from the row shown.
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &TfrmEstate::selectCurrentRowInGrids);
    }
    connect(&m_dm.qOwnerInfo, &TClientDataSet::afterScroll, this, &TfrmEstate::selectCurrentRowInGrids);
    connect(p5->BitBtn9, &QPushButton::clicked, this, &TfrmEstate::BitBtn9Click);
    connect(p5->btn_ImportRows, &QPushButton::clicked, this, &TfrmEstate::btn_ImportRowsClick);
    connect(p5->btn_Delete, &QPushButton::clicked, this, &TfrmEstate::btn_DeleteClick);

    // Jump arrows.
    const auto jump = [this](QWidget *page, QWidget *target) {
        showPage(page);
        if (target->isEnabled())
            target->setFocus(Qt::OtherFocusReason);
    };
    connect(p4->btn_JumpExemptionS, &QToolButton::clicked, this, [=, this] { jump(ui->Page6, p6->edt_IExemptionS); });
    connect(p4->btn_JumpHelpAcceptableS, &QToolButton::clicked, this,
        [=, this] { jump(ui->Page7, m_help->ui().edt_HelpAcceptableS); });
    connect(
        m_help->ui().btn_JumpExemptHelps, &QToolButton::clicked, this, [=, this] { jump(ui->Page4, p4->edt_Exempt2); });
    connect(p6->btn_JumpExemptSum, &QToolButton::clicked, this, [=, this] { jump(ui->Page4, p4->edt_ExemptSum); });

    // Exits, key releases and clicks the form watches itself.
    const QList<QWidget *> exits = {p1->Edt_FromDate, p1->Edt_ToDate, p1->Edt_PreTel, p1->Edt_PreFax,
        p1->Edt_TaxPayerTel, p1->Edt_TaxPayerFax, p1->Edt_Mobile, m_preparer->ui().edt_AgentNationalCode,
        m_preparer->ui().edt_AgentLicenseDate, p5->edt_OwnerContractTime, p5->edt_OwnerContractDate,
        p5->edt_OwnerStateArea, p5->mmo_OwnerAddress, p5->edt_OwnerShareAmount, m_help->ui().edt_HelpPayDate1,
        m_help->ui().edt_HelpPayDate2, m_help->ui().edt_HelpPayDate3, m_help->ui().edt_HelpPayDate4, p4->edt_Exempt1,
        p4->edt_Exempt3, p4->edt_Exempt4, p4->edt_Exempt5, p4->edt_Exempt6, p4->edt_Exempt7,
        m_help->ui().edt_HelpPrice1, m_help->ui().edt_HelpPrice2, m_help->ui().edt_HelpPrice3,
        m_help->ui().edt_HelpPrice4, m_help->ui().edt_HelpPrice5, m_help->ui().edt_HelpIncomePercent1,
        m_help->ui().edt_HelpIncomePercent2, m_help->ui().edt_HelpIncomePercent3, m_help->ui().edt_HelpIncomePercent4,
        m_help->ui().edt_HelpIncomePercent5};
    for (QWidget *w : exits)
        watchExits({w});
    for (int n = 1; n <= 4; ++n) {
        findChild<QComboBox *>(u"cmb_HelpFlag%1"_s.arg(n))->installEventFilter(this);
        findChild<QComboBox *>(u"cmb_HelpType%1"_s.arg(n))->installEventFilter(this);
    }
    m_preparer->ui().cmb_AuditorFlag->installEventFilter(this);
}

void TfrmEstate::selectCurrentRowInGrids()
{
    // The highlight (and the keyboard's starting point) is the row the form shows.
    const int row = m_dm.qOwnerInfo.recNo() - 1;
    for (QTableView *grid : {p5->grdOwnerIdn, p6->grdOwnerIdn2}) {
        // Through the selection model: a right-to-left table's selectRow() picks the column at
        // the viewport's far edge, none when the columns end before it, and clears the current.
        if (row >= 0 && grid->model() && row < grid->model()->rowCount()) {
            const QModelIndex index = grid->model()->index(row, std::max(0, grid->currentIndex().column()));
            grid->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
}

void TfrmEstate::followGridCurrentRow(QTableView *grid, int row)
{
    // A row the dataset is on already (the grid following the dataset) is not shown again.
    TClientDataSet &o = m_dm.qOwnerInfo;
    if (!m_opened || row < 0 || !o.active() || row == o.recNo() - 1 || row >= o.recordCount())
        return;
    o.setRecNo(row + 1);
    if (grid == p5->grdOwnerIdn)
        grdOwnerIdnCellClick();
    else
        grdOwnerIdn2CellClick();
}

bool TfrmEstate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        handleKeyRelease(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event)->key());
        break;
    case QEvent::MouseButtonPress: handleClick(watched); break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEstate::handleKeyRelease(QWidget *widget, int key)
{
    if (key != Qt::Key_Delete || isSent())
        return;
    for (int n = 1; n <= 4; ++n) {
        if (widget->objectName() == u"cmb_HelpFlag%1"_s.arg(n) || widget->objectName() == u"cmb_HelpType%1"_s.arg(n)) {
            m_help->helpComboDeleteKey(n);
            return;
        }
    }
    if (widget == m_preparer->ui().cmb_AuditorFlag)
        m_preparer->cmb_AuditorFlagKeyUp();
}

void TfrmEstate::focusLater(QWidget *widget)
{
    m_exits->focusLater(widget);
}

void TfrmEstate::watchExits(std::initializer_list<QWidget *> fields)
{
    m_exits->watch(fields, [this](QWidget *w) { onExit(w); });
}

void TfrmEstate::done(int result)
{
    if (!m_closing && !FormCloseQuery())
        return;
    WindowPlacement::save(this, PlacementName);
    QDialog::done(result);
    // Other programs may write the declaration once the form is closed.
    if (m_lock)
        m_lock->unlock();
}
