/*
 * Binds the two property-row grids to models over the same owner dataset and keeps each grid's
 * highlight and the dataset's current record in step, in both directions. A keyboard move of a
 * grid's current row calls follow, which moves the dataset and asks that grid's page to show the
 * row as after a click. A dataset scroll or a model reset calls selectCurrentRow, which puts the
 * highlight in both grids back on the dataset's record. follow does nothing until setOpened and
 * skips the row the dataset is already on, so a highlight set by selectCurrentRow does not come
 * back as a second show of the same row.
 */
#include "entry/ui/RowGrids.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ui/CarriedOverConfirm.h"
#include "entry/ui/PropertyRowsPage.h"
#include "entry/ui/Table3Page.h"

#include "ui_PropertyRowsPage.h"
#include "ui_Table3Page.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every amount of the row, titled in the grid as its line.
const char16_t *const gridAmounts[]
    = {u"IMortgagePrice", u"IIncomeOfMortgage", u"IRentPriceInPeriod", u"IRentFurniturePrice", u"IPaidCostByRenter",
        u"IRentPriceSum", u"IPaymentsForLeasedM53", u"IRentMinusPayment", u"ILeasedLandT7M53", u"IRentExemption150m",
        u"IRentExemption300m", u"IRentExemptionOver3Unit", u"IDiscountSum", u"IIncomeRentNpure", u"IPaidRentM55",
        u"IPureIncome", u"ICostReceiptRentM53", u"IConstructionByRenterT5M53", u"Exempt_M137", u"Exempt_Helps",
        u"Exempt_EWageM84_M57", u"Exempt_ETC_T2M57", u"Exempt_DamageInExeM165", u"Exempt_Tashilat", u"Exempt_ETC",
        u"IExemption", u"ITaxableIncome", u"ITax", u"ILastYearIncome", u"ICurrentYearIncome", u"IInCreasePercent",
        u"IDiscountInTaxM131", u"IExemptionNationalRelic", u"IPayableTax", u"IPaidTax", u"IRemainingPayableTax"};

} // namespace

// The pages are held by reference, and table3Columns reads m_table3's page, so the member
// initialisers must run before the models are built.
RowGrids::RowGrids(EntrySession &session, PropertyRowsPage &rows, Table3Page &table3, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_rows(rows)
    , m_table3(table3)
{
    const QList<TDataSetGridModel::Column> identity = identityColumns();
    // The identity columns go to table 2's model; table 3's model gets the longer list from
    // table3Columns.
    m_rowsModel = newCarriedOverGridModel(session.dm().qOwnerInfo, identity, this);
    rows.ui().grdOwnerIdn->setModel(m_rowsModel);
    m_table3Model = new TDataSetGridModel(&session.dm().qOwnerInfo, table3Columns(), this);
    table3.ui().grdOwnerIdn2->setModel(m_table3Model);
    // The connections come after setModel, because setting a model gives the view a new selection
    // model, and one taken earlier would no longer emit.
    for (QTableView *grid : grids()) {
        QHeaderView *header = grid->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Interactive);
        // Every title readable, however narrow its values.
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, std::clamp(header->sectionSizeHint(c) + 12, 80, 320));
        grid->verticalHeader()->setDefaultSectionSize(24);
        grid->setShowGrid(true);
        // The arrow keys and Page Up/Down move the highlight: the highlighted row is then the
        // row the form shows and edits, as after a click.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid](const QModelIndex &current) { follow(grid, current.row()); });
        // Rows added or removed reset the grid: the keyboard goes on from the row shown.
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &RowGrids::selectCurrentRow);
    }
    // Any move of the owner dataset, whether by code or by the form, moves the highlight of both
    // grids.
    connect(&session.dm().qOwnerInfo, &TClientDataSet::afterScroll, this, &RowGrids::selectCurrentRow);
}

// Each entry pairs a column title with the dataset field it shows; the same list closes table 3's
// columns.
QList<TDataSetGridModel::Column> RowGrids::identityColumns()
{
    return {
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
}

// Columns are ordered as fixed place-and-kind fields, then one per entry of gridAmounts, then the
// rent period fields, then the identity list.
QList<TDataSetGridModel::Column> RowGrids::table3Columns() const
{
    QList<TDataSetGridModel::Column> columns = {
        {u"نام شخص حقيقي"_s, u"OwnerFirstName"_s},
        {u"نام خانوادگي/نام شخص حقوقي"_s, u"OwnerLastName"_s},
        {u"شماره ملي / شناسه ملي"_s, u"OwnerNationalCode"_s},
        {u"کدپستي"_s, u"OwnerPostNumber"_s},
        {u"مساحت ملک"_s, u"OwnerStateArea"_s},
        {u"شهر"_s, u"OwnerCityDesc"_s},
        {u"اولويت معافيت ماده 53"_s, u"Priority"_s},
        {u"نوع قرارداد"_s, u"OwnerContractTypeDes"_s},
        {u"مورد استفاده"_s, u"OwnerStateUseTypeDes"_s},
        {u"نوع اجاره"_s, u"IRentTypeDes"_s},
    };
    for (const char16_t *a : gridAmounts) {
        const QString field = QString::fromUtf16(a);
        // For the field IPayableTax the page is searched for a label named lbl_IPayableTax; its
        // text becomes the title, and the bare field name is used when no such label exists.
        const QLabel *label = m_table3.page()->findChild<QLabel *>(u"lbl_"_s + field);
        columns.append({label ? label->text() : field, field});
    }
    columns.append({u"نحوه دريافت اجاره"_s, u"IPeriodOfPayRentDes"_s});
    columns.append({u"مدت قرارداد اجاره به ماه"_s, u"IPeriod"_s});
    return columns + identityColumns();
}

QList<QTableView *> RowGrids::grids() const
{
    return {m_rows.ui().grdOwnerIdn, m_table3.ui().grdOwnerIdn2};
}

// `row` counts from 1 and follow counts from 0: row 3 becomes grid row 2 and then record number 3.
void RowGrids::showRow(bool inTable3, int row)
{
    follow(inTable3 ? m_table3.ui().grdOwnerIdn2 : m_rows.ui().grdOwnerIdn, row - 1);
    // This runs even when follow returns early (form not opened, row already current, row out of
    // range), so the highlight still matches the dataset.
    selectCurrentRow();
}

void RowGrids::reload()
{
    m_rowsModel->reload();
    m_table3Model->reload();
}

void RowGrids::selectCurrentRow()
{
    // The highlight (and the keyboard's starting point) is the row the form shows.
    const int row = m_session.dm().qOwnerInfo.recNo() - 1;
    for (QTableView *grid : grids()) {
        // Through the selection model: a right-to-left table's selectRow() picks the column at
        // the viewport's far edge, none when the columns end before it, and clears the current.
        if (row >= 0 && grid->model() && row < grid->model()->rowCount()) {
            // The grid's current column is kept so the view does not jump sideways; with no
            // current column (-1) the first column is used.
            const QModelIndex index = grid->model()->index(row, std::max(0, grid->currentIndex().column()));
            grid->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
}

void RowGrids::follow(QTableView *grid, int row)
{
    // A row the dataset is on already (the grid following the dataset) is not shown again.
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    // The guard also bounds the row by the dataset's record count, since the grid's model may hold
    // a different number of rows.
    if (!m_opened || row < 0 || !o.active() || row == o.recNo() - 1 || row >= o.recordCount())
        return;
    // Moving the dataset fires afterScroll and so selectCurrentRow; the highlight it sets is on
    // this same row, so follow is not run for it again.
    o.setRecNo(row + 1);
    // Any grid other than table 2's is treated as table 3's.
    if (grid == m_rows.ui().grdOwnerIdn)
        m_rows.grdOwnerIdnCellClick();
    else
        m_table3.grdOwnerIdn2CellClick();
}
