// Rows imported from a sheet give the same computed lines as the same rows typed into the real
// entry form (offscreen): the postal-code panel, the row's choices, its area and its amounts.
#include "app/DeclarationHistory.h"
#include "app/XlsxSheets.h"
#include "entry/ControlStateRules.h"
#include "entry/EntryFormFixture.h"
#include "entry/RowColumns.h"
#include "entry/RowImport.h"
#include "entry/Table3Lines.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// One declaration row, used both for typing into the form (typeRow) and for building the import
// sheet (sheetOf), so both paths start from the same values; contract and use are combo indexes
// when typed and cell text in the sheet.
struct Row {
    QString postal;
    int contract; // 0 full deposit, 1 rent, 2 deposit and rent
    int use; // 0 residential
    QString area;
    // 0 means no priority: typeRow leaves cmb_Priority alone and sheetOf writes an empty cell;
    // priority 1 becomes combo index 0.
    int priority; // 1.., residential rows only
    // An empty deposit or rent is skipped when typing and left as an empty cell in the sheet.
    QString deposit;
    QString rent;
};

// Tehran: a primary row, a second row of its postal code, two more rows sharing the 150 m2.
const QList<Row> kRows = {
    {u"1314718361"_s, 2, 0, u"100"_s, 1, u"500000000"_s, u"1200000000"_s},
    {u"1314718361"_s, 2, 0, u"100"_s, 2, u"250000000"_s, {}},
    {u"1314718362"_s, 1, 0, u"80"_s, 2, {}, u"900000000"_s},
    {u"1314718363"_s, 1, 1, u"60"_s, 0, {}, u"2400000000"_s},
};
// Choice passed to cmb_OwnerOstan when typing; the sheet names the province instead, and the city
// is picked by its name in the combo.
constexpr int kTehranProvince = 7;

// Enters digits as a user would: focus the edit, empty it, then send key clicks, so the text
// arrives as key events on a focused edit rather than through setText.
void typeInto(EntryFormFixture &f, const QString &name, const QString &digits)
{
    QLineEdit *e = f.edit(name);
    e->setFocus(Qt::MouseFocusReason);
    e->clear();
    QTest::keyClicks(e, digits);
}

// Enters one row through the form's own controls: on Page5 it starts a row with BitBtn9, confirms
// the postal code and picks contract, use (one index for both use combos), province and city; on
// Page6 it selects the row at index, the 0-based position of the row in grdOwnerIdn2, and types
// the amounts.
void typeRow(EntryFormFixture &f, const Row &r, int index)
{
    f.showTab(u"Page5"_s);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    f.edit(u"edt_PostNumber"_s)->setText(r.postal);
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
    f.choose(u"cm_GharadadType1"_s, r.contract);
    f.choose(u"cmb_OwnerStateUserType1"_s, r.use);
    f.choose(u"cmb_OwnerStateUseType1"_s, r.use);
    f.choose(u"cmb_OwnerOstan"_s, kTehranProvince);
    f.choose(u"cmb_OwnerCity"_s, f.combo(u"cmb_OwnerCity"_s)->findText(u"تهران"_s));
    // Read after the postal code is confirmed: when the form flags the code as a repeat, no area
    // is typed, matching the empty area cell sheetOf writes for an adjacent repeat.
    const bool duplicate = f.dm.qOwnerInfo.asBoolean(u"FlagPostNumber");
    if (!duplicate) {
        typeInto(f, u"edt_OwnerStateArea"_s, r.area);
        // Moving focus from the area to the share edit lets the form handle the area edit being
        // left, as tabbing out would.
        f.leave(f.edit(u"edt_OwnerStateArea"_s), f.edit(u"edt_OwnerShareAmount"_s));
    }
    // Rows with priority 0, such as the non-residential kRows[3], keep the combo as the form
    // leaves it.
    if (r.priority > 0)
        f.choose(u"cmb_Priority"_s, r.priority - 1);

    f.showTab(u"Page6"_s);
    auto *grid = f.w<QTableView>(u"grdOwnerIdn2"_s);
    // Emitting clicked for column 0 of the row runs the grid's click handling and selects that row
    // without a real mouse event.
    Q_EMIT grid->clicked(grid->model()->index(index, 0));
    // Index 0 is the rent type that sheetOf writes by name in the IRentType column.
    f.choose(u"cmb_NoeEjare1"_s, 0);
    if (!r.deposit.isEmpty()) {
        typeInto(f, u"edt_IMortgagePrice1"_s, r.deposit);
        // Leaving each amount edit for the paid-tax edit makes the form take in the amount before
        // the next one is typed.
        f.leave(f.edit(u"edt_IMortgagePrice1"_s), f.edit(u"edt_IPaidTax1"_s));
    }
    if (!r.rent.isEmpty()) {
        typeInto(f, u"edt_IRentPriceInPeriod1"_s, r.rent);
        f.leave(f.edit(u"edt_IRentPriceInPeriod1"_s), f.edit(u"edt_IPaidTax1"_s));
    }
}

// Headings are the RowColumns labels of the eleven fields in this order, and each row gets exactly
// one cell per heading in the same order; province, city code 82 and rent type are the same for
// every row.
RowSheet sheetOf(const QList<Row> &rows)
{
    const QStringList fields {u"OwnerPostNumber"_s, u"OwnerContractType"_s, u"OwnerStateUserType"_s,
        u"OwnerStateUseType"_s, u"OwnerProvince"_s, u"OwnerCityCode"_s, u"OwnerStateArea"_s, u"Priority"_s,
        u"IRentType"_s, u"IMortgagePrice"_s, u"IRentPriceInPeriod"_s};
    RowSheet sheet;
    for (const QString &f : fields)
        sheet.headings.append(RowColumns::all()[*RowColumns::find(f)].label);
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        // A duplicate row has no area of its own: the form never lets one be typed.
        const bool duplicate = i > 0 && rows[i - 1].postal == r.postal;
        sheet.rows.append({r.postal, QString::number(r.contract), QString::number(r.use), QString::number(r.use),
            u"تهران"_s, u"82"_s, duplicate ? QString() : r.area,
            r.priority > 0 ? QString::number(r.priority) : QString(), u"دست اول"_s, r.deposit, r.rent});
    }
    return sheet;
}

} // namespace

class tst_RowImportForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void importEqualsTyping();
    void importThroughTheWindow();
    void previewMarksRefusedCells();

private:
    // Clicks "ورود از فايل" and lets `drive` act on the dialog while it is open.
    static void importFromWindow(EntryFormFixture &f, const std::function<void(QDialog &)> &drive);
};

// The single-shot is queued before the click and runs only when an event loop turns, so the check
// on driven passes only if the click runs a loop while dlg_ImportRows exists, as a modal exec
// does. A dialog that drive leaves open is rejected so the click can return; when no dialog is
// found, driven stays false.
void tst_RowImportForm::importFromWindow(EntryFormFixture &f, const std::function<void(QDialog &)> &drive)
{
    f.showTab(u"Page5"_s);
    bool driven = false;
    QTimer::singleShot(0, f.form.get(), [&] {
        auto *dialog = f.form->findChild<QDialog *>(u"dlg_ImportRows"_s);
        if (!dialog)
            return;
        driven = true;
        drive(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    f.w<QPushButton>(u"btn_ImportRows"_s)->click();
    QVERIFY(driven);
}

// Types every kRows row into the real form, closes it and reads the saved files back, then applies
// the same rows as a sheet to a fresh TdmTaxreturn with no window; every table 3 line, the row
// flags, area and priority, each declaration total and the section values must match.
void tst_RowImportForm::importEqualsTyping()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    for (int i = 0; i < kRows.size(); ++i)
        typeRow(f, kRows[i], i);
    QVERIFY(f.form->close());
    TClientDataSet *typedEstate = f.readEstateFile();
    TClientDataSet *typedRows = f.readOwnerFile();
    QVERIFY(typedEstate && typedRows);
    // Ordering by RowIdns lines record r of the typed set up with record r of the imported set,
    // which is compared in its own record order.
    typedRows->setIndexFieldNames({u"RowIdns"_s});
    QCOMPARE(typedRows->recordCount(), kRows.size());

    // The import target is prepared like the typed declaration: estate opened in edit mode and
    // filled by the same iranian filler, with an empty row set.
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    EntryFormFixture::iranian(dm.qEstate);
    dm.qOwnerInfo.open();
    EntryComputationState state;
    const QList<RowProblem> problems = RowImport::apply(dm, sheetOf(kRows), state);
    // Problems are printed before the check so a failing run shows which cell was refused.
    for (const RowProblem &p : problems)
        qWarning().noquote() << p.text();
    QVERIFY(problems.isEmpty());
    TClientDataSet &imported = dm.qOwnerInfo;
    QCOMPARE(imported.recordCount(), kRows.size());

    // Record numbers are 1-based.
    for (int r = 1; r <= kRows.size(); ++r) {
        typedRows->setRecNo(r);
        imported.setRecNo(r);
        for (int i = 0; i < Table3LineCount; ++i) {
            const QString field = table3LineInfo(table3LineAt(i)).field.toString();
            QVERIFY2(imported.asString(field) == typedRows->asString(field),
                qPrintable(u"row %1 %2: imported %3, typed %4"_s.arg(r).arg(
                    field, imported.asString(field), typedRows->asString(field))));
        }
        for (QStringView f : {u"FlagPostNumber", u"PostNoDouble", u"OwnerStateArea", u"Priority"})
            QCOMPARE(imported.asString(f), typedRows->asString(f));
    }
    for (int i = 0; i < Table3LineCount; ++i) {
        const QString total = table3LineInfo(table3LineAt(i)).totalField.toString();
        // Lines without a declaration total, such as the increase percent, are skipped.
        if (!total.isEmpty())
            QVERIFY2(dm.qEstate.asString(total) == typedEstate->asString(total),
                qPrintable(total + u": "_s + dm.qEstate.asString(total) + u" / "_s + typedEstate->asString(total)));
    }
    for (QStringView f : {u"CTaxableIncome", u"CTax", u"CRemainingPayableTax"})
        QCOMPARE(dm.qEstate.asString(f), typedEstate->asString(f));
    // The area exemption was shared as the form shares it.
    typedRows->setRecNo(3);
    // Record 3 is kRows[2], the 80 m2 second-priority row; it still gets an exemption out of what
    // the 100 m2 first row leaves of the 150 m2.
    QVERIFY(!typedRows->asString(u"IRentExemption150m").isEmpty());
}

// Imports kRows from an xlsx file through the dialog, over a declaration holding one other row,
// then checks the preview, the rows grid, the saved amounts against a windowless import and that
// the history brings the replaced row set back.
void tst_RowImportForm::importThroughTheWindow()
{
    EntryFormFixture f;
    // The declaration's single row gets a postal code no kRows row uses, so it can be recognised
    // after the restore.
    f.writeDeclaration(
        EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) { o.setValue(u"OwnerPostNumber", u"1969713743"_s); });
    const QString file = f.env.path(u"rows.xlsx"_s);
    const RowSheet sheet = sheetOf(kRows);
    // One worksheet whose first row is the headings, followed by the data rows.
    QVERIFY(XlsxSheets::write(file, {{u"Sheet1"_s, QList<QStringList> {sheet.headings} + sheet.rows}}));
    f.open();
    // Highest history id before the import; entries above it were written afterwards.
    int before = 0;
    for (const DeclarationHistory::Entry &e : DeclarationHistory(f.estateFile).entries())
        before = std::max(before, e.id);
    int shownRows = -1;
    importFromWindow(f, [&](QDialog &d) {
        d.findChild<QLineEdit *>(u"edt_ImportFile"_s)->setText(file);
        d.findChild<QPushButton *>(u"btn_PreviewImport"_s)->click();
        // Read after the preview and before confirming, so it counts the rows the preview shows.
        shownRows = d.findChild<QTableWidget *>(u"tbl_ImportPreview"_s)->rowCount();
        auto *import = d.findChild<QPushButton *>(u"btn_ImportConfirm"_s);
        QVERIFY(import->isEnabled());
        import->click();
    });
    QCOMPARE(shownRows, kRows.size());
    QCOMPARE(f.dm.qOwnerInfo.recordCount(), kRows.size());
    QCOMPARE(f.w<QTableView>(u"grdOwnerIdn"_s)->model()->rowCount(), kRows.size());

    // The same lines as the import without a window; saved as they are.
    TdmTaxreturn expected;
    expected.qEstate.open();
    expected.qEstate.edit();
    EntryFormFixture::iranian(expected.qEstate);
    expected.qOwnerInfo.open();
    EntryComputationState state;
    // The reference import must report no problems, since its amounts are the expected values
    // below.
    QVERIFY(RowImport::apply(expected, sheet, state).isEmpty());
    TClientDataSet *saved = f.readOwnerFile();
    QVERIFY(saved);
    saved->setIndexFieldNames({u"RowIdns"_s});
    QCOMPARE(saved->recordCount(), kRows.size());
    for (int r = 1; r <= kRows.size(); ++r) {
        saved->setRecNo(r);
        expected.qOwnerInfo.setRecNo(r);
        for (QStringView field : {u"IRentPriceSum", u"IRentExemption150m", u"ITax", u"IRemainingPayableTax"})
            QCOMPARE(saved->asString(field), expected.qOwnerInfo.asString(field));
    }
    QCOMPARE(f.readEstateFile()->asString(u"ITaxS"), expected.qEstate.asString(u"ITaxS"));

    // One step of the history: the set the import replaced comes back as it was.
    QVERIFY(f.form->close());
    f.form.reset();
    DeclarationHistory history(f.estateFile);
    int replaced = 0;
    // Picks the lowest id above before, the first entry written since the window opened: with
    // before 4 and new entries 5 and 6, replaced is 5.
    for (const DeclarationHistory::Entry &e : history.entries()) {
        if (e.id > before && (replaced == 0 || e.id < replaced))
            replaced = e.id;
    }
    QVERIFY(replaced > 0);
    const auto restoredSet = history.restore(replaced);
    QVERIFY2(restoredSet, qPrintable(restoredSet.error()));
    TClientDataSet *restored = f.readOwnerFile();
    // The restored set is the declaration's original single row with its own postal code.
    QCOMPARE(restored->recordCount(), 1);
    QCOMPARE(restored->asString(u"OwnerPostNumber"), u"1969713743"_s);
}

// Makes two rows invalid, kRows[2] as a full-deposit contract that still carries rent and kRows[3]
// with a five-digit postal code, and writes them as comma-joined CSV, which none of the cell texts
// contain. The preview must colour both cells, give the rent cell a tooltip, list exactly two
// problems and keep confirm disabled.
void tst_RowImportForm::previewMarksRefusedCells()
{
    EntryFormFixture f;
    f.writeDeclaration(
        EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) { o.setValue(u"OwnerPostNumber", u"1969713743"_s); });
    QList<Row> rows = kRows;
    rows[2].contract = 0; // a full deposit with rent
    rows[3].postal = u"12345"_s;
    const QString file = f.env.path(u"rows.csv"_s);
    const RowSheet sheet = sheetOf(rows);
    QString text = sheet.headings.join(u',') + u'\n';
    for (const QStringList &line : sheet.rows)
        text += line.join(u',') + u'\n';
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    f.open();

    QStringList listed;
    QColor rentCell, postalCell;
    QString rentTip;
    bool importable = true;
    importFromWindow(f, [&](QDialog &d) {
        d.findChild<QLineEdit *>(u"edt_ImportFile"_s)->setText(file);
        d.findChild<QPushButton *>(u"btn_PreviewImport"_s)->click();
        auto *table = d.findChild<QTableWidget *>(u"tbl_ImportPreview"_s);
        // The rent column is found by its label in the sheet headings; like column 0 for the
        // postal code, this relies on the preview keeping the sheet's column order.
        const int rentColumn
            = int(sheet.headings.indexOf(RowColumns::all()[*RowColumns::find(u"IRentPriceInPeriod"_s)].label));
        // Preview row 2 is rows[2]: preview rows are the data rows, without the heading.
        rentCell = table->item(2, rentColumn)->background().color();
        rentTip = table->item(2, rentColumn)->toolTip();
        postalCell = table->item(3, 0)->background().color();
        listed = d.findChild<QPlainTextEdit *>(u"lst_ImportProblems"_s)->toPlainText().split(u'\n');
        importable = d.findChild<QPushButton *>(u"btn_ImportConfirm"_s)->isEnabled();
    });
    QVERIFY(!importable);
    QCOMPARE(listed.size(), 2);
    // Listed problems number rows from 1, so rows[2] and rows[3] appear as rows 3 and 4.
    QVERIFY2(listed[0].startsWith(u"رديف 3، ستون"_s), qPrintable(listed[0]));
    QVERIFY2(listed[1].startsWith(u"رديف 4، ستون \"کدپستي\""_s), qPrintable(listed[1]));
    QCOMPARE(rentCell, QColor(QRgb(ErrorColorRgb)));
    QCOMPARE(postalCell, QColor(QRgb(ErrorColorRgb)));
    QVERIFY(!rentTip.isEmpty());
    // Nothing changed: the declaration keeps its row.
    QCOMPARE(f.dm.qOwnerInfo.recordCount(), 1);
    // The dialog was only rejected, so the saved file keeps its one row too.
    QCOMPARE(f.readOwnerFile()->recordCount(), 1);
}

QTEST_MAIN(tst_RowImportForm)
#include "tst_RowImportForm.moc"
