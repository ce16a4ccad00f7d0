// What an officer reads from the printed declaration: a bar code that scans, amounts written
// alike, values that stay inside their cells at a legible size, and a file of a sensible size.
#include "PageRecording.h"
#include "PdfProbe.h"
#include "RecordingPaintDevice.h"
#include "ReportFixture.h"

#include "data/TdmTaxreturn.h"
#include "report/Code128Barcode.h"
#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"
#include "report/PrintedAmount.h"
#include "report/ReportCanvas.h"

#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using ReportFixture::Options;

namespace {

// Moves to the first owner row before editing, so only that row gets the values. Each pair is
// written into the one open edit, which post() then commits.
void setOwner(TdmTaxreturn &dm, const std::initializer_list<std::pair<const char16_t *, QVariant>> &values)
{
    dm.qOwnerInfo.first();
    dm.qOwnerInfo.edit();
    for (const auto &[field, value] : values)
        dm.qOwnerInfo.setValue(QStringView(field), value);
    dm.qOwnerInfo.post();
}

// Edits the declaration record wherever its cursor stands, with no move to the first record, and
// posts the pairs in one edit.
void setEstate(TdmTaxreturn &dm, const std::initializer_list<std::pair<const char16_t *, QVariant>> &values)
{
    dm.qEstate.edit();
    for (const auto &[field, value] : values)
        dm.qEstate.setValue(QStringView(field), value);
    dm.qEstate.post();
}

// The longest texts the entry form lets through, in the fields printed in small cells.
const QString kPlaque20 = u"1234567890-1234/5678"_s;
// Used through left(50), so at most 50 characters of it reach the cell.
const QString kSection50 = u"بخش 11 حوزه ثبتي شميران - قطعه 4 تفکيکي 1234/5678"_s;

// The estate names and birth place are 50 repeats of one letter, leaving no space to break at. The
// work address is 20 letters, a space and 79 letters, 100 characters with a single break point.
// The owner's plaque fields get the 20-character plaque.
void fillLongest(TdmTaxreturn &dm)
{
    setEstate(dm,
        {{u"PelakAsli", kPlaque20}, {u"PelakFarei", kPlaque20}, {u"PelakBakhsh", kPlaque20},
            {u"TaxPayerFirstName", QString(50, QChar(0x0645))}, {u"TaxPayerBirthPlace", QString(50, QChar(0x0628))},
            {u"WorkPlaceAddress1", QString(20, QChar(0x0633)) + u" "_s + QString(79, QChar(0x0644))}});
    // The phrase is repeated until the text has at least 150 characters, so left(150) always
    // yields exactly 150.
    QString address;
    while (address.size() < 150)
        address += u"خيابان آزادي کوچه ياس "_s;
    setOwner(dm,
        {{u"OwnerRegPlaqueMain", kPlaque20}, {u"OwnerRegPlaqueSub", kPlaque20},
            {u"OwnerRegPlaquePart", kSection50.left(50)}, {u"OwnerAddress", address.left(150)}});
}

} // namespace

// Each slot renders the declaration, or one page of it, and checks what a reader of the paper
// gets: decodable bars, grouped amounts, blank zeros, fitting text, and file size.
class tst_PrintedLegibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void barcodeScansFromThePage_data();
    void barcodeScansFromThePage();
    void quietZoneInsideTheBox_data();
    void quietZoneInsideTheBox();
    void printedAmount_data();
    void printedAmount();
    void amountsGroupedOnEverySheet();
    void emptyAndZeroAmountsPrintAlike();
    void longestValuesStayInTheirCells_data();
    void longestValuesStayInTheirCells();
    void longPlaqueWrapsBeforeShrinking();
    void largeDeclarationFileSize();
};

void tst_PrintedLegibility::barcodeScansFromThePage_data()
{
    QTest::addColumn<QString>("traceCode");
    QTest::newRow("10 digits") << u"1397123456"_s;
    QTest::newRow("12 digits") << u"139712345678"_s;
    // An odd count of digits cannot be split wholly into digit pairs, which is why this length
    // gets its own row.
    QTest::newRow("15 digits, odd") << u"139712345678901"_s;
}

// Page 1 of the form (page 2 of the file) rendered at 150 dpi, the whole page as a scanner
// sees it, read by a real decoder.
void tst_PrintedLegibility::barcodeScansFromThePage()
{
    QFETCH(QString, traceCode);
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    // Fails rather than skips, so a machine without the decoder cannot report the bar code as
    // passing.
    if (zbarimg.isEmpty())
        QFAIL("zbarimg is missing (Debian package zbar-tools, installed by scripts/deps)");
    QTemporaryDir dir;
    TdmTaxreturn dm;
    Options o = ReportFixture::sent(u"2"_s);
    o.traceCode = traceCode;
    o.rows = 1;
    ReportFixture::fill(dm, o);
    const QString pdf = printPdf(dir, dm);
    QVERIFY(!pdf.isEmpty());
    const QString png = dir.filePath(u"page2"_s);
    bool ok = false;
    // Renders only page 2 (-f 2 -l 2) at 150 dpi. With -singlefile, pdftoppm adds ".png" to the
    // given name without a page number, hence the name read below.
    PdfProbe::run(u"pdftoppm"_s,
        {u"-r"_s, u"150"_s, u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, u"-png"_s, u"-singlefile"_s, pdf, png}, &ok);
    QVERIFY(ok);
    // --raw prints only the decoded data, and trimmed() drops its newline before the comparison.
    const QString read = PdfProbe::run(zbarimg, {u"--quiet"_s, u"--raw"_s, png + u".png"_s}, &ok);
    QVERIFY2(ok, "zbarimg found no bar code on the page");
    QCOMPARE(read.trimmed(), traceCode);
}

void tst_PrintedLegibility::quietZoneInsideTheBox_data()
{
    QTest::addColumn<QString>("traceCode");
    QTest::newRow("10 digits") << u"1397123456"_s;
    QTest::newRow("16 digits") << u"1234567890123456"_s;
    QTest::newRow("25 digits") << u"1234567890123456789012345"_s;
}

void tst_PrintedLegibility::quietZoneInsideTheBox()
{
    QFETCH(QString, traceCode);
    const Code128Barcode code(traceCode);
    QVERIFY(code.isValid());
    const QRectF box(100, 20, 57, 16); // the tax office box of page 1, in millimetres
    // The bars must come out with modules no wider than 0.5 mm, fill the box's height and leave a
    // margin on both sides.
    const QRectF bars = code.barsIn(box, 0.5);
    // The module width is taken from the bars' width divided by the module count of the code.
    const qreal module = bars.width() / code.modules();
    QVERIFY(module <= 0.5 + 1e-9);
    // At least one module more than kQuietModules must separate the bars from each edge of the
    // box. The 1e-9 absorbs rounding in the division.
    const qreal quiet = Code128Barcode::kQuietModules + 1 - 1e-9;
    QVERIFY2((bars.left() - box.left()) / module >= quiet, "too close on the left");
    QVERIFY2((box.right() - bars.right()) / module >= quiet, "too close on the right");
    QCOMPARE(bars.top(), box.top());
    QCOMPARE(bars.height(), box.height());
}

void tst_PrintedLegibility::printedAmount_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("printed");
    // Stored amounts may come plain or already grouped. Both print grouped, and a leading minus is
    // kept.
    QTest::newRow("plain digits of a property row") << u"1146879503"_s << u"1,146,879,503"_s;
    QTest::newRow("already grouped") << u"1,146,879,503"_s << u"1,146,879,503"_s;
    QTest::newRow("widest amount") << u"999999999999999999"_s << u"999,999,999,999,999,999"_s;
    QTest::newRow("negative") << u"-50000"_s << u"-50,000"_s;
    QTest::newRow("negative grouped") << u"-50,000"_s << u"-50,000"_s;
    QTest::newRow("share kept as a number") << u"3333333"_s << u"3,333,333"_s;
    // A fraction does not reach the page: 3333333.4 prints as 3,333,333.
    QTest::newRow("share with a fraction") << u"3333333.4"_s << u"3,333,333"_s;
    QTest::newRow("number with an exponent") << u"1e+15"_s << u"1,000,000,000,000,000"_s;
    QTest::newRow("three digits") << u"555"_s << u"555"_s;
    QTest::newRow("blanks around") << u" 1200 "_s << u"1,200"_s;
    // Zero, empty and blank amounts all print as an empty string, while text that is not a number
    // is printed as stored.
    QTest::newRow("zero") << u"0"_s << QString();
    QTest::newRow("zero of a numeric share") << u"0"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << u"   "_s << QString();
    QTest::newRow("not a number stays") << u"خير"_s << u"خير"_s;
    QTest::newRow("digits and letters stay") << u"12a4"_s << u"12a4"_s;
}

void tst_PrintedLegibility::printedAmount()
{
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    QCOMPARE(PrintedAmount::text(stored), printed);
}

// The declaration stores its amounts grouped, the property rows plain: both print grouped.
void tst_PrintedLegibility::amountsGroupedOnEverySheet()
{
    TdmTaxreturn dm;
    Options o = ReportFixture::sent(u"2"_s);
    o.rows = 1;
    ReportFixture::fill(dm, o);
    // The owner amounts are stored plain, one of them as a double, and must still print grouped.
    setOwner(dm,
        {{u"IMortgagePrice", u"999999999999999"_s}, {u"IRentPriceInPeriod", u"1146879503"_s},
            {u"SumIExempt_M137", 3333333.0}, {u"ITax", u"57189986"_s}});
    setEstate(dm,
        {{u"Exempt_M137", u"10000000"_s}, {u"IMortgagePriceS", u"1146879503"_s}, {u"HelpPrice1", u"1000000"_s},
            {u"HelpAcceptableS", u"200278"_s}});
    QTemporaryDir dir;
    const PdfProbe pdf(printPdf(dir, dm));
    // With one property row the file has 7 pages. The sheet table below refers to pages 4 to 7 of
    // it.
    QCOMPARE(pdf.pageCount(), 7);
    // Per page, the amounts that must appear grouped. Amounts not set above come from the
    // fixture's fill.
    const struct {
        int page;
        QStringList grouped;
    } sheets[] = {
        {4, {u"10,000,000"_s, u"216,000,000"_s}}, // table 1
        {5, {u"999,999,999,999,999"_s, u"1,146,879,503"_s, u"3,333,333"_s, u"57,189,986"_s, u"604,000,000"_s}},
        {6, {u"1,146,879,503"_s, u"210,949,931"_s}}, // totals
        {7, {u"1,000,000"_s, u"200,278"_s}}, // table 4
    };
    // Matches runs of four or more digits not next to a digit, comma or slash. Grouped pieces and
    // dates such as 1397/01/01 therefore never match.
    static const QRegularExpression ungrouped(u"(?<![\\d,/])\\d{4,}(?![\\d,/])"_s);
    for (const auto &sheet : sheets) {
        const QString text = pdf.pageText(sheet.page);
        for (const QString &amount : sheet.grouped)
            QVERIFY2(text.contains(amount), qPrintable(u"page %1 lacks %2"_s.arg(sheet.page).arg(amount)));
        // Long digit runs left are codes (trace code, national code, postal code, plaque, ID).
        auto it = ungrouped.globalMatch(text);
        while (it.hasNext()) {
            const QString run = it.next().captured();
            // A leftover run passes only when it equals the trace code or one of the two literals,
            // or begins with one of the listed prefixes.
            const bool code = run == o.traceCode || run == u"4512"_s || run == u"1254"_s || run.startsWith(u"00"_s)
                || run.startsWith(u"14"_s) || run.startsWith(u"78451236"_s) || run.startsWith(u"0101"_s);
            QVERIFY2(code, qPrintable(u"page %1 prints %2 ungrouped"_s.arg(sheet.page).arg(run)));
        }
    }
}

// Lines 19 to 22 of table 3: shares kept as numbers (0) and as texts ("") both print empty,
// as do the zeros the chain writes.
void tst_PrintedLegibility::emptyAndZeroAmountsPrintAlike()
{
    TdmTaxreturn dm;
    Options o;
    o.rows = 1;
    ReportFixture::fill(dm, o);
    // Zeros are written both as doubles and as the text "0", next to empty texts, so both storage
    // forms go through the printing.
    setOwner(dm,
        {{u"SumIExempt_M137", 0.0}, {u"SumIExempt_Helps", 0.0}, {u"SumIExempt_EWageM84_M57", 0.0},
            {u"Exempt_ETC_T2M57", u""_s}, {u"IDiscountSum", u"0"_s}, {u"IInCreasePercent", u""_s}});
    setEstate(dm, {{u"IDiscountSumS", u"0"_s}, {u"Exempt_DamageInExeM165", u"0"_s}});
    const DeclarationSnapshot data = DeclarationSnapshot::take(dm);
    for (int page : {4, 5, 6, 7}) {
        const QStringList texts = recordPage(data, page)->textList();
        // Only a run that is exactly "0" fails. Zeros inside longer texts still pass.
        QVERIFY2(!texts.contains(u"0"_s), qPrintable(u"page %1 prints a zero amount"_s.arg(page)));
    }
}

void tst_PrintedLegibility::longestValuesStayInTheirCells_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("page 1 of the form: names, address, plaque") << 2;
    QTest::newRow("property page: plaque, section, address") << 5;
}

// Every text drawn lies inside the smallest cell that holds its middle; the long values are
// set at a legible size.
void tst_PrintedLegibility::longestValuesStayInTheirCells()
{
    QFETCH(int, page);
    TdmTaxreturn dm;
    Options o = ReportFixture::sent(u"1"_s);
    o.rows = 1;
    ReportFixture::fill(dm, o);
    fillLongest(dm);
    const DeclarationSnapshot data = DeclarationSnapshot::take(dm);
    // The long values as the snapshot reads them, so runs drawn from them can be told from
    // captions.
    const QStringList longValues = {data.text(u"PelakAsli"), data.text(u"TaxPayerFirstName"),
        data.text(u"TaxPayerBirthPlace"), data.text(u"WorkPlaceAddress1"), data.ownerText(0, u"OwnerRegPlaqueMain"),
        data.ownerText(0, u"OwnerRegPlaquePart"), data.ownerText(0, u"OwnerAddress")};
    const auto dev = recordPage(data, page);
    // A run may overhang its cell by 0.2 mm on each side, in device units.
    const qreal slack = 0.2 * dev->dotsPerMm();
    QStringList faults;
    int checked = 0;
    for (const auto &t : dev->texts) {
        // Rotated and blank runs are neither checked nor counted.
        if (t.rotated() || t.text.trimmed().isEmpty())
            continue;
        // Containment rather than equality, so each piece of a wrapped value counts as part of it
        // and must be set at 6 pt or more.
        const bool value = std::any_of(
            longValues.begin(), longValues.end(), [&](const QString &v) { return v.contains(t.text.trimmed()); });
        if (value && t.points < 6.0 - 1e-6)
            faults << u"\"%1\" set at %2 pt"_s.arg(t.text).arg(t.points);
        // The cell is found from the centre of the run's ink. A run whose centre lies in no cell
        // is skipped and not counted.
        const QRectF cell = dev->cellAt(t.ink.center());
        if (cell.isNull())
            continue; // a caption in the open
        // On a fault, ink and cell are reported in millimetres, so the message can be compared
        // with the form's drawing.
        if (!cell.adjusted(-slack, -slack, slack, slack).contains(t.ink)) {
            const QRectF mm(t.ink.topLeft() / dev->dotsPerMm(), t.ink.size() / dev->dotsPerMm());
            const QRectF cellMm(cell.topLeft() / dev->dotsPerMm(), cell.size() / dev->dotsPerMm());
            faults << u"\"%1\" (%2 pt) at %3,%4 %5x%6 mm runs out of its cell %7,%8 %9x%10"_s.arg(t.text)
                          .arg(t.points)
                          .arg(mm.x(), 0, 'f', 1)
                          .arg(mm.y(), 0, 'f', 1)
                          .arg(mm.width(), 0, 'f', 1)
                          .arg(mm.height(), 0, 'f', 1)
                          .arg(cellMm.x(), 0, 'f', 1)
                          .arg(cellMm.y(), 0, 'f', 1)
                          .arg(cellMm.width(), 0, 'f', 1)
                          .arg(cellMm.height(), 0, 'f', 1);
        }
        ++checked;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
    // Guards against a page that draws almost nothing, where an empty fault list would prove
    // little.
    QVERIFY(checked > 40);
}

// A plaque of 20 characters keeps the size of the other values: on one line where it fits,
// else broken into two after a dash or slash rather than inside a number.
void tst_PrintedLegibility::longPlaqueWrapsBeforeShrinking()
{
    TdmTaxreturn dm;
    Options o;
    o.rows = 1;
    ReportFixture::fill(dm, o);
    fillLongest(dm);
    const DeclarationSnapshot data = DeclarationSnapshot::take(dm);
    for (int page : {2, 5}) {
        const auto dev = recordPage(data, page);
        int plaques = 0;
        for (const auto &first : dev->texts) {
            // Only the run holding the plaque's first part starts the check. The rest of the
            // plaque is collected from the same cell.
            if (!first.text.startsWith(u"1234567890"_s))
                continue;
            ++plaques;
            const QRectF cell = dev->cellAt(first.ink.center());
            QList<RecordingPaintDevice::TextRun> inCell;
            for (const auto &t : dev->texts)
                if (cell.contains(t.ink.center()))
                    inCell << t;
            // Reading order: line by line from the top (runs of one line lie within a
            // millimetre of each other), left to right within a line.
            const qreal mm = dev->dotsPerMm();
            // A vertical gap over 1 mm orders by line, upper first. Otherwise runs of one line go
            // left to right.
            std::stable_sort(inCell.begin(), inCell.end(), [mm](const auto &a, const auto &b) {
                const qreal dy = a.ink.center().y() - b.ink.center().y();
                return std::abs(dy) > mm ? dy < 0 : a.ink.left() < b.ink.left();
            });
            QString joined, firstLine;
            int lines = 0;
            qreal lineY = -1e9;
            for (const auto &t : inCell) {
                QVERIFY2(
                    t.points >= 7.5, qPrintable(u"page %1: %2 shrunk to %3 pt"_s.arg(page).arg(t.text).arg(t.points)));
                if (std::abs(t.ink.center().y() - lineY) > mm) {
                    ++lines;
                    lineY = t.ink.center().y();
                }
                joined += t.text;
                if (lines == 1)
                    firstLine += t.text;
            }
            // Zero-width spaces in the drawn text are removed before the runs are compared with
            // the plaque.
            joined.remove(QChar(0x200B));
            QCOMPARE(joined, kPlaque20);
            QVERIFY2(lines <= 2, qPrintable(u"page %1: %2 lines"_s.arg(page).arg(lines)));
            firstLine.remove(QChar(0x200B));
            // With two lines, the first must end at a dash or slash. For 1234567890-1234/5678 that
            // is "1234567890-" or "1234567890-1234/".
            if (lines == 2) // broken after a dash or slash, not inside a number
                QVERIFY2(firstLine.endsWith(u'-') || firstLine.endsWith(u'/'), qPrintable(firstLine));
        }
        // fillLongest puts the plaque into several fields, so each page must show at least two.
        QVERIFY2(plaques >= 2, qPrintable(u"page %1: %2 plaques"_s.arg(page).arg(plaques)));
    }
}

// Every property page draws the same frames and captions; the file grows by what differs.
void tst_PrintedLegibility::largeDeclarationFileSize()
{
    TdmTaxreturn dm;
    Options o = ReportFixture::sent(u"1"_s);
    // One row gives 7 pages, so 402 rows give 408: six fixed pages and one per row.
    o.rows = 402;
    ReportFixture::fill(dm, o);
    QTemporaryDir dir;
    const QString pdf = printPdf(dir, dm);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(PdfProbe(pdf).pageCount(), 408);
    const qint64 size = QFileInfo(pdf).size();
    // 1,500,000 bytes over 408 pages allows about 3,700 bytes per page on average, so repeated
    // frames and captions must not be stored once per page.
    QVERIFY2(size <= 1'500'000, qPrintable(u"%1 bytes for 408 pages"_s.arg(size)));
}

QTEST_MAIN(tst_PrintedLegibility)
#include "tst_PrintedLegibility.moc"
