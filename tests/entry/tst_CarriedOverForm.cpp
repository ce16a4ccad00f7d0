// Rows carried over from last year's declaration in the entry form: their mark in table 2, the
// confirmation on the row's page, the check line that leads there, and a picture of table 2.
#include "EntryFormFixture.h"

#include "app/CompletenessCheck.h"
#include "app/CompletenessTexts.h"
#include "app/ui/ApplicationSetup.h"
#include "entry/CarriedOverRows.h"
#include "entry/ui/DeclarationCheckPanel.h"
#include "support/CompleteDeclaration.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;
using Mark = CarriedOverRows::Mark;

namespace {

// These two strings are what the first column shows for marks "1" and "2". They are compared
// verbatim with the form's text.
const QString kUnconfirmed = u"تاييد نشده"_s;
const QString kConfirmed = u"تاييد شده"_s;

// The line of the check list for the carried-over row with postal code; -1 when none.
int carriedLine(const TfrmEstate &form, const QString &postalCode)
{
    // Lines are matched by both the carried-over prefix and the postal code, so other lines about
    // the same row do not count. The first match is returned.
    const QList<CheckLine> &items = form.checkPanel().result().items;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].text.startsWith(CompletenessTexts::RowCarriedOver) && items[i].where.postalCode == postalCode)
            return i;
    }
    return -1;
}

} // namespace

class tst_CarriedOverForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void markColumnAndBar_data();
    void markColumnAndBar();
    void confirmingSavesTheRowAndEndsItsLine();
    void checkLineLeadsToTheConfirmation();
    void sentDeclarationKeepsItsMarks();
    void screenshot();

private:
    // A complete declaration of three rows, marked as given ("" none, "1" unconfirmed, "2"
    // confirmed), opened in the form; with sent, as sent to the administration.
    TfrmEstate *openMarked(EntryFormFixture &f, const QStringList &marks, bool sent = false)
    {
        TdmTaxreturn scratch;
        CD::fill(scratch, 3);
        for (int r = 0; r < 3; ++r) {
            // setRecNo is 1-based. marks.value(r) returns an empty string past the list's end, so
            // an empty list leaves all three rows unmarked.
            scratch.qOwnerInfo.setRecNo(r + 1);
            scratch.qOwnerInfo.edit();
            scratch.qOwnerInfo.setValue(CarriedOverRows::kMarkField, marks.value(r));
            scratch.qOwnerInfo.post();
        }
        // A non-empty TraceCode makes the declaration count as sent.
        if (sent)
            scratch.qEstate.setValue(u"TraceCode", u"139712345678"_s);
        scratch.qEstate.post();
        scratch.qOwnerInfo.first();
        // Both files have to be written before the form opens, because the form reads them. A
        // failed save returns nullptr, which the callers' QVERIFY catches.
        if (!f.client.SaveDataSetToFile(scratch.qEstate, f.estateFile)
            || !f.client.SaveDataSetToFile(scratch.qOwnerInfo, f.ownerFile))
            return nullptr;
        return f.open();
    }
    static QStringList markColumn(EntryFormFixture &f)
    {
        // Column 0 is the carried-over mark column whose header markColumnAndBar checks.
        const QAbstractItemModel *m = f.w<QTableView>(u"grdOwnerIdn"_s)->model();
        QStringList texts;
        for (int r = 0; r < m->rowCount(); ++r)
            texts << m->index(r, 0).data().toString();
        return texts;
    }
    static void clickRow(EntryFormFixture &f, int row)
    {
        auto *grid = f.w<QTableView>(u"grdOwnerIdn"_s);
        // row is 1-based like recNo. The click lands in the centre of the cell in column 1, not on
        // the mark itself.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, 1)).center());
    }
};

void tst_CarriedOverForm::markColumnAndBar_data()
{
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("column");

    // No marks at all gives an empty mark cell on every row.
    QTest::newRow("a declaration of earlier versions") << QStringList() << QStringList {u""_s, u""_s, u""_s};
    QTest::newRow("carried over, one confirmed")
        << QStringList {u"1"_s, u"2"_s, u"1"_s} << QStringList {kUnconfirmed, kConfirmed, kUnconfirmed};
    // An unmarked row between marked ones stays blank.
    QTest::newRow("a row added this year")
        << QStringList {u"2"_s, u""_s, u"1"_s} << QStringList {kConfirmed, u""_s, kUnconfirmed};
}

void tst_CarriedOverForm::markColumnAndBar()
{
    QFETCH(QStringList, marks);
    QFETCH(QStringList, column);

    EntryFormFixture f;
    QVERIFY(openMarked(f, marks));
    f.showTab(u"Page5"_s);
    const QAbstractItemModel *m = f.w<QTableView>(u"grdOwnerIdn"_s)->model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), u"از سال قبل"_s);
    QCOMPARE(markColumn(f), column);

    // The bar with the confirmation shows on carried-over rows only, checked when confirmed.
    auto *bar = f.w(u"pnl_CarriedOver"_s);
    auto *box = f.w<QCheckBox>(u"chk_CarriedOverConfirmed"_s);
    // The box takes focus by click only, so Tab does not stop on it.
    QCOMPARE(box->focusPolicy(), Qt::ClickFocus);
    for (int row = 1; row <= 3; ++row) {
        clickRow(f, row);
        QCOMPARE(f.dm.qOwnerInfo.recNo(), row);
        // The bar shows exactly on rows whose mark cell has text, and the box is checked only for
        // the confirmed text.
        QCOMPARE(bar->isVisible(), !column[row - 1].isEmpty());
        QCOMPARE(box->isChecked(), column[row - 1] == kConfirmed);
    }
}

void tst_CarriedOverForm::confirmingSavesTheRowAndEndsItsLine()
{
    EntryFormFixture f;
    TfrmEstate *form = openMarked(f, {u"1"_s, u"1"_s, u"1"_s});
    QVERIFY(form);
    // The check has to run first so the panel holds lines to look up.
    QTest::mouseClick(f.w<QPushButton>(u"btn_CheckDeclaration"_s), Qt::LeftButton);
    for (int r = 0; r < 3; ++r)
        QVERIFY(carriedLine(*form, CD::postalCode(r)) >= 0);

    f.showTab(u"Page5"_s);
    clickRow(f, 2);
    auto *box = f.w<QCheckBox>(u"chk_CarriedOverConfirmed"_s);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QCOMPARE(markColumn(f), (QStringList {kUnconfirmed, kConfirmed, kUnconfirmed}));
    // Saved at once, as the row's choices are.
    TClientDataSet *onDisk = f.readOwnerFile();
    QVERIFY(onDisk);
    onDisk->setRecNo(2);
    QCOMPARE(CarriedOverRows::markOf(*onDisk), Mark::Confirmed);
    onDisk->setRecNo(1);
    QCOMPARE(CarriedOverRows::markOf(*onDisk), Mark::Unconfirmed);
    // The line may disappear only after queued events run, so QTRY polls for it.
    QTRY_COMPARE(carriedLine(*form, CD::postalCode(1)), -1);
    QVERIFY(carriedLine(*form, CD::postalCode(0)) >= 0);

    // Cleared again, the row waits for confirmation again.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(markColumn(f).at(1), kUnconfirmed);
    QTRY_VERIFY(carriedLine(*form, CD::postalCode(1)) >= 0);
    // After closing, the unchecked row is stored as Unconfirmed, not cleared to no mark.
    QVERIFY(form->close());
    onDisk = f.readOwnerFile();
    onDisk->setRecNo(2);
    QCOMPARE(CarriedOverRows::markOf(*onDisk), Mark::Unconfirmed);
}

void tst_CarriedOverForm::checkLineLeadsToTheConfirmation()
{
    EntryFormFixture f;
    TfrmEstate *form = openMarked(f, {u"2"_s, u"2"_s, u"1"_s});
    QVERIFY(form);
    QTest::mouseClick(f.w<QPushButton>(u"btn_CheckDeclaration"_s), Qt::LeftButton);
    const int line = carriedLine(*form, CD::postalCode(2));
    // On failure, the message lists every check line.
    QVERIFY2(line >= 0, qPrintable(form->checkPanel().result().lines.join(u'\n')));
    // A confirmed row has no carried-over line.
    QCOMPARE(carriedLine(*form, CD::postalCode(0)), -1);

    auto *list = f.w<QListWidget>(u"lst_CheckLines"_s);
    list->setCurrentRow(line);
    list->setFocus();
    // Enter on the current line follows it to its page, row and field.
    QTest::keyClick(list, Qt::Key_Return);

    auto *tabs = f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s);
    QCOMPARE(tabs->currentWidget(), f.w(u"Page5"_s));
    // Record 3 is the row of postalCode(2).
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 3);
    auto *box = f.w<QCheckBox>(u"chk_CarriedOverConfirmed"_s);
    QCOMPARE(form->checkPanel().markedField(), box);
    QVERIFY(box->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // Space confirms the row the line led to.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 3);
    QCOMPARE(CarriedOverRows::markOf(f.dm.qOwnerInfo), Mark::Confirmed);
    QTRY_COMPARE(carriedLine(*form, CD::postalCode(2)), -1);
}

void tst_CarriedOverForm::sentDeclarationKeepsItsMarks()
{
    EntryFormFixture f;
    TfrmEstate *form = openMarked(f, {u"1"_s, u""_s, u""_s}, true);
    QVERIFY(form);
    f.showTab(u"Page5"_s);
    clickRow(f, 1);
    auto *box = f.w<QCheckBox>(u"chk_CarriedOverConfirmed"_s);
    // Whether the box is hidden, disabled or just ignores the click, the test then requires that
    // the sent row's mark stays unchanged.
    if (box->isEnabled() && box->isVisible())
        QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(CarriedOverRows::markOf(f.dm.qOwnerInfo), Mark::Unconfirmed);
    TClientDataSet *onDisk = f.readOwnerFile();
    QCOMPARE(CarriedOverRows::markOf(*onDisk), Mark::Unconfirmed);
}

// Table 2 of a declaration started from last year's, one row confirmed. Runs only when
// KELVORA_SCREENSHOT_DIR names a folder (under Xvfb, see CONTRIBUTING.md).
void tst_CarriedOverForm::screenshot()
{
    const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KELVORA_SCREENSHOT_DIR is not set");
    ApplicationSetup::applyLookAndFeel(*qApp);
    EntryFormFixture f;
    TfrmEstate *form = openMarked(f, {u"2"_s, u"1"_s, u"1"_s});
    QVERIFY(form);
    // The fixed size gives the same picture on every run.
    form->resize(1300, 1000);
    f.showTab(u"Page5"_s);
    clickRow(f, 2);
    // The short wait lets pending layout and paint events run before the grab.
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + u"/entry-carried-over-rows.png"_s));
}

QTEST_MAIN(tst_CarriedOverForm)
#include "tst_CarriedOverForm.moc"
