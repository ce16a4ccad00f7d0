// The computed lines of table 3 explain themselves in the entry form: on hover and on F1, with
// the row's own numbers, ending in the figure the line shows and the row stores.
#include "EntryFormFixture.h"

#include "app/ui/ApplicationSetup.h"
#include "entry/FigureExplanation.h"
#include "entry/Table3Lines.h"
#include "entry/ui/ExplanationTip.h"
#include "entry/ui/FigureExplanations.h"
#include "support/CompleteDeclaration.h"

#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

namespace {

// The digits and sign of an amount; "(خالي)", empty and "0" all read as nothing.
QString figure(QString text)
{
    // Group separators go first, so a grouped tip figure and an ungrouped stored value compare
    // equal.
    text.remove(u',');
    return text == u"(خالي)"_s || text == u"0"_s ? QString() : text;
}

} // namespace

class tst_LineExplanations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyRowEndsInItsFigure();
    void followsTyping();
    void declarationFiguresEndInTheirFigure();
    void declarationFigureFollowsTyping();
    void tipDirections_data();
    void tipDirections();
    void screenshot();
    void areaScreenshot();

private:
    // Builds a complete declaration with the given number of rows, saves it to the fixture's
    // files, recomputes it through the command line and opens the form on table 3. Any failure
    // returns nullptr, so callers wrap it in QVERIFY.
    TfrmEstate *openComplete(EntryFormFixture &f, int rows)
    {
        TdmTaxreturn scratch;
        CD::fill(scratch, rows);
        // The filled estate record is posted so its values are in the dataset that is saved.
        scratch.qEstate.post();
        if (!f.client.SaveDataSetToFile(scratch.qEstate, f.estateFile)
            || !f.client.SaveDataSetToFile(scratch.qOwnerInfo, f.ownerFile))
            return nullptr;
        // The sample's amounts as the program computes them (its tax is not the schedule's).
        if (runCli(f.env, {u"recompute"_s, f.estateFile}) != 0)
            return nullptr;
        // The form is opened only after the recompute, so it reads the recomputed amounts from the
        // files.
        TfrmEstate *form = f.open();
        f.showTab(u"Page6"_s);
        return form;
    }
    // Makes a grid row current through a real mouse click on its second column, the way a user
    // selects it in table 3.
    static void showRow(EntryFormFixture &f, int row)
    {
        auto *grid = f.w<QTableView>(u"grdOwnerIdn2"_s);
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
};

void tst_LineExplanations::everyRowEndsInItsFigure()
{
    EntryFormFixture f;
    QVERIFY(openComplete(f, 3));
    for (int row = 0; row < 3; ++row) {
        showRow(f, row);
        // recNo is 1-based, so grid row 0 is record 1.
        QCOMPARE(f.dm.qOwnerInfo.recNo(), row + 1);
        int explained = 0;
        // Typed lines must carry no explanation; computed lines with an empty tip are skipped;
        // every other tip is checked against the line's letter and figure.
        for (int i = 0; i < Table3LineCount; ++i) {
            const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
            QLineEdit *edit = f.edit(info.editName.toString());
            const QString tip = ExplanationTipText(edit->toolTip());
            if (info.typed) {
                QVERIFY2(tip.isEmpty(), qPrintable(tip));
                continue;
            }
            if (tip.isEmpty())
                continue;
            QVERIFY2(tip.startsWith(info.letter.toString() + u" = "_s), qPrintable(tip));
            // The figure is the last " = " part of the text before the first "؛", so a trailing
            // note is ignored: "k = … = 80؛ …" gives 80.
            const QString last = figure(tip.section(u'؛', 0, 0).section(u" = "_s, -1));
            QVERIFY2(last == figure(edit->text()), qPrintable(tip + u" / shown: "_s + edit->text()));
            // The explained figure must match both what the edit shows and what the row stores in
            // its field.
            QCOMPARE(last, figure(f.dm.qOwnerInfo.asString(info.field)));
            ++explained;
        }
        // At least ten explained lines per row, so a row whose tips mostly stayed empty fails.
        QVERIFY(explained >= 10);
    }
}

void tst_LineExplanations::followsTyping()
{
    EntryFormFixture f;
    TfrmEstate *form = openComplete(f, 1);
    QVERIFY(form);
    QLineEdit *furniture = f.edit(u"edt_RentFurniturePrice"_s);
    furniture->setFocus();
    // Selecting all first makes the typed "5" replace the furniture amount instead of adding a
    // digit to it.
    furniture->selectAll();
    EntryFormFixture::type(furniture, u"5"_s);
    QLineEdit *total = f.edit(u"edt_IRentPriceSum1"_s);
    // The total's tip must follow at once, adding the new 5 and ending in the total now shown.
    QVERIFY2(ExplanationTipText(total->toolTip()).contains(u" + 5 = "_s + total->text()),
        qPrintable(ExplanationTipText(total->toolTip())));

    // F1 on a computed line shows the same text beside it.
    QLineEdit *gross = f.edit(u"edt_IIncomeRentNpure1"_s);
    gross->setFocus();
    // F1 shows the tip asynchronously, so visibility is polled, then the shown text must equal the
    // edit's tool tip and the explanations object's own text.
    QTest::keyClick(gross, Qt::Key_F1);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), gross->toolTip());
    QVERIFY(ExplanationTipText(QToolTip::text()).startsWith(u"n = f − m = "_s));
    QCOMPARE(form->explanations().showExplanation(Table3Line::IIncomeRentNpure), ExplanationTipText(gross->toolTip()));
}

// The column totals, table 1's total and section B explain themselves on their edits, each
// ending in what the edit shows and the declaration stores.
void tst_LineExplanations::declarationFiguresEndInTheirFigure()
{
    EntryFormFixture f;
    TfrmEstate *form = openComplete(f, 3);
    QVERIFY(form);
    // Maps each figure's display name back to its field, since a tip only names the figure.
    QHash<QString, QString> fieldByName;
    for (const QString &field : DeclarationFigureFields())
        fieldByName.insert(DeclarationFigureName(field), field);
    QStringList explained;
    for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        const QString tip = ExplanationTipText(edit->toolTip());
        // The name is the text before the first " = "; edits whose tip starts with no known name
        // are skipped.
        const QString field = fieldByName.value(tip.section(u" = "_s, 0, 0));
        if (field.isEmpty())
            continue;
        // ExplainedFigure picks the tip's final figure, which must match the edit and the stored
        // declaration field.
        const QString last = figure(ExplainedFigure(tip));
        QVERIFY2(last == figure(edit->text()), qPrintable(tip + u" / shown: "_s + edit->text()));
        QVERIFY2(last == figure(f.dm.qEstate.asString(field)), qPrintable(tip));
        explained.append(field);
    }
    // Each of these declaration figures must have been explained on at least one edit.
    for (const QString &field : {u"IRentPriceSumS"_s, u"IRentExemption300m_S"_s, u"ITaxS"_s, u"ExemptSum"_s,
             u"HelpAcceptableS"_s, u"CRemainingPayableTaxFirstHand"_s, u"CRemainingPayableTax"_s})
        QVERIFY2(explained.contains(field), qPrintable(field));
}

// Typing a row's amount explains the new total at once; F1 on a total shows it.
void tst_LineExplanations::declarationFigureFollowsTyping()
{
    EntryFormFixture f;
    TfrmEstate *form = openComplete(f, 2);
    QVERIFY(form);
    QLineEdit *total = f.edit(u"edt_IRentPriceSumS"_s);
    // The tip before typing, to prove it changes afterwards.
    const QString before = ExplanationTipText(total->toolTip());
    QLineEdit *furniture = f.edit(u"edt_RentFurniturePrice"_s);
    furniture->setFocus();
    furniture->selectAll();
    EntryFormFixture::type(furniture, u"7"_s);
    // The total follows the typed 7 at once, and its tip must change, start with the two-row sum
    // and end with the total shown.
    QVERIFY(total->text().endsWith(u'7'));
    QVERIFY(ExplanationTipText(total->toolTip()) != before);
    QVERIFY2(ExplanationTipText(total->toolTip()).startsWith(u"جمع f = رديف 1 + رديف 2 = "_s),
        qPrintable(ExplanationTipText(total->toolTip())));
    QVERIFY2(ExplanationTipText(total->toolTip()).endsWith(u" = "_s + total->text()),
        qPrintable(ExplanationTipText(total->toolTip())));

    total->setFocus();
    // F1 on the total shows the same tool tip beside it; visibility is polled because the tip
    // appears later.
    QTest::keyClick(total, Qt::Key_F1);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), total->toolTip());
}

// A picture of an explanation, for looking at it (under Xvfb, see CONTRIBUTING.md).
void tst_LineExplanations::tipDirections_data()
{
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QList<Qt::LayoutDirection>>("directions");
    // Arithmetic alone is one left-to-right block.
    QTest::newRow("arithmetic only") << u"n = f − m = 600,000,000 − 0 = 600,000,000"_s
                                     << QList<Qt::LayoutDirection> {Qt::LeftToRight};
    // A note after "؛" becomes a second block, right-to-left, after the left-to-right arithmetic.
    QTest::newRow("arithmetic and a note")
        << u"k = f × متر سهم ÷ مساحت = 120 × 80 ÷ 120 = 80؛ محدود به 80 متر باقيمانده"_s
        << QList<Qt::LayoutDirection> {Qt::LeftToRight, Qt::RightToLeft};
    QTest::newRow("a note only") << u"رديف تکراري است و معافيت ندارد"_s << QList<Qt::LayoutDirection> {Qt::RightToLeft};
    // Markup characters in a name must stay text: still one block, and the plain text comes back
    // unchanged.
    QTest::newRow("markup in a name") << u"a <b> = 1"_s << QList<Qt::LayoutDirection> {Qt::LeftToRight};
}

void tst_LineExplanations::tipDirections()
{
    // A formula in a right-to-left tool tip would show its numbers in reverse order.
    QFETCH(QString, explanation);
    QFETCH(QList<Qt::LayoutDirection>, directions);
    // The tip's HTML is parsed into a document whose blocks and their directions are checked, then
    // the plain text must round-trip to the explanation.
    const QString tip = ExplanationTip(explanation);
    QTextDocument document;
    document.setHtml(tip);
    QCOMPARE(document.blockCount(), int(directions.size()));
    for (int i = 0; i < directions.size(); ++i)
        QCOMPARE(document.findBlockByNumber(i).blockFormat().layoutDirection(), directions[i]);
    QCOMPARE(ExplanationTipText(tip), explanation);
}

void tst_LineExplanations::screenshot()
{
    // Runs only when the screenshot directory variable is set; otherwise the test is skipped, not
    // failed.
    const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KELVORA_SCREENSHOT_DIR is not set");
    // The application's look is applied so the picture matches the real program.
    ApplicationSetup::applyLookAndFeel(*qApp);
    EntryFormFixture f;
    TfrmEstate *form = openComplete(f, 2);
    QVERIFY(form);
    form->resize(1300, 1000);
    showRow(f, 1);
    QLineEdit *net = f.edit(u"edt_ICostReceiptRentM53_1"_s);
    // Scrolls the line into view and lets the events run so the layout settles before F1 places
    // the tip.
    f.w<QScrollArea>(u"scroll_Page6"_s)->ensureWidgetVisible(net);
    QCoreApplication::processEvents();
    net->setFocus();
    QTest::keyClick(net, Qt::Key_F1);
    QTRY_VERIFY(QToolTip::isVisible());
    // A short wait so the tip is painted before the screen is grabbed.
    QTest::qWait(100);
    // The tip is a window of its own: the picture is the screen around the form.
    QVERIFY(form->screen()->grabWindow(0).save(dir + u"/entry-line-explanation.png"_s));
}

// A picture of an area exemption's explanation: the cap shared among the rows in priority.
void tst_LineExplanations::areaScreenshot()
{
    const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KELVORA_SCREENSHOT_DIR is not set");
    ApplicationSetup::applyLookAndFeel(*qApp);
    EntryFormFixture f;
    TfrmEstate *form = openComplete(f, 3);
    QVERIFY(form);
    form->resize(1300, 1000);
    showRow(f, 1);
    QLineEdit *area = f.edit(u"edt_IRentExemption300m_1"_s);
    f.w<QScrollArea>(u"scroll_Page6"_s)->ensureWidgetVisible(area);
    QCoreApplication::processEvents();
    // The explanation is shown directly through the explanations object rather than by F1; it must
    // return non-empty text and put the tip on screen.
    QVERIFY(!form->explanations().showExplanation(Table3Line::IRentExemption300m).isEmpty());
    QTRY_VERIFY(QToolTip::isVisible());
    QTest::qWait(100);
    QVERIFY(form->screen()->grabWindow(0).save(dir + u"/entry-area-exemption-explanation.png"_s));
}

// A widget test, so it needs the full QApplication main.
QTEST_MAIN(tst_LineExplanations)
#include "tst_LineExplanations.moc"
