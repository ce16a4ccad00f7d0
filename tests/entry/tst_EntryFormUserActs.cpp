// The entry form used as a taxpayer uses it, with the mouse, the wheel and the keyboard: a
// stored value changes only by the user's own act, on the row the user sees, and the form
// says what it needs.
#include "EntryFormFixture.h"

#include "common/AmountText.h"
#include "entry/ControlStateRules.h"
#include "support/WheelNotch.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Four distinct postal codes that tell rows apart throughout. The setup never writes CodeD, so it
// can only reach a stored row through the user's own act in the postal-code panel.
const QString CodeA = u"1346718915"_s;
const QString CodeB = u"1346918913"_s;
const QString CodeC = u"4137918416"_s;
const QString CodeD = u"1346818914"_s;

// A first-hand residential row in Tehran with its rent, area and priority.
void tehranRow(TClientDataSet &o, const QString &code, double rent, double area, int priority)
{
    o.setValue(u"OwnerPostNumber", code);
    o.setValue(u"OwnerFirstName", u"مستاجر"_s);
    o.setValue(u"IRentType", 0);
    o.setValue(u"OwnerContractType", 1);
    o.setValue(u"OwnerStateUserType", 0);
    o.setValue(u"OwnerStateUseType", 0);
    o.setValue(u"OwnerProvince", 8);
    o.setValue(u"OwnerCityCode", 82);
    o.setValue(u"OwnerStateArea", area);
    o.setValue(u"Priority", priority);
    o.setValue(u"FlagPostNumber", false);
    o.setValue(u"IRentExemptionOver3Unit", QString());
    // The same rent is stored twice: as whole-rial text in the plain lines and as a double in the
    // Sum* lines. The qint64 cast drops any fraction, so 100000000.0 becomes "100000000".
    const QString plain = QString::number(qint64(rent));
    o.setValue(u"IRentPriceInPeriod", plain);
    o.setValue(u"SumIRentPriceInPeriod", rent);
    o.setValue(u"IRentPriceSum", plain);
    o.setValue(u"SumIRentPriceSum", rent);
}

// Reads a whole file so that a later comparison can show it was not rewritten. If the file cannot
// be opened, the result is an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Maps a stored "0" to an empty string, so an expected empty value matches either a cleared field
// or a zero. Any other text passes through unchanged.
QString noExemption(const QString &stored)
{
    return stored == u"0"_s ? QString() : stored;
}

} // namespace

// Each `_data` slot fills a table, and QtTest runs the matching slot once per row. Every run
// builds its own EntryFormFixture, so no state carries from one case to the next.
class tst_EntryFormUserActs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wheelOverUnfocusedChoice_data();
    void wheelOverUnfocusedChoice();
    void areaTakesOnePoint_data();
    void areaTakesOnePoint();
    void areaExemptionFollowsEveryRow_data();
    void areaExemptionFollowsEveryRow();
    void namelessTaxpayerCompletesName_data();
    void namelessTaxpayerCompletesName();
    void newRowStartsWithoutChoices();
    void keyboardMoveSelectsRow_data();
    void keyboardMoveSelectsRow();
    void postalCodePanelBelongsToItsRow_data();
    void postalCodePanelBelongsToItsRow();
    void table3ClickKeepsStoredRow();
    void shareCheckedWhenShareLeft_data();
    void shareCheckedWhenShareLeft();
    void closedHelpTableSaysWhy_data();
    void closedHelpTableSaysWhy();
    void ctrlTabSkipsHiddenPage();
    void formFitsScreenAndKeepsPlace();
};

// ---- 1. The wheel ---------------------------------------------------------------------------

void tst_EntryFormUserActs::wheelOverUnfocusedChoice_data()
{
    // Each row names the page that holds the combo box, the box itself, and the record field it is
    // bound to.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("field");
    QTest::newRow("use") << u"Page5"_s << u"cmb_OwnerStateUseType1"_s << u"OwnerStateUseType"_s;
    QTest::newRow("user type") << u"Page5"_s << u"cmb_OwnerStateUserType1"_s << u"OwnerStateUserType"_s;
    QTest::newRow("property kind") << u"Page5"_s << u"cmb_OwnerStateType1"_s << u"OwnerStateType"_s;
    QTest::newRow("contract") << u"Page5"_s << u"cm_GharadadType1"_s << u"OwnerContractType"_s;
    QTest::newRow("priority") << u"Page5"_s << u"cmb_Priority"_s << u"Priority"_s;
    QTest::newRow("rent type") << u"Page6"_s << u"cmb_NoeEjare1"_s << u"IRentType"_s;
    QTest::newRow("manner of rent") << u"Page6"_s << u"cmb_GetRenetType"_s << u"IPeriodOfPayRent"_s;
}

void tst_EntryFormUserActs::wheelOverUnfocusedChoice()
{
    QFETCH(QString, page);
    QFETCH(QString, combo);
    QFETCH(QString, field);
    EntryFormFixture f;
    // One row is written. The second lambda argument is the row index, which this case ignores.
    f.writeDeclaration(EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) {
        tehranRow(o, CodeA, 100000000, 120, 1);
        // tehranRow leaves these two fields unset. They are given a stored value here so the
        // property-kind and manner-of-rent boxes start from a real choice, like the others.
        o.setValue(u"OwnerStateType", 2);
        o.setValue(u"IPeriodOfPayRent", 2);
    });
    TfrmEstate *form = f.open();
    // Small enough for every page to scroll.
    form->resize(760, 420);
    f.showTab(page);
    QCoreApplication::processEvents();
    QComboBox *box = f.combo(combo);
    QVERIFY(box->isEnabled());
    // Precondition: if the box accepted wheel focus, the first notch would focus it and the box
    // would then take the wheel.
    QVERIFY(box->focusPolicy() != Qt::WheelFocus);
    // The focus goes to another widget on the same page, so the box is enabled but not focused
    // when the wheel reaches it.
    f.w(page == u"Page5"_s ? u"BitBtn9"_s : u"edt_IMortgagePrice1"_s)->setFocus();
    // The starting state is captured at three levels: the shown index, the dataset value and the
    // bytes of the rows file.
    const int index = box->currentIndex();
    const QVariant stored = f.dm.qOwnerInfo.value(field);
    const QByteArray rowsFile = fileBytes(f.ownerFile);
    QScrollBar *bar = f.w<QScrollArea>(u"scroll_"_s + page)->verticalScrollBar();
    // This proves the resize really made the page scrollable; without it, the scroll check below
    // would prove nothing.
    QVERIFY(bar->maximum() > 0);
    // Starting from the top means any scroll the wheel causes must raise the value above 0.
    bar->setValue(0);

    // The notches sum to -1. If the box took each one, its index would end one step away, so the
    // check below catches it. A cancelling pair alone would not.
    sendWheelNotches(box, -1);
    sendWheelNotches(box, 1);
    sendWheelNotches(box, -1);
    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(f.dm.qOwnerInfo.value(field), stored);
    QCOMPARE(fileBytes(f.ownerFile), rowsFile);
    QVERIFY(f.prompter.messages.isEmpty());
    // The page under the pointer scrolls instead.
    QVERIFY(bar->value() > 0);

    // With the focus, the wheel is the user's act on the box.
    box->setFocus();
    // Once the box has focus, a single notch must move its index.
    sendWheelNotches(box, -1);
    QVERIFY(box->currentIndex() != index);
}

// ---- 2. The area ----------------------------------------------------------------------------

void tst_EntryFormUserActs::areaTakesOnePoint_data()
{
    // Typed keys, the text the edit must show afterwards, and the area the rows file must hold
    // after closing.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");
    // A second point is dropped wherever it falls: "1.20.5" keeps "1.205", and that value is
    // stored as 1.205.
    QTest::newRow("stray point at the end") << u"120.5."_s << u"120.5"_s << 120.5;
    QTest::newRow("two points inside") << u"1.20.5"_s << u"1.205"_s << 1.205;
    QTest::newRow("whole metres") << u"95"_s << u"95"_s << 95.0;
}

void tst_EntryFormUserActs::areaTakesOnePoint()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) { tehranRow(o, CodeA, 0, 80, 1); });
    TfrmEstate *form = f.open();
    f.showTab(u"Page5"_s);
    QLineEdit *area = f.edit(u"edt_OwnerStateArea"_s);
    area->setFocus();
    // Selecting all makes the typed keys replace the stored 80 instead of adding to it.
    area->selectAll();
    EntryFormFixture::type(area, keys);
    QCOMPARE(area->text(), shown);
    // Moving focus to the plaque edit is the user's act of leaving the field, and that is what
    // commits the value.
    f.leave(area, f.edit(u"edt_OwnerRegPlaqueMain"_s));
    QVERIFY(f.prompter.messages.isEmpty());
    // Closing saves the form; the rows are then read back from the file rather than from the
    // dataset.
    QVERIFY(form->close());
    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    QCOMPARE(rows->asFloat(u"OwnerStateArea"), stored);
}

// ---- 3. Area exemptions of every row --------------------------------------------------------

void tst_EntryFormUserActs::areaExemptionFollowsEveryRow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Rents 100,000,000 and 80,000,000; areas 150 and 100 m2; 150 m2 in Tehran to share.
    QTest::newRow("first area emptied") << u"empty area"_s << QString() << u"80,000,000"_s;
    // Row 2 goes first and uses 100 of the 150 m2. The 50 m2 left exempt 50/150 of row 1's
    // 100,000,000.
    QTest::newRow("first row after the second")
        << u"priority 3"_s << FormatAmount(100000000.0L * 50 / 150) << u"80,000,000"_s;
    // Row 1 uses 75 m2 and is fully exempt. Row 2 gets the other 75 of its 100 m2: 80,000,000 × 75
    // / 100 = 60,000,000.
    QTest::newRow("first area halved") << u"area 75"_s << u"100,000,000"_s << u"60,000,000"_s;
}

void tst_EntryFormUserActs::areaExemptionFollowsEveryRow()
{
    QFETCH(QString, change);
    QFETCH(QString, first);
    QFETCH(QString, second);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 2, [](TClientDataSet &o, int i) {
        if (i == 0) {
            tehranRow(o, CodeA, 100000000, 150, 1);
            // The stored exemptions match the starting shares: row 1 takes all 150 m2 and row 2
            // takes none.
            o.setValue(u"IRentExemption150m", u"100,000,000"_s);
        } else {
            tehranRow(o, CodeB, 80000000, 100, 2);
            o.setValue(u"IRentExemption150m", u"0"_s);
        }
    });
    TfrmEstate *form = f.open();
    // Table 2 only: tab "5" is never visited.
    f.showTab(u"Page5"_s);
    QLineEdit *area = f.edit(u"edt_OwnerStateArea"_s);
    if (change == u"priority 3"_s) {
        f.combo(u"cmb_Priority"_s)->setFocus();
        // Index 2 of the priority box is the case named "priority 3". The box is focused first so
        // the choice counts as the user's act.
        f.choose(u"cmb_Priority"_s, 2);
    } else {
        area->setFocus();
        // In the "empty area" case nothing is typed, and the edit is left empty when the focus
        // moves on.
        area->clear();
        if (change == u"area 75"_s)
            EntryFormFixture::type(area, u"75"_s);
        f.leave(area, f.edit(u"edt_OwnerRegPlaqueMain"_s));
    }
    QVERIFY(form->close());

    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    rows->setRecNo(1);
    // Row 1 may be stored as "0" or as empty when it has no exemption; noExemption lets both match
    // an empty expectation.
    QCOMPARE(noExemption(rows->asString(u"IRentExemption150m")), first);
    rows->setRecNo(2);
    QCOMPARE(rows->asString(u"IRentExemption150m"), second);
    // The lines that follow from it are the second row's too.
    const qint64 exempt = QString(second).remove(u',').toLongLong();
    QCOMPARE(rows->asString(u"IDiscountSum"), QString::number(exempt));
    QCOMPARE(rows->asString(u"IIncomeRentNpure"), QString::number(80000000 - exempt));
    // The working file, which later checks read, holds the same.
    TClientDataSet *working = f.readTempFile();
    QVERIFY(working);
    // Row 2 is found in the working file by its postal code rather than by its position.
    QVERIFY(working->locate(u"OwnerPostNumber", CodeB));
    QCOMPARE(working->asString(u"IRentExemption150m"), second);
}

// ---- 4. A taxpayer without a name -----------------------------------------------------------

void tst_EntryFormUserActs::namelessTaxpayerCompletesName_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("message");
    // Each case blanks one name field, names the edit where it is typed, and gives the prompt the
    // form must show.
    QTest::newRow("no last name") << u"TaxPayerLastName"_s << u"Edt_TaxPayerLastName"_s
                                  << u"لطفا نام خانوادگي را وارد نماييد!"_s;
    QTest::newRow("no first name") << u"TaxPayerFirstName"_s << u"Edt_TaxPayerFirstName"_s
                                   << u"لطفا نام را وارد نماييد!"_s;
}

void tst_EntryFormUserActs::namelessTaxpayerCompletesName()
{
    QFETCH(QString, field);
    QFETCH(QString, edit);
    QFETCH(QString, message);
    EntryFormFixture f;
    // The lambda captures `field` by reference and clears only that name on an otherwise complete
    // declaration.
    f.writeDeclaration([&](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(field, QString());
    });
    TfrmEstate *form = f.open();
    // The first close must be refused, and the last prompt must ask for exactly the missing name.
    QVERIFY(!form->close());
    QCOMPARE(f.prompter.lastText(), message);
    // The registration's name stays locked; the missing one is for the user to type.
    QLineEdit *name = f.edit(edit);
    QVERIFY(!name->isReadOnly());
    QVERIFY(f.edit(u"Edt_NationalCode"_s)->isReadOnly());
    QVERIFY(f.edit(u"Edt_TaxPayerFatherName"_s)->isReadOnly());
    name->setFocus();
    EntryFormFixture::type(name, u"رضايي"_s);
    // With the name typed in, the same close must now succeed and write it to the estate file.
    QVERIFY(form->close());
    TClientDataSet *estate = f.readEstateFile();
    QVERIFY(estate);
    QCOMPARE(estate->asString(field), u"رضايي"_s);
}

// ---- 5. A new row --------------------------------------------------------------------------

void tst_EntryFormUserActs::newRowStartsWithoutChoices()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) { tehranRow(o, CodeA, 0, 80, 1); });
    TfrmEstate *form = f.open();
    f.showTab(u"Page5"_s);
    // Choices are made on row 1 first, so a new row that took over the shown choices would leave
    // these boxes at an index of 0 or more.
    f.choose(u"cmb_Nationality"_s, 1);
    f.choose(u"cmb_ShakhsType1"_s, 1);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    f.edit(u"edt_PostNumber"_s)->setText(CodeB);
    // A new row exists only after its postal code is confirmed; the dataset must then stand on
    // record 2.
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    // A current index below 0 means the box shows no choice at all.
    for (const QString &name : {u"cmb_Nationality"_s, u"cmb_ShakhsType1"_s, u"cm_GharadadType1"_s})
        QVERIFY2(f.combo(name)->currentIndex() < 0, qPrintable(name));
    QVERIFY(form->close());
    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    rows->setRecNo(1);
    QCOMPARE(rows->asInteger(u"OwnerNationality"), 1);
    rows->setRecNo(2);
    // Either null or -1 counts as "no choice" in the stored row.
    QVERIFY(rows->isNull(u"OwnerNationality") || rows->asInteger(u"OwnerNationality") == -1);
    QCOMPARE(rows->asString(u"OwnerNationalityDesc"), QString());
    QVERIFY(rows->isNull(u"OwnerFlag") || rows->asInteger(u"OwnerFlag") == -1);
}

// ---- 6. Keyboard in the grids --------------------------------------------------------------

void tst_EntryFormUserActs::keyboardMoveSelectsRow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("number");
    // Each grid on its page is paired with the edit that shows the current row number.
    QTest::newRow("table 2") << u"Page5"_s << u"grdOwnerIdn"_s << u"edt_RowNumber"_s;
    QTest::newRow("table 3") << u"Page6"_s << u"grdOwnerIdn2"_s << u"edt_RowNumber2"_s;
}

void tst_EntryFormUserActs::keyboardMoveSelectsRow()
{
    QFETCH(QString, page);
    QFETCH(QString, grid);
    QFETCH(QString, number);
    EntryFormFixture f;
    const QStringList codes = {CodeA, CodeB, CodeC};
    f.writeDeclaration(EntryFormFixture::iranian, 3, [&](TClientDataSet &o, int i) {
        // Rows get rents of 10,000,000, 20,000,000 and 30,000,000, last names row1 to row3, and
        // mortgages of 1000 to 3000.
        tehranRow(o, codes[i], 10000000.0 * (i + 1), 50, i + 1);
        o.setValue(u"OwnerLastName", u"row%1"_s.arg(i + 1));
        o.setValue(u"IMortgagePrice", QString::number(1000 * (i + 1)));
    });
    TfrmEstate *form = f.open();
    f.showTab(page);
    auto *view = f.w<QTableView>(grid);
    view->setFocus();
    // One Down from row 1 must move the dataset to record 2 and fill the page with that row. Row
    // 2's mortgage of 2000 is shown as "2,000".
    EntryFormFixture::key(view, Qt::Key_Down);
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    QCOMPARE(f.edit(number)->text(), u"2"_s);
    if (page == u"Page5"_s)
        QCOMPARE(f.edit(u"edt_OwnerLastName"_s)->text(), u"row2"_s);
    else
        QCOMPARE(f.edit(u"edt_IMortgagePrice1"_s)->text(), u"2,000"_s);
    // Down and then Up returns to record 2. The view's zero-based row is then 1.
    EntryFormFixture::key(view, Qt::Key_Down);
    EntryFormFixture::key(view, Qt::Key_Up);
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    QCOMPARE(view->currentIndex().row(), 1);

    // What is typed now goes into the highlighted row.
    QLineEdit *typed = f.edit(page == u"Page5"_s ? u"edt_OwnerContractNo"_s : u"edt_IPaidTax1"_s);
    typed->setFocus();
    EntryFormFixture::type(typed, u"77"_s);
    // Leaving toward the grid commits the typed text while record 2 is still current.
    f.leave(typed, view);
    QVERIFY(form->close());
    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    const QString field = page == u"Page5"_s ? u"OwnerContractNo"_s : u"IPaidTax"_s;
    // Only row 2 may hold "77"; rows 1 and 3 must not.
    for (int r = 1; r <= 3; ++r) {
        rows->setRecNo(r);
        QCOMPARE(rows->asString(field) == u"77"_s, r == 2);
    }
}

// ---- 7. The postal-code panel ---------------------------------------------------------------

void tst_EntryFormUserActs::postalCodePanelBelongsToItsRow_data()
{
    QTest::addColumn<QString>("clickedGrid");
    // Either a grid name to click in, or "keys" to move with the keyboard.
    QTest::newRow("another row clicked in table 2") << u"grdOwnerIdn"_s;
    QTest::newRow("another row chosen by keyboard") << u"keys"_s;
}

void tst_EntryFormUserActs::postalCodePanelBelongsToItsRow()
{
    QFETCH(QString, clickedGrid);
    EntryFormFixture f;
    const QStringList codes = {CodeA, CodeB, CodeC};
    f.writeDeclaration(EntryFormFixture::iranian, 3,
        [&](TClientDataSet &o, int i) { tehranRow(o, codes[i], 10000000.0 * (i + 1), 50, i + 1); });
    TfrmEstate *form = f.open();
    f.showTab(u"Page5"_s);
    auto *view = f.w<QTableView>(u"grdOwnerIdn"_s);
    // The panel is opened while row 1 is current, and its label must name that row's number and
    // its postal code.
    f.w<QPushButton>(u"btn_CorrectionPost"_s)->click();
    const QString label = f.w<QLabel>(u"lbl_PanelRow"_s)->text();
    QVERIFY2(label.contains(u"1"_s) && label.contains(CodeA), qPrintable(label));

    // Two Downs from row 1 reach row 3; the click at zero-based index 2 reaches the same row.
    if (clickedGrid == u"keys"_s) {
        view->setFocus();
        EntryFormFixture::key(view, Qt::Key_Down);
        EntryFormFixture::key(view, Qt::Key_Down);
    } else {
        Q_EMIT view->clicked(view->model()->index(2, 0));
    }
    // The dataset has moved to record 3 while the panel is still open.
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 3);
    f.edit(u"edt_PostNumber"_s)->setText(CodeD);
    // The confirmation belongs to the row that opened the panel. The panel must close, the row
    // number must return to 1, row 1 must take CodeD, and row 3 must keep CodeC.
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
    QVERIFY(!f.w(u"pnl_GetPostCode"_s)->isVisible());
    QCOMPARE(f.edit(u"edt_RowNumber"_s)->text(), u"1"_s);
    QVERIFY(form->close());
    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    rows->setRecNo(1);
    QCOMPARE(rows->asString(u"OwnerPostNumber"), CodeD);
    rows->setRecNo(3);
    QCOMPARE(rows->asString(u"OwnerPostNumber"), CodeC);
}

// ---- 8. Clicking a row of table 3 -----------------------------------------------------------

void tst_EntryFormUserActs::table3ClickKeepsStoredRow()
{
    EntryFormFixture f;
    // Row 1's rent lines are cleared to nulls. Row 2 has only a deposit and no rent lines at all.
    f.writeDeclaration(EntryFormFixture::iranian, 2, [](TClientDataSet &o, int i) {
        if (i == 0) {
            tehranRow(o, CodeA, 0, 50, 1);
            for (QStringView line : {u"IRentPriceInPeriod", u"IRentPriceSum"})
                o.setValue(line, QVariant());
        } else {
            // Deposit only.
            o.setValue(u"OwnerPostNumber", CodeB);
            o.setValue(u"IRentType", 0);
            o.setValue(u"OwnerContractType", 0);
            o.setValue(u"IMortgagePrice", u"500000000"_s);
            o.setValue(u"SumIMortgagePrice", 500000000.0);
        }
    });
    TfrmEstate *form = f.open();
    f.showTab(u"Page6"_s);
    auto *view = f.w<QTableView>(u"grdOwnerIdn2"_s);
    QLineEdit *rent = f.edit(u"edt_IRentPriceInPeriod1"_s);
    rent->setFocus();
    // The rent is typed into row 1 and committed by leaving the edit before the snapshot is taken.
    EntryFormFixture::type(rent, u"12000000"_s);
    f.leave(rent, view);
    const QByteArray rowsFile = fileBytes(f.ownerFile);
    // viewRecord may return null; in that case a default RecordValues is kept for the comparison.
    const RecordValues second = f.dm.qOwnerInfo.viewRecord(2) ? *f.dm.qOwnerInfo.viewRecord(2) : RecordValues();

    // Clicking zero-based row 1 shows record 2 but must neither rewrite the rows file nor change
    // that record's values.
    Q_EMIT view->clicked(view->model()->index(1, 0));
    QCOMPARE(f.edit(u"edt_RowNumber2"_s)->text(), u"2"_s);
    QCOMPARE(fileBytes(f.ownerFile), rowsFile);
    QCOMPARE(*f.dm.qOwnerInfo.viewRecord(2), second);
    // Moving away and back again must still leave record 2 as it was.
    Q_EMIT view->clicked(view->model()->index(0, 0));
    Q_EMIT view->clicked(view->model()->index(1, 0));
    QCOMPARE(*f.dm.qOwnerInfo.viewRecord(2), second);

    QVERIFY(form->close());
    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    rows->setRecNo(2);
    // The deposit-only row must not pick up a rent sum, an exemption or a tax from merely being
    // shown.
    for (QStringView field : {u"IRentPriceSum", u"IRentExemption150m", u"IRentExemption300m", u"ITax"})
        QVERIFY2(rows->asString(field).isEmpty(), qPrintable(field.toString() + u" = "_s + rows->asString(field)));
    rows->setRecNo(1);
    // Row 1 keeps the rent that was typed into it.
    QCOMPARE(rows->asString(u"IRentPriceInPeriod"), u"12000000"_s);
}

// ---- 9. The share of a new row --------------------------------------------------------------

void tst_EntryFormUserActs::shareCheckedWhenShareLeft_data()
{
    QTest::addColumn<int>("shareType");
    QTest::addColumn<QString>("share");
    QTest::addColumn<bool>("refused");
    // Share type 0 takes 6 and refuses 7; share type 1 takes 0.5 and refuses 101.
    QTest::newRow("six dang") << 0 << u"6"_s << false;
    QTest::newRow("seven dang") << 0 << u"7"_s << true;
    QTest::newRow("half a percent") << 1 << u"0.5"_s << false;
    QTest::newRow("a hundred and one percent") << 1 << u"101"_s << true;
}

void tst_EntryFormUserActs::shareCheckedWhenShareLeft()
{
    QFETCH(int, shareType);
    QFETCH(QString, share);
    QFETCH(bool, refused);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) { tehranRow(o, CodeA, 0, 80, 1); });
    f.open();
    f.showTab(u"Page5"_s);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    f.edit(u"edt_PostNumber"_s)->setText(CodeB);
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);

    // The type first, as the form's order suggests: nothing to refuse yet.
    f.combo(u"cm_ShareType1"_s)->setFocus();
    // Choosing the type alone must raise no prompt, and it is stored on the new row at once.
    f.choose(u"cm_ShareType1"_s, shareType);
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(u" | "_s)));
    QCOMPARE(f.dm.qOwnerInfo.asInteger(u"OwnerShareType"), shareType);

    QLineEdit *amount = f.edit(u"edt_OwnerShareAmount"_s);
    amount->setFocus();
    amount->selectAll();
    EntryFormFixture::type(amount, share);
    f.leave(amount, f.edit(u"edt_OwnerRegPlaqueMain"_s));
    // The share-amount prompt must appear exactly when the case expects a refusal.
    QCOMPARE(f.prompter.texts().contains(shareAmountMessage()), refused);
}

// ---- 10. Tabs -------------------------------------------------------------------------------

void tst_EntryFormUserActs::closedHelpTableSaysWhy_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<bool>("open");
    // The stored answer decides whether the help group on Page7 starts enabled.
    QTest::newRow("question 4 answered no") << QVariant(0) << false;
    QTest::newRow("question 4 answered yes") << QVariant(1) << true;
}

void tst_EntryFormUserActs::closedHelpTableSaysWhy()
{
    QFETCH(QVariant, answer);
    QFETCH(bool, open);
    EntryFormFixture f;
    f.writeDeclaration([&](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"QHelpM172", answer);
    });
    f.open();
    f.showTab(u"Page7"_s);
    auto *label = f.w<QLabel>(u"lbl_HelpTableClosed"_s);
    // The group is enabled only when the table is open, and the note is visible only when it is
    // closed. The note names question 4 on one line.
    QCOMPARE(f.w(u"grp_Help"_s)->isEnabled(), open);
    QCOMPARE(label->isVisible(), !open);
    QVERIFY(label->text().contains(u"سوال 4"_s));
    QVERIFY(!label->text().contains(u'\n'));

    // Answering the question opens the table and the note goes.
    if (!open) {
        f.showTab(u"Page2"_s);
        // Clicking the yes button on Page2 must enable the group and hide the note once Page7 is
        // shown again.
        f.w<QRadioButton>(u"chYes5"_s)->click();
        f.showTab(u"Page7"_s);
        QVERIFY(f.w(u"grp_Help"_s)->isEnabled());
        QVERIFY(!label->isVisible());
    }
}

void tst_EntryFormUserActs::ctrlTabSkipsHiddenPage()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    auto *tabs = f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s);
    // Page3 is the page the form hides. Each direction is pressed twice the tab count, so the
    // cycle wraps at least once without landing on it.
    QWidget *hidden = f.w(u"Page3"_s);
    for (Qt::KeyboardModifiers mods :
        {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        for (int i = 0; i < 2 * tabs->count(); ++i) {
            EntryFormFixture::key(tabs, Qt::Key_Tab, mods);
            QVERIFY(tabs->currentWidget() != hidden);
        }
    }
    // Every other page was reached.
    QSet<QWidget *> seen;
    // One forward press per tab collects the pages reached; every page except the hidden one must
    // appear.
    for (int i = 0; i < tabs->count(); ++i) {
        EntryFormFixture::key(tabs, Qt::Key_Tab, Qt::ControlModifier);
        seen.insert(tabs->currentWidget());
    }
    QCOMPARE(seen.size(), tabs->count() - 1);
}

// ---- 11. Size and place ----------------------------------------------------------------------

void tst_EntryFormUserActs::formFitsScreenAndKeepsPlace()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    TfrmEstate *form = f.open();
    // The available geometry leaves out the screen's reserved areas, such as panels.
    const QRect available = form->screen()->availableGeometry();

    // The frame geometry includes the title bar, so the whole window must fit on the screen.
    QVERIFY2(available.contains(form->frameGeometry()),
        qPrintable(u"%1x%2 at %3,%4"_s.arg(form->width()).arg(form->height()).arg(form->x()).arg(form->y())));
    // Small screens (1366x768 and less) scroll the pages: the form itself asks for less.
    QVERIFY(form->minimumSizeHint().height() <= 560);
    QVERIFY(form->minimumSizeHint().width() <= 760);

    // The geometry the form reports is kept rather than the requested rectangle, since the
    // reported one is what a reopen must match.
    form->setGeometry(QRect(available.topLeft() + QPoint(20, 30), QSize(700, 500)));
    const QRect placed = form->geometry();
    QVERIFY(form->close());

    // The declaration is written again and the form reopened; it must come back at the same place
    // and size.
    f.writeDeclaration(EntryFormFixture::iranian);
    form = f.open();
    QCOMPARE(form->geometry(), placed);
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_EntryFormUserActs)
#include "tst_EntryFormUserActs.moc"
