/*
 * Builds the import dialog in code: a file path, a read-only preview table of the sheet's cells, a
 * summary, a list of problems, and import and cancel buttons. Choosing a file or pressing preview
 * reads the sheet, shows it, and applies its rows to a new TdmTaxreturn loaded with the estate's
 * records. Problems colour their cells or headings and fill the list. Only a preview without
 * problems keeps that copy as m_result and enables import, which accepts the dialog; each preview
 * first drops the previous result.
 */
#include "entry/ui/RowImportDialog.h"

#include "app/RowSheetFile.h"
#include "data/TdmTaxreturn.h"
#include "entry/ControlStateRules.h"
#include "entry/EntryComputationState.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RowImportDialog::RowImportDialog(const TClientDataSet &estate, TaxYearRange taxYears, QWidget *parent)
    : QDialog(parent)
    , m_estate(estate)
    , m_taxYears(taxYears)
{
    setObjectName(u"dlg_ImportRows"_s);
    setWindowTitle(u"ورود رديف هاي املاک از فايل"_s);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(u"فايل CSV يا XLSX :"_s, this));
    m_file = new QLineEdit(this);
    m_file->setObjectName(u"edt_ImportFile"_s);
    m_file->setLayoutDirection(Qt::LeftToRight);
    fileRow->addWidget(m_file, 1);
    auto *choose = new QPushButton(u"انتخاب فايل..."_s, this);
    choose->setObjectName(u"btn_ChooseImportFile"_s);
    fileRow->addWidget(choose);
    auto *show = new QPushButton(u"پيش نمايش"_s, this);
    show->setObjectName(u"btn_PreviewImport"_s);
    fileRow->addWidget(show);
    layout->addLayout(fileRow);

    m_table = new QTableWidget(this);
    m_table->setObjectName(u"tbl_ImportPreview"_s);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table, 3);
    m_summary = new QLabel(this);
    m_summary->setObjectName(u"lbl_ImportSummary"_s);
    layout->addWidget(m_summary);
    m_list = new QPlainTextEdit(this);
    m_list->setObjectName(u"lst_ImportProblems"_s);
    m_list->setReadOnly(true);
    layout->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_import = new QPushButton(u"ورود رديف ها"_s, this);
    m_import->setObjectName(u"btn_ImportConfirm"_s);
    m_import->setEnabled(false);
    buttons->addWidget(m_import);
    auto *cancel = new QPushButton(u"انصراف"_s, this);
    cancel->setObjectName(u"btn_ImportCancel"_s);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // With no auto-default buttons, Enter in the path field presses none of them, so it cannot
    // accept the dialog.
    for (QPushButton *b : {choose, show, m_import, cancel})
        b->setAutoDefault(false);
    resize(900, 560);

    connect(choose, &QPushButton::clicked, this, &RowImportDialog::chooseFile);
    connect(show, &QPushButton::clicked, this, &RowImportDialog::preview);
    // Accept is reachable only after a preview without problems has enabled this button.
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

RowImportDialog::~RowImportDialog() = default;

void RowImportDialog::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), QString(), u"فهرست املاک (*.xlsx *.csv)"_s);
    // An empty path means the file dialog was cancelled; the previous path and preview stay as
    // they are.
    if (path.isEmpty())
        return;
    m_file->setText(path);
    preview();
}

bool RowImportDialog::preview()
{
    // Everything is cleared before reading, so a preview that fails leaves nothing to import and
    // no stale marks.
    m_import->setEnabled(false);
    m_result.reset();
    m_problems.clear();
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
    m_list->clear();

    const auto sheet = RowSheetFile::read(m_file->text().trimmed());
    // A file that cannot be read shows the reader's error text in the summary and leaves the table
    // empty.
    if (!sheet) {
        m_summary->setText(sheet.error());
        return false;
    }
    showSheet(*sheet);

    // The rows go into a copy of the declaration: the form's own stays as it is until the
    // user imports them.
    auto copy = std::make_unique<TdmTaxreturn>();
    // The copy takes the estate's field definitions, records and next auto-increment value, and is
    // put in edit on its first record so that RowImport::apply can write to it.
    copy->qEstate.loadContents(m_estate.fieldDefs(), m_estate.records(), m_estate.nextAutoInc());
    copy->qEstate.first();
    copy->qEstate.edit();
    copy->qOwnerInfo.open();
    EntryComputationState state;
    // Only the tax years are set; every other field of the computation state keeps its default.
    state.taxYears = m_taxYears;
    m_problems = RowImport::apply(*copy, *sheet, state);
    markProblems(*sheet);
    // With 3 problems the summary shows the count 3, and the copy is discarded when this function
    // returns.
    if (!m_problems.isEmpty()) {
        m_summary->setText(u"%1 مورد پذيرفته نيست؛ پس از اصلاح فايل دوباره پيش نمايش کنيد."_s.arg(m_problems.size()));
        return false;
    }
    m_summary->setText(
        u"%1 رديف آماده ورود است. رديف هاي فعلي اظهارنامه جايگزين مي شوند."_s.arg(copy->qOwnerInfo.recordCount()));
    // The dialog takes ownership of the copy, which result() returns.
    m_result = std::move(copy);
    m_import->setEnabled(true);
    return true;
}

void RowImportDialog::showSheet(const RowSheet &sheet)
{
    m_table->setColumnCount(int(sheet.headings.size()));
    m_table->setHorizontalHeaderLabels(sheet.headings);
    m_table->setRowCount(int(sheet.rows.size()));
    for (int r = 0; r < sheet.rows.size(); ++r) {
        for (int c = 0; c < sheet.headings.size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(sheet.rows[r].value(c)));
    }
}

// Each problem's column is found by its heading text (-1 when absent). Row 0 marks the heading,
// row r marks table row r-1, and with no column the whole row is marked. Rows outside the table
// are only listed.
void RowImportDialog::markProblems(const RowSheet &sheet)
{
    const QColor error {QRgb(ErrorColorRgb)};
    QStringList lines;
    for (const RowProblem &p : std::as_const(m_problems)) {
        lines.append(p.text());
        const int column = int(sheet.headings.indexOf(p.column));
        QList<QTableWidgetItem *> cells;
        // A row-0 problem whose column is unknown falls through to the range check below and is
        // only listed.
        if (p.row == 0 && column >= 0) {
            if (QTableWidgetItem *h = m_table->horizontalHeaderItem(column))
                h->setToolTip(p.message), h->setBackground(error);
            continue;
        }
        if (p.row < 1 || p.row > m_table->rowCount())
            continue;
        if (column >= 0) {
            cells.append(m_table->item(p.row - 1, column));
        } else {
            for (int c = 0; c < m_table->columnCount(); ++c)
                cells.append(m_table->item(p.row - 1, c));
        }
        for (QTableWidgetItem *cell : std::as_const(cells)) {
            if (!cell)
                continue;
            cell->setBackground(error);
            // Several problems on one cell add their messages to its tooltip, one per line.
            cell->setToolTip(cell->toolTip().isEmpty() ? p.message : cell->toolTip() + u'\n' + p.message);
        }
    }
    m_list->setPlainText(lines.join(u'\n'));
}
