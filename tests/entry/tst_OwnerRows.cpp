// Property rows in the entry form: new rows through the postal-code panel, duplicates of a
// postal code, deleting rows, the row limit and the province -> city -> county lists.
#include "EntryFormFixture.h"

#include "common/ReferenceTables.h"
#include "entry/OwnerRowRules.h"
#include "entry/ui/PropertyRowsPage.h"
#include "entry/ui/RowPlace.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Valid codes: ten digits, no 0 or 2 in the first five, fifth not 5, sixth not 0.
const QString CodeA = u"1346718915"_s;
// Valid by the rules above; CodeC is used by no row until a test gives it.
const QString CodeB = u"1346918913"_s;
const QString CodeC = u"4137918416"_s;

} // namespace

class tst_OwnerRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstRowIsRowOneAndStays();
    void confirmedPostalCode_data();
    void confirmedPostalCode();
    void refusedPostalCode_data();
    void refusedPostalCode();
    void leavingPostalCode_data();
    void leavingPostalCode();
    void escapeCancelsPostalCodePanel_data();
    void escapeCancelsPostalCodePanel();
    void deleteRow_data();
    void deleteRow();
    void rowLimit_data();
    void rowLimit();
    void provinceCityCounty_data();
    void provinceCityCounty();
    void over3UnitAfterCity_data();
    void over3UnitAfterCity();
    void showingDuplicateKeepsItsAmounts();
    void screenNotes();

private:
    static void addRow(EntryFormFixture &f, const QString &code);
    static void correctRow(EntryFormFixture &f, int row, const QString &code);
    static void clickRow(EntryFormFixture &f, int row);
};

// Adds a row through the new button and the postal-code panel. A failed QVERIFY here returns from
// this helper only; the test is already marked failed and the caller goes on.
void tst_OwnerRows::addRow(EntryFormFixture &f, const QString &code)
{
    f.showTab(u"Page5"_s);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    QVERIFY(f.w(u"pnl_GetPostCode"_s)->isVisible());
    f.edit(u"edt_PostNumber"_s)->setText(code);
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
    QVERIFY(!f.w(u"pnl_GetPostCode"_s)->isVisible());
}

// Selects a row by emitting the grid's clicked signal on its first column rather than clicking
// with the mouse.
void tst_OwnerRows::clickRow(EntryFormFixture &f, int row)
{
    auto *grid = f.w<QTableView>(u"grdOwnerIdn"_s);
    Q_EMIT grid->clicked(grid->model()->index(row, 0));
}

// Changes a row's code through the correction button; it does not check that the panel closes,
// since a refused code leaves it open.
void tst_OwnerRows::correctRow(EntryFormFixture &f, int row, const QString &code)
{
    clickRow(f, row);
    f.w<QPushButton>(u"btn_CorrectionPost"_s)->click();
    QVERIFY(f.w(u"pnl_GetPostCode"_s)->isVisible());
    f.edit(u"edt_PostNumber"_s)->setText(code);
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
}

void tst_OwnerRows::firstRowIsRowOneAndStays()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    addRow(f, CodeA);
    // The first row's working copy is the first row as well.
    TClientDataSet &t = f.dm.qTempOwnerInfo;
    // The working copy finds the first row by its RowIdns and gives it FId 1 and its code.
    QVERIFY(t.locate(u"RowIdns", f.dm.qOwnerInfo.asInteger(u"RowIdns")));
    QCOMPARE(t.asInteger(u"FId"), 1);
    QCOMPARE(t.asString(u"OwnerPostNumber"), CodeA);
    addRow(f, CodeB);

    // The first row carries FId 1; the second row does not.
    TClientDataSet &o = f.dm.qOwnerInfo;
    QCOMPARE(o.recordCount(), 2);
    // setRecNo is 1-based.
    o.setRecNo(1);
    QCOMPARE(o.asInteger(u"FId"), 1);
    const qint64 firstId = o.asInteger(u"RowIdns");
    o.setRecNo(2);
    QVERIFY(o.isNull(u"FId") || o.asInteger(u"FId") != 1);
    // The new row is current, so the row number edit shows 2.
    QCOMPARE(f.edit(u"edt_RowNumber"_s)->text(), u"2"_s);
    // The working copy holds both rows, found by the first row's id and by the second row's code.
    QVERIFY(t.locate(u"RowIdns", firstId));
    QVERIFY(t.locate(u"OwnerPostNumber", CodeB));

    // Deleting the first row does nothing, silently.
    clickRow(f, 0);
    // Selecting grid row 0 shows row number 1.
    QCOMPARE(f.edit(u"edt_RowNumber"_s)->text(), u"1"_s);
    f.w<QPushButton>(u"btn_Delete"_s)->click();
    QCOMPARE(o.recordCount(), 2);
    // No message at all, and the rows file on disk still has both rows.
    QVERIFY(f.prompter.messages.isEmpty());
    TClientDataSet *file = f.readOwnerFile();
    QVERIFY(file);
    QCOMPARE(file->recordCount(), 2);
}

void tst_OwnerRows::confirmedPostalCode_data()
{
    QTest::addColumn<QString>("second"); // code of the second row when it is made
    QTest::addColumn<QString>("correction"); // then the second row's code corrected to this
    QTest::addColumn<bool>("duplicate");

    QTest::newRow("new row, other code") << CodeB << QString() << false;
    QTest::newRow("new row, same code") << CodeA << QString() << true;
    QTest::newRow("corrected to its own code") << CodeB << CodeB << false;
    QTest::newRow("corrected to the first row's code") << CodeB << CodeA << true;
    QTest::newRow("duplicate corrected to a fresh code") << CodeA << CodeC << false;
    QTest::newRow("duplicate corrected to its own code") << CodeA << CodeA << true;
}

void tst_OwnerRows::confirmedPostalCode()
{
    QFETCH(QString, second);
    QFETCH(QString, correction);
    QFETCH(bool, duplicate);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    addRow(f, CodeA);
    TClientDataSet &o = f.dm.qOwnerInfo;
    // The first row's address, plaques, share type and area.
    o.edit();
    o.setValue(u"OwnerAddress", u"خيابان آزادي پلاک 4"_s);
    o.setValue(u"OwnerRegPlaqueMain", u"120"_s);
    o.setValue(u"OwnerRegPlaqueSub", u"15"_s);
    o.setValue(u"OwnerRegPlaquePart", 3);
    o.setValue(u"OwnerShareType", 1);
    o.setValue(u"OwnerShareTypeDesc", u"درصد"_s);
    o.setValue(u"OwnerStateArea", 120.0);
    o.post();
    o.edit();
    // Selecting the first row again shows its details before the second row is added.
    clickRow(f, 0);

    addRow(f, second);
    o.edit();
    // A second row that came in as a duplicate keeps zero area; a plain one gets 95 so it can be
    // told from the first row's 120.
    o.setValue(u"OwnerStateArea", o.asBoolean(u"FlagPostNumber") ? 0.0 : 95.0);
    o.post();
    o.edit();
    if (!correction.isEmpty())
        correctRow(f, 1, correction);

    const QString finalCode = correction.isEmpty() ? second : correction;
    QCOMPARE(o.recordCount(), 2);
    // The second row stays current after adding and after correcting.
    QCOMPARE(o.recNo(), 2);
    QCOMPARE(o.asString(u"OwnerPostNumber"), finalCode);
    QCOMPARE(o.asBoolean(u"FlagPostNumber"), duplicate);
    QCOMPARE(o.asInteger(u"OwnerlengthCoord"), duplicate ? 1 : 2);
    QCOMPARE(f.edit(u"edt_PostNoShow"_s)->text(), finalCode);
    // A duplicate's area cannot be typed.
    QCOMPARE(f.edit(u"edt_OwnerStateArea"_s)->isEnabled(), !duplicate);
    if (duplicate) {
        QCOMPARE(o.asFloat(u"OwnerStateArea"), 0.0);
        QCOMPARE(o.asString(u"OwnerAddress"), u"خيابان آزادي پلاک 4"_s);
        QCOMPARE(o.asString(u"OwnerRegPlaqueMain"), u"120"_s);
        QCOMPARE(o.asString(u"OwnerRegPlaqueSub"), u"15"_s);
        QCOMPARE(o.asInteger(u"OwnerRegPlaquePart"), 3);
        QCOMPARE(o.asInteger(u"OwnerShareType"), 1);
        // The share type combo follows the copied share type 1.
        QCOMPARE(f.combo(u"cm_ShareType1"_s)->currentIndex(), 1);
        // Only the deposit can be typed.
        for (const char *name : {"edt_IncomeOfMortgage1", "edt_IRentPriceInPeriod1", "edt_RentFurniturePrice",
                 "edt_IPaidTax1", "edt_Exempt_M137"})
            QVERIFY2(!f.edit(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!f.combo(u"cmb_q7"_s)->isEnabled());
    } else if (second == CodeA) {
        // A former duplicate keeps what it took over, and may now be given an area.
        QCOMPARE(o.asString(u"OwnerAddress"), u"خيابان آزادي پلاک 4"_s);
        QCOMPARE(o.asFloat(u"OwnerStateArea"), 0.0);
    } else {
        // A plain second row has no address of its own and keeps the 95 it was given.
        QVERIFY(o.asString(u"OwnerAddress").isEmpty());
        QCOMPARE(o.asFloat(u"OwnerStateArea"), 95.0);
    }

    // The first row stays the primary row, marked when it has a duplicate.
    o.setRecNo(1);
    QVERIFY(!o.asBoolean(u"FlagPostNumber"));
    QCOMPARE(o.asFloat(u"OwnerStateArea"), 120.0);
    // The mark is expected while row 2 duplicates row 1, and still after a duplicate row 2 was
    // moved to CodeC; in the other cases it stays unset.
    QCOMPARE(!o.isNull(u"PostNoDouble") && o.asInteger(u"PostNoDouble") == 1, duplicate || correction == CodeC);

    // The rows file holds the same.
    TClientDataSet *file = f.readOwnerFile();
    QVERIFY(file);
    file->setRecNo(2);
    QCOMPARE(file->asString(u"OwnerPostNumber"), finalCode);
    QCOMPARE(file->asBoolean(u"FlagPostNumber"), duplicate);
}

void tst_OwnerRows::refusedPostalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("message"); // "enter the postal code"
    QTest::addColumn<bool>("errorBox"); // "the postal code is invalid"

    // An empty code asks for one through a message; every malformed code shows the error box
    // instead.
    QTest::newRow("empty") << QString() << true << false;
    QTest::newRow("nine digits") << u"134671891"_s << false << true;
    QTest::newRow("zero among the first five") << u"1306718915"_s << false << true;
    QTest::newRow("fifth digit 5") << u"1346518915"_s << false << true;
    QTest::newRow("sixth digit 0") << u"1346701915"_s << false << true;
    QTest::newRow("ten equal digits") << u"1111111111"_s << false << true;
}

void tst_OwnerRows::refusedPostalCode()
{
    QFETCH(QString, code);
    QFETCH(bool, message);
    QFETCH(bool, errorBox);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    // One row first, so the refused code must leave the count at 1 with the panel still open.
    addRow(f, CodeA);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    f.edit(u"edt_PostNumber"_s)->setText(code);
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();

    QCOMPARE(f.dm.qOwnerInfo.recordCount(), 1);
    QVERIFY(f.w(u"pnl_GetPostCode"_s)->isVisible());
    QCOMPARE(f.prompter.texts().contains(u"لطفا کدپستي را وارد نماييد"_s), message);
    QCOMPARE(f.w(u"GrpErrPostNumber"_s)->isVisible(), errorBox);

    // Cancel closes the panel and the error box; nothing was added.
    f.w<QPushButton>(u"Btn_Cancel"_s)->click();
    QVERIFY(!f.w(u"pnl_GetPostCode"_s)->isVisible());
    QVERIFY(!f.w(u"GrpErrPostNumber"_s)->isVisible());
    QCOMPARE(f.dm.qOwnerInfo.recordCount(), 1);
}

void tst_OwnerRows::leavingPostalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("next"); // the field the user moves to
    QTest::addColumn<bool>("error"); // "the postal code is invalid"
    QTest::addColumn<bool>("focusBack");

    // Moving to the grid with an invalid code pulls the focus back; moving to the panel's own
    // cancel or confirm button does not.
    QTest::newRow("invalid, to the grid") << u"134671891"_s << u"grdOwnerIdn"_s << true << true;
    QTest::newRow("invalid, to cancel") << u"134671891"_s << u"Btn_Cancel"_s << true << false;
    QTest::newRow("invalid, to confirm") << u"1306718915"_s << u"btn_ConfirmPostalCode"_s << true << false;
    QTest::newRow("valid, to the grid") << CodeB << u"grdOwnerIdn"_s << false << false;
    // An empty code is not an error when leaving the field.
    QTest::newRow("empty, to the grid") << QString() << u"grdOwnerIdn"_s << false << false;
}

void tst_OwnerRows::leavingPostalCode()
{
    QFETCH(QString, code);
    QFETCH(QString, next);
    QFETCH(bool, error);
    QFETCH(bool, focusBack);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    addRow(f, CodeA);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    QLineEdit *edit = f.edit(u"edt_PostNumber"_s);
    // The panel puts the focus on the code edit, possibly later, so it is polled.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->setText(code);
    QWidget *target = f.w(next);
    // Moving the focus with a tab reason triggers the check made when the code is left.
    target->setFocus(Qt::TabFocusReason);

    QCOMPARE(f.w(u"GrpErrPostNumber"_s)->isVisible(), error);
    // The edit turns to the error colour exactly when the error box shows.
    QCOMPARE(editColor(edit) == ErrorColor, error);
    // Anywhere but the panel's own buttons, an invalid code takes the focus back.
    if (focusBack) {
        QTRY_COMPARE(QApplication::focusWidget(), edit);
    } else {
        // A short wait gives a delayed focus-back a chance before checking that the focus stayed
        // where it was moved.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), target);
    }
    // Leaving the code neither closes the panel nor adds a row.
    QVERIFY(f.w(u"pnl_GetPostCode"_s)->isVisible());
    QCOMPARE(f.dm.qOwnerInfo.recordCount(), 1);
}

void tst_OwnerRows::escapeCancelsPostalCodePanel_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("in the code") << u"edt_PostNumber"_s;
    QTest::newRow("on confirm") << u"btn_ConfirmPostalCode"_s;
    QTest::newRow("on cancel") << u"Btn_Cancel"_s;
}

void tst_OwnerRows::escapeCancelsPostalCodePanel()
{
    QFETCH(QString, focused);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    addRow(f, CodeA);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    // A nine-digit code makes confirm show the error box, so Escape must close that too.
    f.edit(u"edt_PostNumber"_s)->setText(u"134671891"_s);
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
    QVERIFY(f.w(u"GrpErrPostNumber"_s)->isVisible());

    // Escape closes the panel and its error, never the form; nothing was added.
    QTest::keyClick(f.w(focused), Qt::Key_Escape);
    QVERIFY(!f.w(u"pnl_GetPostCode"_s)->isVisible());
    QVERIFY(!f.w(u"GrpErrPostNumber"_s)->isVisible());
    QVERIFY(f.form->isVisible());
    QCOMPARE(f.dm.qOwnerInfo.recordCount(), 1);
}

void tst_OwnerRows::deleteRow_data()
{
    QTest::addColumn<QStringList>("codes"); // rows made through the panel, in order
    QTest::addColumn<int>("row"); // 0-based row to delete
    QTest::addColumn<int>("answer"); // answer to the question
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<QString>("refusal"); // the error shown instead of the question

    // The refusal names the primary row's code, here CodeB.
    const QString primaryRefusal = PrimaryRowDeletionMessage(CodeB);
    // The first row: nothing is deleted and no message is shown.
    QTest::newRow("first row") << QStringList {CodeA, CodeB} << 0 << int(mrYes) << 2 << QString();
    QTest::newRow("primary row with a duplicate")
        << QStringList {CodeA, CodeB, CodeB} << 1 << int(mrYes) << 3 << primaryRefusal;
    // A duplicate row is asked about and, on yes, deleted.
    QTest::newRow("duplicate row") << QStringList {CodeA, CodeB, CodeB} << 2 << int(mrYes) << 2 << QString();
    QTest::newRow("plain row, answer no") << QStringList {CodeA, CodeB} << 1 << int(mrNo) << 2 << QString();
    QTest::newRow("plain row, answer yes") << QStringList {CodeA, CodeB, CodeC} << 1 << int(mrYes) << 2 << QString();
}

void tst_OwnerRows::deleteRow()
{
    QFETCH(QStringList, codes);
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(int, rowsAfter);
    QFETCH(QString, refusal);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    for (const QString &c : codes)
        addRow(f, c);
    TClientDataSet &o = f.dm.qOwnerInfo;
    QCOMPARE(o.recordCount(), codes.size());
    clickRow(f, row);
    const qint64 rowIdns = o.asInteger(u"RowIdns");
    // Earlier messages are cleared so only those from the deletion are counted; the queued answer
    // replies to the question.
    f.prompter.messages.clear();
    f.prompter.answers = {answer};
    f.w<QPushButton>(u"btn_Delete"_s)->click();

    QCOMPARE(o.recordCount(), rowsAfter);
    // Whether a row went is read from the count, since refusals and a "no" keep them all.
    const bool deleted = rowsAfter < codes.size();
    if (!refusal.isEmpty()) {
        QCOMPARE(f.prompter.texts(), QStringList {refusal});
        QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    } else if (row == 0) {
        QVERIFY(f.prompter.messages.isEmpty());
    } else {
        QCOMPARE(f.prompter.texts(), QStringList {u"آيا از عمليات حذف رديف انتخاب شده اطمينان داريد؟"_s});
    }
    // The rows file and the working copy agree with the rows.
    TClientDataSet *file = f.readOwnerFile();
    QVERIFY(file);
    QCOMPARE(file->recordCount(), rowsAfter);
    // The deleted row leaves both the in-memory working copy and its file on disk, which is loaded
    // into a fresh data module to check.
    QCOMPARE(f.dm.qTempOwnerInfo.locate(u"RowIdns", rowIdns), !deleted);
    TdmTaxreturn temp;
    QVERIFY(f.client.LoadDataSetFromFile(f.tempFile, temp.qTempOwnerInfo));
    QCOMPARE(temp.qTempOwnerInfo.locate(u"RowIdns", rowIdns), !deleted);
    // After a deletion the form shows the row that is now current.
    if (deleted)
        QCOMPARE(f.edit(u"edt_PostNoShow"_s)->text(), o.asString(u"OwnerPostNumber"));
}

void tst_OwnerRows::rowLimit_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("panel");
    // At 401 rows the panel still opens and one more row can be added; at 402 the new button does
    // nothing.
    QTest::newRow("401 rows: one more") << 401 << true;
    QTest::newRow("402 rows: the limit") << 402 << false;
}

void tst_OwnerRows::rowLimit()
{
    QFETCH(int, rows);
    QFETCH(bool, panel);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, rows,
        [](TClientDataSet &o, int i) { o.setValue(u"OwnerPostNumber", QString::number(1346711111LL + i * 7)); });
    f.open();
    f.showTab(u"Page5"_s);
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    QCOMPARE(f.w(u"pnl_GetPostCode"_s)->isVisible(), panel);
    // At the limit the button shows no message either.
    QVERIFY(f.prompter.messages.isEmpty());
    if (panel) {
        f.edit(u"edt_PostNumber"_s)->setText(CodeC);
        f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
        // The added row brings the count to MaxOwnerRows and is current.
        QCOMPARE(f.dm.qOwnerInfo.recordCount(), MaxOwnerRows);
        QCOMPARE(f.edit(u"edt_RowNumber"_s)->text(), QString::number(MaxOwnerRows));
        // ... and no further one.
        f.w<QPushButton>(u"BitBtn9"_s)->click();
        QVERIFY(!f.w(u"pnl_GetPostCode"_s)->isVisible());
    }
    QCOMPARE(f.dm.qOwnerInfo.recordCount(), MaxOwnerRows);
}

void tst_OwnerRows::provinceCityCounty_data()
{
    QTest::addColumn<int>("province"); // index in the province list
    QTest::addColumn<int>("cities"); // size of its group's city range
    QTest::addColumn<int>("counties"); // size of its group's county range
    QTest::addColumn<QString>("city"); // a city of the province
    QTest::addColumn<int>("cityCode");

    // Tehran and Qom also check a named city and its stored city code.
    QTest::newRow("Tehran") << 7 << 16 << 43 << u"تهران"_s << 82;
    QTest::newRow("Qom") << 18 << 1 << 5 << u"قم"_s << 202;
    // An empty city means the first city is used and its code is not checked.
    QTest::newRow("East Azarbaijan") << 0 << 20 << 62 << QString() << 0;
    QTest::newRow("Hormozgan") << 28 << 13 << 39 << QString() << 0;
}

void tst_OwnerRows::provinceCityCounty()
{
    QFETCH(int, province);
    QFETCH(int, cities);
    QFETCH(int, counties);
    QFETCH(QString, city);
    QFETCH(int, cityCode);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    addRow(f, CodeA);
    QComboBox *cityBox = f.combo(u"cmb_OwnerCity"_s);
    QComboBox *countyBox = f.combo(u"cmb_OwnerCity2"_s);

    // Start from a full choice in another province, so that the lower lists have something to lose.
    const int other = province == 7 ? 18 : 7;
    f.choose(u"cmb_OwnerOstan"_s, other);
    f.choose(u"cmb_OwnerCity"_s, 0);
    f.choose(u"cmb_OwnerCity2"_s, 0);
    TClientDataSet &o = f.dm.qOwnerInfo;
    // A full choice has set the county code, so the clearing below can be seen.
    QVERIFY(!o.isNull(u"OwnerMinyCityCode"));

    // Choosing a province lists its cities with none selected, empties and disables the county
    // list, stores the province and clears both codes.
    f.choose(u"cmb_OwnerOstan"_s, province);
    QCOMPARE(cityBox->count(), cities);
    QCOMPARE(cityBox->currentIndex(), -1);
    QVERIFY(cityBox->isEnabled());
    QCOMPARE(countyBox->count(), 0);
    QVERIFY(!countyBox->isEnabled());
    QCOMPARE(o.asString(u"OwnerProvince"), ProvinceIndexToStr(province));
    QVERIFY(o.isNull(u"OwnerCityCode"));
    QVERIFY(o.isNull(u"OwnerMinyCityCode"));

    // Every city of the province offers the same counties.
    QStringList firstList;
    for (int c = 0; c < cities; ++c) {
        f.choose(u"cmb_OwnerCity"_s, c);
        QVERIFY(countyBox->isEnabled());
        QCOMPARE(countyBox->count(), counties);
        QStringList items;
        for (int i = 0; i < countyBox->count(); ++i)
            items << countyBox->itemText(i);
        if (c == 0)
            firstList = items;
        QCOMPARE(items, firstList);
    }

    const int cityIndex = city.isEmpty() ? 0 : cityBox->findText(city);
    QVERIFY(cityIndex >= 0);
    f.choose(u"cmb_OwnerCity"_s, cityIndex);
    // The last county, so a restore that falls back to the first would be caught.
    f.choose(u"cmb_OwnerCity2"_s, counties - 1);
    QCOMPARE(o.asString(u"OwnerCityDesc"), cityBox->itemText(cityIndex));
    // A zero expected code skips the check.
    if (cityCode)
        QCOMPARE(o.asInteger(u"OwnerCityCode"), cityCode);
    QCOMPARE(o.asString(u"OwnerMinyCityDesc"), countyBox->itemText(counties - 1));

    // Reopened, the row shows its place again.
    const QString cityCodeStored = o.asString(u"OwnerCityCode");
    const QString countyCodeStored = o.asString(u"OwnerMinyCityCode");
    // The form is destroyed and opened again from the saved files; the combos and the place's
    // selected codes must come back as stored.
    f.form.reset();
    f.open();
    f.showTab(u"Page5"_s);
    clickRow(f, 0);
    QCOMPARE(f.combo(u"cmb_OwnerOstan"_s)->currentIndex(), province);
    QCOMPARE(f.combo(u"cmb_OwnerCity"_s)->currentText(), f.dm.qOwnerInfo.asString(u"OwnerCityDesc"));
    QCOMPARE(f.combo(u"cmb_OwnerCity2"_s)->currentIndex(), counties - 1);
    QCOMPARE(f.form->propertyRows().place().SelectedCityCode(), cityCodeStored);
    QCOMPARE(f.form->propertyRows().place().SelectedCountyCode(), countyCodeStored);
}

void tst_OwnerRows::over3UnitAfterCity_data()
{
    QTest::addColumn<double>("area");
    QTest::addColumn<int>("useType");
    QTest::addColumn<bool>("enabled");
    // Only the 70 m² residential row enables the over-three-units exemption; 80 m², or commercial
    // use, leaves it disabled.
    QTest::newRow("70 m2 residential") << 70.0 << 0 << true;
    QTest::newRow("80 m2 residential") << 80.0 << 0 << false;
    QTest::newRow("70 m2 commercial use") << 70.0 << 1 << false;
}

void tst_OwnerRows::over3UnitAfterCity()
{
    QFETCH(double, area);
    QFETCH(int, useType);
    QFETCH(bool, enabled);

    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 1, [&](TClientDataSet &o, int) {
        o.setValue(u"OwnerPostNumber", CodeA);
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerStateUserType", 0);
        o.setValue(u"OwnerStateUseType", useType);
        o.setValue(u"OwnerStateArea", area);
    });
    f.open();
    f.showTab(u"Page5"_s);
    // Tehran and then its city are chosen, and the exemption edit is judged after the city.
    f.choose(u"cmb_OwnerOstan"_s, 7);
    f.choose(u"cmb_OwnerCity"_s, f.combo(u"cmb_OwnerCity"_s)->findText(u"تهران"_s));
    QCOMPARE(f.dm.qOwnerInfo.asInteger(u"OwnerCityCode"), 82);
    QLineEdit *over3 = f.edit(u"edt_IRentExemptionOver3Unit_1"_s);
    QCOMPARE(over3->isEnabled(), enabled);
    // An enabled edit is white; a disabled one takes the inactive colour and is emptied.
    QCOMPARE(editColor(over3), enabled ? QColor(Qt::white) : InactiveColor);
    if (!enabled)
        QVERIFY(over3->text().isEmpty());
}

void tst_OwnerRows::showingDuplicateKeepsItsAmounts()
{
    // A duplicate row that still stores amounts (made before they were locked): showing it in
    // table 3 locks them but leaves them stored.
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 2, [&](TClientDataSet &o, int i) {
        o.setValue(u"OwnerPostNumber", CodeA);
        // The second row is the duplicate.
        o.setValue(u"FlagPostNumber", i == 1);
        o.setValue(u"IMortgagePrice", u"1,000,000"_s);
        o.setValue(u"IRentPriceInPeriod", u"24,000,000"_s);
        o.setValue(u"IPaidTax", u"50,000"_s);
    });
    f.open();
    f.showTab(u"Page6"_s);
    auto *grid = f.w<QTableView>(u"grdOwnerIdn2"_s);
    // Showing the duplicate in the table 3 grid.
    Q_EMIT grid->clicked(grid->model()->index(1, 0));
    TClientDataSet *file = f.readOwnerFile();
    QVERIFY(file);
    file->setRecNo(2);
    // The file still holds the duplicate's amounts, while their edits are disabled.
    QCOMPARE(file->asString(u"IRentPriceInPeriod"), u"24,000,000"_s);
    QCOMPARE(file->asString(u"IPaidTax"), u"50,000"_s);
    QCOMPARE(f.edit(u"edt_RowNumber2"_s)->text(), u"2"_s);
    QVERIFY(!f.edit(u"edt_IRentPriceInPeriod1"_s)->isEnabled());
    QVERIFY(!f.edit(u"edt_IPaidTax1"_s)->isEnabled());
}

void tst_OwnerRows::screenNotes()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    const QString oneCodeManyTenants
        = u"مودي گرامي، درصورت اجاره يک ملک با يک کدپستي به چند نفر در طي سال، تنها مبلغ رهن به تفکيک مستاجرين قابل ورود بوده و بقيه اقلام مي بايست به صورت سرجمع در يک رديف وارد شود."_s;
    const QString clickNew
        = u"چنانچه تعداد مستاجر يا املاک مورد اجاره بيش از يک مورد مي باشد ، جهت ايجاد رديف جديد روي دکمه \"جديد\" کليک نماييد."_s;
    // The same note text shows on two labels.
    QCOMPARE(f.w<QLabel>(u"lbl_NotePost"_s)->text(), oneCodeManyTenants);
    QCOMPARE(f.w<QLabel>(u"lbl_NoteNew"_s)->text(), clickNew);
    QCOMPARE(f.w<QLabel>(u"lbl_NotePost2"_s)->text(), oneCodeManyTenants);
}

QTEST_MAIN(tst_OwnerRows)
#include "tst_OwnerRows.moc"
