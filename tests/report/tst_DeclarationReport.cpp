/*
 * Tests the declaration report end to end. Each case fills a TdmTaxreturn through ReportFixture
 * and then checks the output in one of two ways. Either it prints a PDF into a temporary directory
 * and reads it back with PdfProbe, checking page count, page sizes, image counts and text. Or it
 * takes a DeclarationSnapshot and records single pages with recordPage, checking drawn and rotated
 * text directly. PDF text is compared after folding to letters and digits only, so the placement
 * of punctuation in right-to-left text cannot break a match. Data-driven cases also cover the Code
 * 128 encoder, the code-to-text lookups and how a snapshot reads codes from numeric and text
 * fields. The last case only writes sample PDFs when an environment variable names a folder.
 */
#include "PdfProbe.h"
#include "RecordingPaintDevice.h"
#include "PageRecording.h"
#include "ReportFixture.h"

#include "data/TdmTaxreturn.h"
#include "report/Code128Barcode.h"
#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"
#include "report/ReportCanvas.h"
#include "report/ReportLookups.h"
#include "report/ReportTexts.h"

#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using ReportFixture::Options;

namespace {

// Builds and fills a fresh data module and prints it into dir under name. Callers treat an empty
// returned path as a failed print.
QString printFixture(const QTemporaryDir &dir, const Options &o, const QString &name = u"out.pdf"_s)
{
    TdmTaxreturn dm;
    ReportFixture::fill(dm, o);
    return printPdf(dir, dm, name);
}

// Text compared by its letters and digits in order. Blanks and punctuation are left out: a PDF
// keeps only the glyphs as placed, and the reader guesses where a neutral sign next to a number
// belongs in right-to-left text (and gives a bracket its mirrored glyph, ")...(" for "(...)").
QString folded(const QString &t)
{
    // Normalises first, then drops everything that is not a letter or digit. For example,
    // "1398/03/14" folds to "13980314", which is how dates and trace codes are matched.
    const QString n = PdfProbe::normalise(t);
    QString u;
    u.reserve(n.size());
    for (const QChar c : n)
        if (c.isLetterOrNumber())
            u.append(c);
    return u;
}

QString foldedPage(const PdfProbe &pdf, int page)
{
    return folded(pdf.pageText(page));
}

// Folded form of the draft mark, computed once and reused by every page check.
const QString &draftMark()
{
    static const QString m = PdfProbe::unspaced(ReportTexts::DraftMark.toString());
    return m;
}

// Takes a snapshot directly, without printing, for tests that record single pages instead of
// reading a PDF.
DeclarationSnapshot fixtureSnapshot(const Options &o)
{
    TdmTaxreturn dm;
    ReportFixture::fill(dm, o);
    return DeclarationSnapshot::take(dm);
}

} // namespace

class tst_DeclarationReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageCountAndOrientations_data();
    void pageCountAndOrientations();
    void unsentDeclaration_data();
    void unsentDeclaration();
    void sentDeclaration_data();
    void sentDeclaration();
    void draftMarkSpelledPerSheet();
    void typeCaption_data();
    void typeCaption();
    void propertyBlocksNumberedFromOne();
    void periodOfZeroPrintsEmpty_data();
    void periodOfZeroPrintsEmpty();
    void codesOutsideTheirListsPrintEmpty();
    void persianTextInLogicalOrder_data();
    void persianTextInLogicalOrder();
    void printingLeavesTheDatasetsAlone();
    void unwritableOutputIsAnError();
    void printsTheChosenPagesOnly();
    void barcode_data();
    void barcode();
    void lookups_data();
    void lookups();
    void snapshotCodes_data();
    void snapshotCodes();
    void samples();
};

// Each string has one letter per page (P is 595×842 points, L is 842×595). The count follows 6 +
// max(rows, 1): property rows start at page 5, and page 5 appears even with no rows.
void tst_DeclarationReport::pageCountAndOrientations_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("orientations"); // P portrait, L landscape, page by page
    QTest::newRow("no property rows: page 5 still printed once") << 0 << u"PPLPLPP"_s;
    QTest::newRow("one row") << 1 << u"PPLPLPP"_s;
    QTest::newRow("three rows") << 3 << u"PPLPLLLPP"_s;
    QTest::newRow("ten rows") << 10 << u"PPLPLLLLLLLLLLPP"_s;
}

// Checks the page count, then each page's size against its letter, then the "page n of total"
// text. The page-number check starts at page 2 because the cover is not checked for it.
void tst_DeclarationReport::pageCountAndOrientations()
{
    QFETCH(int, rows);
    QFETCH(QString, orientations);
    QTemporaryDir dir;
    Options o;
    o.rows = rows;
    const QString pdf = printFixture(dir, o);
    QVERIFY(!pdf.isEmpty());
    const PdfProbe probe(pdf);
    QCOMPARE(probe.pageCount(), orientations.size());
    const QList<QSize> sizes = probe.pageSizes();
    QCOMPARE(sizes.size(), orientations.size());
    for (int i = 0; i < sizes.size(); ++i) {
        const QSize expected = orientations[i] == u'P' ? QSize(595, 842) : QSize(842, 595);
        QVERIFY2(sizes[i] == expected, qPrintable(u"page %1"_s.arg(i + 1)));
    }
    // Every page numbers itself against the whole document.
    for (int page = 2; page <= probe.pageCount(); ++page) {
        // The expected text is formatted with the real total. For example, with 3 rows page 4 must
        // read the pattern for 4 of 9.
        const QString n = folded(ReportTexts::PageOfPattern.toString().arg(page).arg(probe.pageCount()));
        QVERIFY2(foldedPage(probe, page).contains(n), qPrintable(u"page %1"_s.arg(page)));
    }
}

// Both rows have no trace code, so the declaration is a draft whatever the sign flag says.
void tst_DeclarationReport::unsentDeclaration_data()
{
    QTest::addColumn<QString>("signFlag");
    QTest::newRow("never sent") << QString();
    // A flag left over in an unsent declaration does not make it look signed.
    QTest::newRow("stale signature flag") << u"1"_s;
}

// A draft must carry the draft mark on all 9 pages, with no signed caption and no images. Its
// cover has the title but no letterhead, country name or filing notice.
void tst_DeclarationReport::unsentDeclaration()
{
    QFETCH(QString, signFlag);
    QTemporaryDir dir;
    Options o;
    o.signFlag = signFlag;
    const PdfProbe pdf(printFixture(dir, o));
    QCOMPARE(pdf.pageCount(), 9);
    const QString signedCaption = folded(ReportTexts::SignedCaption.toString());
    for (int page = 1; page <= 9; ++page) {
        // The draft mark is checked against unspaced page text rather than folded text, so its
        // blanks do not matter but its punctuation still does.
        QVERIFY2(pdf.pageTextUnspaced(page).contains(draftMark()), qPrintable(u"no draft mark on page %1"_s.arg(page)));
        QVERIFY2(!foldedPage(pdf, page).contains(signedCaption), qPrintable(u"signature mark on page %1"_s.arg(page)));
        QCOMPARE(pdf.imageCount(page), 0); // no bar code anywhere
    }
    // The draft cover has no letterhead and no filing notice.
    const QString cover = foldedPage(pdf, 1);
    QVERIFY(cover.contains(folded(ReportTexts::CoverTitle.toString())));
    QVERIFY(!cover.contains(folded(ReportTexts::LetterheadMinistry.toString())));
    QVERIFY(!cover.contains(folded(ReportTexts::CountryIran.toString())));
    QVERIFY(!cover.contains(folded(ReportTexts::NoticeSigned.toString())));
    QVERIFY(!cover.contains(folded(ReportTexts::NoticeUnsigned.toString())));
}

// Only flag "1" produces the signed caption; "2" and a missing flag both count as unsigned.
void tst_DeclarationReport::sentDeclaration_data()
{
    QTest::addColumn<QString>("signFlag");
    QTest::addColumn<bool>("signedMark");
    QTest::newRow("sent with signature") << u"1"_s << true;
    QTest::newRow("sent without signature") << u"2"_s << false;
    QTest::newRow("sent, flag missing") << QString() << false;
}

// A filed declaration has no draft mark on any page. The cover shows the letterhead, trace code,
// export date and exactly one of the two filing notices.
void tst_DeclarationReport::sentDeclaration()
{
    QFETCH(QString, signFlag);
    QFETCH(bool, signedMark);
    QTemporaryDir dir;
    const PdfProbe pdf(printFixture(dir, ReportFixture::sent(signFlag)));
    QCOMPARE(pdf.pageCount(), 9);
    const QString signedCaption = folded(ReportTexts::SignedCaption.toString());
    for (int page = 1; page <= 9; ++page) {
        QVERIFY2(!pdf.pageTextUnspaced(page).contains(draftMark()), qPrintable(u"draft mark on page %1"_s.arg(page)));
        // The signed caption is expected on the cover (page 1) and the last page (page 9) only,
        // and only when signed.
        const bool expectMark = signedMark && (page == 1 || page == 9);
        QVERIFY2(foldedPage(pdf, page).contains(signedCaption) == expectMark,
            qPrintable(u"signature mark on page %1"_s.arg(page)));
        // Page 2 of the document is page 1 of the form. Its one image is the bar code, and no
        // other page has an image.
        QCOMPARE(pdf.imageCount(page), page == 2 ? 1 : 0); // the bar code on page 1 of the form
    }
    const QString cover = foldedPage(pdf, 1);
    QVERIFY(cover.contains(folded(ReportTexts::LetterheadMinistry.toString())));
    QVERIFY(cover.contains(folded(ReportTexts::LetterheadAdministration.toString())));
    QVERIFY(cover.contains(folded(ReportTexts::CountryIran.toString())));
    QVERIFY(cover.contains(u"139712345678"_s));
    QVERIFY(cover.contains(folded(u"1398/03/14"_s)));
    const QString notice = folded((signedMark ? ReportTexts::NoticeSigned : ReportTexts::NoticeUnsigned).toString());
    const QString otherNotice
        = folded((signedMark ? ReportTexts::NoticeUnsigned : ReportTexts::NoticeSigned).toString());
    QVERIFY(cover.contains(notice));
    QVERIFY(!cover.contains(otherNotice));
    // The bar code under the tax office box carries the trace code in digits as well.
    QVERIFY(foldedPage(pdf, 2).contains(u"139712345678"_s));
}

// Works on recorded pages rather than the PDF, so rotated text can be picked out. A draft must
// have exactly one diagonal string per page: the draft mark. A filed declaration has only the
// export date, on the cover.
void tst_DeclarationReport::draftMarkSpelledPerSheet()
{
    const DeclarationSnapshot draft = fixtureSnapshot(Options {});
    // The page count comes from the report's own plan, so the loop follows any change in layout.
    const int pages = int(DeclarationReport::plan(draft).size());
    for (int page = 1; page <= pages; ++page) {
        const auto dev = recordPage(draft, page);
        QStringList diagonal;
        for (const auto &t : dev->texts)
            if (t.rotated())
                diagonal << t.text;
        // Page 2 of the form spells the mark without the blank.
        const QString expected = (page == 3 ? ReportTexts::DraftMarkNoBlank : ReportTexts::DraftMark).toString();
        QVERIFY2(diagonal == QStringList {expected}, qPrintable(u"page %1: %2"_s.arg(page).arg(diagonal.join(u'|'))));
    }
    const DeclarationSnapshot sent = fixtureSnapshot(ReportFixture::sent(u"2"_s));
    for (int page = 1; page <= pages; ++page) {
        const auto dev = recordPage(sent, page);
        QString diagonal;
        for (const auto &t : dev->texts)
            if (t.rotated())
                diagonal += t.text;
        // A filed cover carries the date sent across it; no other sheet carries anything diagonal.
        QCOMPARE(diagonal, page == 1 ? u"1398/03/14"_s : QString());
    }
}

// A caption appears only for print types 2 and 3, and only when an earlier trace code is given.
// Type 7 with a code gets no caption, but that code is still printed, because the trace-code check
// below depends only on earlier being non-empty.
void tst_DeclarationReport::typeCaption_data()
{
    QTest::addColumn<int>("printType");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("caption");
    QTest::newRow("original") << 1 << QString() << QString();
    QTest::newRow("replacement") << 2 << u"139700000001"_s << ReportTexts::TypeReplacement.toString();
    QTest::newRow("corrective") << 3 << u"139700000001"_s << ReportTexts::TypeCorrective.toString();
    QTest::newRow("corrective without earlier code") << 3 << QString() << QString();
    QTest::newRow("unknown kind") << 7 << u"139700000001"_s << QString();
}

// Checks the caption on every page, or its absence when caption is empty. Then checks the earlier
// trace code, and its label, on the cover and on page 2.
void tst_DeclarationReport::typeCaption()
{
    QFETCH(int, printType);
    QFETCH(QString, earlier);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    Options o = ReportFixture::sent(u"1"_s);
    o.printType = printType;
    o.earlierTraceCode = earlier;
    const PdfProbe pdf(printFixture(dir, o));
    const QString replacement = folded(ReportTexts::TypeReplacement.toString());
    const QString corrective = folded(ReportTexts::TypeCorrective.toString());
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        const QString text = foldedPage(pdf, page);
        if (caption.isEmpty()) {
            QVERIFY2(!text.contains(replacement) && !text.contains(corrective), qPrintable(u"page %1"_s.arg(page)));
        } else {
            QVERIFY2(text.contains(folded(caption)), qPrintable(u"page %1"_s.arg(page)));
        }
    }
    // The earlier trace code: on the cover as the previous declaration's, on page 1 as the original's.
    const QString cover = foldedPage(pdf, 1), page1 = foldedPage(pdf, 2);
    const bool shown = !earlier.isEmpty();
    QCOMPARE(cover.contains(folded(ReportTexts::PreviousTraceCode.toString())), shown);
    QCOMPARE(page1.contains(folded(ReportTexts::OriginalTraceCode.toString())), shown);
    QCOMPARE(cover.contains(u"139700000001"_s), shown);
    QCOMPARE(page1.contains(u"139700000001"_s), shown);
}

// With 3 rows the property pages are 5, 6 and 7. Each must show the block heading followed by its
// own number (for example heading + "2" on page 6) and the matching tenant name, and no other
// block's number.
void tst_DeclarationReport::propertyBlocksNumberedFromOne()
{
    QTemporaryDir dir;
    Options o;
    o.rows = 3;
    const PdfProbe pdf(printFixture(dir, o));
    QCOMPARE(pdf.pageCount(), 9);
    const QString block = folded(ReportTexts::PropertyRow.toString());
    for (int n = 1; n <= 3; ++n) {
        const QString text = foldedPage(pdf, 4 + n);
        QVERIFY2(text.contains(block + QString::number(n)), qPrintable(u"block %1"_s.arg(n)));
        QVERIFY(text.contains(folded(u"مستاجر شماره "_s + QString::number(n))));
        for (int other = 1; other <= 3; ++other)
            if (other != n)
                QVERIFY(!text.contains(block + QString::number(other)));
    }
    // Page 8 follows the last property page, so it must have no block heading at all.
    QVERIFY(!foldedPage(pdf, 8).contains(block));
}

// A zero or null period prints nothing; any other value prints as its number.
void tst_DeclarationReport::periodOfZeroPrintsEmpty_data()
{
    QTest::addColumn<QVariant>("period");
    QTest::addColumn<QString>("printed");
    QTest::newRow("zero") << QVariant(0) << QString();
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("eleven months") << QVariant(11) << u"11"_s;
}

// Uses a minimal declaration with one owner row and compares the sorted text of page 5 against the
// same page with the period unset. Sorting makes the comparison independent of drawing order.
void tst_DeclarationReport::periodOfZeroPrintsEmpty()
{
    QFETCH(QVariant, period);
    QFETCH(QString, printed);
    // Opening and editing the estate gives it one empty record. Only IPeriod is set on the owner
    // row, so it is the only field that differs between calls.
    auto page5 = [](const QVariant &value) {
        TdmTaxreturn dm;
        dm.qEstate.open();
        dm.qEstate.edit();
        dm.qOwnerInfo.open();
        dm.qOwnerInfo.append();
        dm.qOwnerInfo.setValue(u"IPeriod", value);
        dm.qOwnerInfo.post();
        QStringList texts = recordPage(DeclarationSnapshot::take(dm), 5)->textList();
        texts.sort();
        return texts;
    };
    // Against a row whose period is not set at all, the period adds its number or nothing.
    const QStringList unset = page5(QVariant());
    // The expected list is the baseline plus "11" for the eleven-month row, and the baseline alone
    // for zero or null.
    QStringList expected = unset;
    if (!printed.isEmpty()) {
        expected << printed;
        expected.sort();
    }
    QCOMPARE(page5(period), expected);
}

// Fills the estate with codes outside their lists, a non-numeric sign flag and a null print type.
// Checks that none of the words a lookup could produce is drawn on pages 1, 2, 3 or the last page.
// The earlier trace code is set so that only the null print type keeps the type captions away.
void tst_DeclarationReport::codesOutsideTheirListsPrintEmpty()
{
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit(); // the defaults of a new declaration: 2, 3, 32, -1 mean "not chosen"
    dm.qEstate.setValue(u"TaxPayerNatCountry", 240);
    dm.qEstate.setValue(u"TaxPayerLivingCountry", -1);
    dm.qEstate.setValue(u"TaxPayerNationality", 7);
    dm.qEstate.setValue(u"SignFlag", u"x"_s);
    dm.qEstate.setValue(u"ResField5", u"139700000001"_s);
    dm.qEstate.setNull(u"PrintType");
    dm.qEstate.post();
    const DeclarationSnapshot data = DeclarationSnapshot::take(dm);
    const QStringList words = {ReportTexts::No.toString(), ReportTexts::Yes.toString(),
        ReportTexts::SexFemale.toString(), ReportTexts::SexMale.toString(), ReportTexts::NationalityIranian.toString(),
        ReportTexts::NationalityForeign.toString(), ReportTexts::RentFirstHand.toString(),
        ReportTexts::RentSecondHand.toString(), ReportTexts::RentBoth.toString(), ReportTexts::PayCash.toString(),
        ReportTexts::PayNonCash.toString(), ReportTexts::TypeCorrective.toString(),
        ReportTexts::TypeReplacement.toString(), ReportTexts::CountryIran.toString(), u"تهران"_s};
    // Number of the last page, taken from the plan. It carries table 4, where the support types
    // print.
    const int last = int(DeclarationReport::plan(data).size());
    for (int page : {1, 2, 3, last}) {
        const QStringList texts = recordPage(data, page)->textList();
        for (const QString &w : words)
            QVERIFY2(!texts.contains(w), qPrintable(u"page %1 prints %2"_s.arg(page).arg(w)));
    }
    // Table 4's support types print "1".."3" only for the codes 0..2; the default 3 prints nothing.
    const int ones = int(recordPage(data, last)->textList().count(u"1"_s));
    dm.qEstate.edit();
    dm.qEstate.setValue(u"HelpType1", 0);
    dm.qEstate.post();
    QCOMPARE(recordPage(DeclarationSnapshot::take(dm), last)->textList().count(u"1"_s), ones + 1);
}

// Each row names a page and a text expected there in reading order, once folded. The rows cover
// fixed captions, names, addresses and texts chosen by code.
void tst_DeclarationReport::persianTextInLogicalOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("cover title") << 1 << ReportTexts::CoverTitle.toString();
    QTest::newRow("cover subject") << 1 << ReportTexts::CoverSubject.toString();
    QTest::newRow("taxpayer name") << 1 << u"محمدرضا فرهمند"_s;
    QTest::newRow("natural person") << 2 << ReportTexts::NaturalPerson.toString();
    QTest::newRow("sex by its code") << 2 << ReportTexts::SexMale.toString();
    QTest::newRow("nationality country by its code") << 2 << ReportTexts::CountryIran.toString();
    QTest::newRow("province by its index") << 2 << u"تهران"_s;
    QTest::newRow("address") << 2 << u"خيابان وليعصر، کوچه نسترن، پلاک 12، واحد 4"_s;
    QTest::newRow("section A") << 3 << ReportTexts::SectionA.toString();
    QTest::newRow("question 3 with the limit") << 3 << ReportTexts::Question3.toString();
    QTest::newRow("rent kind by its code") << 3 << ReportTexts::RentFirstHand.toString();
    QTest::newRow("table 1 row 3") << 4 << ReportTexts::Table1Row3.toString();
    QTest::newRow("table 1 row 4") << 4 << ReportTexts::Table1Row4.toString();
    QTest::newRow("table 2 title") << 5 << ReportTexts::Table2Title.toString();
    QTest::newRow("tenant address") << 5 << u"خيابان آزادي، کوچه ياس، پلاک 1"_s;
    QTest::newRow("totals title") << 6 << ReportTexts::Table3TotalsTitle.toString();
    QTest::newRow("table 4 title") << 7 << ReportTexts::Table4Title.toString();
    QTest::newRow("support from annex") << 7 << ReportTexts::FromAnnex.toString();
    QTest::newRow("payment form by its code") << 7 << ReportTexts::PayNonCash.toString();
    QTest::newRow("preparer") << 7 << ReportTexts::PreparerTitle.toString();
}

// All rows read one PDF printed from a one-row fixture. The static directory and path keep it on
// disk between data rows, so it is printed only once.
void tst_DeclarationReport::persianTextInLogicalOrder()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    static QTemporaryDir dir;
    static const QString pdf = printFixture(dir, Options {.rows = 1});
    const PdfProbe probe(pdf);
    QVERIFY2(foldedPage(probe, page).contains(folded(text)), qPrintable(text));
}

// Sorts the owners by last name and moves to record 2, so printing meets a non-default index and
// position. Spies on four signals of each dataset and then requires no signal, no change to
// records, and the same record number, state and index afterwards.
void tst_DeclarationReport::printingLeavesTheDatasetsAlone()
{
    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::sent(u"1"_s));
    dm.qOwnerInfo.setIndexFieldNames({u"OwnerLastName"_s});
    dm.qOwnerInfo.setRecNo(2);
    const auto estateBefore = dm.qEstate.records();
    const auto ownersBefore = dm.qOwnerInfo.records();
    const auto stateBefore = dm.qOwnerInfo.state();
    // QSignalSpy cannot be copied, so the spies are held through shared pointers in the list.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (TClientDataSet *ds : {&dm.qEstate, &dm.qOwnerInfo}) {
        spies << std::make_shared<QSignalSpy>(ds, &TClientDataSet::fieldChanged)
              << std::make_shared<QSignalSpy>(ds, &TClientDataSet::afterScroll)
              << std::make_shared<QSignalSpy>(ds, &TClientDataSet::contentsChanged)
              << std::make_shared<QSignalSpy>(ds, &TClientDataSet::stateChanged);
    }
    QTemporaryDir dir;
    QVERIFY(!printPdf(dir, dm).isEmpty());
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    QCOMPARE(dm.qEstate.records(), estateBefore);
    QCOMPARE(dm.qOwnerInfo.records(), ownersBefore);
    QCOMPARE(dm.qOwnerInfo.recNo(), 2);
    QCOMPARE(dm.qOwnerInfo.state(), stateBefore);
    QCOMPARE(dm.qOwnerInfo.indexFieldNames(), QStringList {u"OwnerLastName"_s});
}

// The target sits inside folders that do not exist. Printing must return false, set a message and
// leave no file behind.
void tst_DeclarationReport::unwritableOutputIsAnError()
{
    TdmTaxreturn dm;
    ReportFixture::fill(dm, Options {});
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(u"missing/folder/out.pdf"_s);
    QVERIFY(!DeclarationReport::printToPdf(dm, path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

// Renders a 9-page draft into a writer limited to pages 3–5. It expects 3 pages with the sizes of
// pages 3, 4 and 5 (landscape, portrait, landscape). Each page must keep its number in the whole
// document, so output page 1 reads 3 of 9.
void tst_DeclarationReport::printsTheChosenPagesOnly()
{
    TdmTaxreturn dm;
    ReportFixture::fill(dm, Options {});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"range.pdf"_s);
    {
        QPdfWriter writer(path);
        QPageRanges ranges;
        ranges.addRange(3, 5);
        writer.setPageRanges(ranges);
        QString error;
        QVERIFY(DeclarationReport::render(writer, DeclarationSnapshot::take(dm), &error));
    }
    const PdfProbe pdf(path);
    QCOMPARE(pdf.pageCount(), 3);
    QCOMPARE(pdf.pageSizes(), (QList<QSize> {QSize(842, 595), QSize(595, 842), QSize(842, 595)}));
    // Each page keeps its number in the whole document.
    for (int i = 1; i <= 3; ++i)
        QVERIFY(foldedPage(pdf, i).contains(folded(ReportTexts::PageOfPattern.toString().arg(i + 2).arg(9))));

    // A range outside the document prints nothing and says so.
    QPdfWriter none(dir.filePath(u"none.pdf"_s));
    // Page 40 lies beyond the 9 pages, so nothing can be rendered; render returns false and sets
    // an error.
    QPageRanges outside;
    outside.addPage(40);
    none.setPageRanges(outside);
    QString error;
    QVERIFY(!DeclarationReport::render(none, DeclarationSnapshot::take(dm), &error));
    QVERIFY(!error.isEmpty());
}

void tst_DeclarationReport::barcode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("modules"); // 0: not checked
    // Start C, six digit pairs, check symbol, stop: 11 + 66 + 11 + 13 modules.
    QTest::newRow("twelve digits in set C") << u"139712345678"_s << true << 101;
    // Blanks around the code are ignored, so this gives the same 101 modules.
    QTest::newRow("blanks around the code") << u" 139712345678 "_s << true << 101;
    // Odd-length digits and text with letters still encode but are not set-C pairs, so only
    // validity is checked for them.
    QTest::newRow("odd number of digits") << u"1397123"_s << true << 0;
    QTest::newRow("letters") << u"AB-12"_s << true << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("Persian letters") << ReportTexts::Yes.toString() << false << 0;
}

// The image is one pixel high with one pixel per module. The test reads the first 11 pixels as the
// start symbol and the last 13 as the stop pattern, with a non-zero pixel index meaning a bar.
// Invalid input must give an error message and skip the image checks.
void tst_DeclarationReport::barcode()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, modules);
    const Code128Barcode code(text);
    QCOMPARE(code.isValid(), valid);
    QCOMPARE(code.error().isEmpty(), valid);
    if (!valid)
        return;
    const QImage &img = code.image();
    QCOMPARE(img.height(), 1);
    if (modules)
        QCOMPARE(code.modules(), modules);
    QString pattern;
    for (int x = 0; x < std::min(11, img.width()); ++x)
        pattern += img.pixelIndex(x, 0) ? u'1' : u'0';
    // Digits only: the symbol starts in code set C (Start C: bars 2 1 1 2 3 2).
    bool digits = !text.trimmed().isEmpty();
    for (QChar c : text.trimmed())
        digits = digits && c.isDigit();
    if (digits && text.trimmed().size() % 2 == 0)
        QCOMPARE(pattern, u"11010011100"_s);
    // Every Code 128 symbol ends in the stop pattern 2 3 3 1 1 1 2.
    QString stop;
    for (int x = img.width() - 13; x < img.width(); ++x)
        stop += img.pixelIndex(x, 0) ? u'1' : u'0';
    QCOMPARE(stop, u"1100011101011"_s);
}

// A missing code and a code outside the list both give an empty string. Support types print one
// more than their code: 0 prints "1" and 2 prints "3". Directorate 30 is inside the range but has
// no name.
void tst_DeclarationReport::lookups_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("expected");
    const QVariant none;
    QTest::newRow("yes/no 0") << u"yesNo"_s << QVariant(0) << ReportTexts::No.toString();
    QTest::newRow("yes/no 1") << u"yesNo"_s << QVariant(1) << ReportTexts::Yes.toString();
    QTest::newRow("yes/no unanswered") << u"yesNo"_s << QVariant(2) << QString();
    QTest::newRow("yes/no empty") << u"yesNo"_s << none << QString();
    QTest::newRow("rent both") << u"rentKind"_s << QVariant(2) << ReportTexts::RentBoth.toString();
    QTest::newRow("rent unanswered") << u"rentKind"_s << QVariant(-1) << QString();
    QTest::newRow("foreign") << u"nationality"_s << QVariant(1) << ReportTexts::NationalityForeign.toString();
    QTest::newRow("female") << u"sex"_s << QVariant(0) << ReportTexts::SexFemale.toString();
    QTest::newRow("sex not chosen") << u"sex"_s << QVariant(2) << QString();
    QTest::newRow("non-cash") << u"paymentForm"_s << QVariant(1) << ReportTexts::PayNonCash.toString();
    QTest::newRow("payment not chosen") << u"paymentForm"_s << QVariant(2) << QString();
    QTest::newRow("support type 0 prints 1") << u"supportType"_s << QVariant(0) << u"1"_s;
    QTest::newRow("support type 2 prints 3") << u"supportType"_s << QVariant(2) << u"3"_s;
    QTest::newRow("support type not chosen") << u"supportType"_s << QVariant(3) << QString();
    QTest::newRow("province 7") << u"province"_s << QVariant(7) << u"تهران"_s;
    QTest::newRow("province not chosen") << u"province"_s << QVariant(32) << QString();
    QTest::newRow("province empty") << u"province"_s << none << QString();
    QTest::newRow("country 98") << u"country"_s << QVariant(98) << ReportTexts::CountryIran.toString();
    QTest::newRow("country past the list") << u"country"_s << QVariant(240) << QString();
    QTest::newRow("country negative") << u"country"_s << QVariant(-1) << QString();
    QTest::newRow("directorate 36") << u"directorate"_s << QVariant(36) << u"مرکز تهران"_s;
    QTest::newRow("large taxpayers") << u"directorate"_s << QVariant(39) << ReportTexts::LargeTaxpayers.toString();
    QTest::newRow("directorate 30 has no name") << u"directorate"_s << QVariant(30) << QString();
    QTest::newRow("directorate not chosen") << u"directorate"_s << none << QString();
}

void tst_DeclarationReport::lookups()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, code);
    QFETCH(QString, expected);
    // An invalid QVariant becomes an empty code; anything else is read through toLongLong.
    const ReportLookups::Code c = code.isValid() ? ReportLookups::Code(code.toLongLong()) : std::nullopt;
    QString got;
    if (kind == u"yesNo")
        got = ReportLookups::yesNo(c);
    else if (kind == u"rentKind")
        got = ReportLookups::rentKind(c);
    else if (kind == u"nationality")
        got = ReportLookups::nationality(c);
    else if (kind == u"sex")
        got = ReportLookups::sex(c);
    else if (kind == u"paymentForm")
        got = ReportLookups::paymentForm(c);
    else if (kind == u"supportType")
        got = ReportLookups::supportType(c);
    else if (kind == u"province")
        got = ReportLookups::provinceName(c);
    else if (kind == u"country")
        got = ReportLookups::countryName(c);
    else if (kind == u"directorate")
        got = ReportLookups::directorateName(c);
    QCOMPARE(got, expected);
}

// Integers pass through unchanged, and text is trimmed before being read as a number. " 2" gives
// 2, while "" and "x" give no code.
void tst_DeclarationReport::snapshotCodes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("code"); // invalid: no code
    QTest::newRow("integer") << u"EdareKolCode"_s << QVariant(36) << QVariant(36);
    QTest::newRow("integer null") << u"EdareKolCode"_s << QVariant() << QVariant();
    QTest::newRow("text digit") << u"SignFlag"_s << QVariant(u"1"_s) << QVariant(1);
    QTest::newRow("text with blanks") << u"SignFlag"_s << QVariant(u" 2"_s) << QVariant(2);
    QTest::newRow("text empty") << u"SignFlag"_s << QVariant(u""_s) << QVariant();
    QTest::newRow("text not a number") << u"SignFlag"_s << QVariant(u"x"_s) << QVariant();
}

// Writes one field into a fresh estate record, takes a snapshot and compares the code it reads:
// both must agree on whether a code exists and, if it does, on its value.
void tst_DeclarationReport::snapshotCodes()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, code);
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    dm.qEstate.setValue(field, value);
    dm.qEstate.post();
    const auto got = DeclarationSnapshot::take(dm).code(field);
    QCOMPARE(got.has_value(), code.isValid());
    if (got)
        QCOMPARE(*got, code.toLongLong());
}

// Writes sample documents to $KELVORA_REPORT_SAMPLES for looking at them by eye.
void tst_DeclarationReport::samples()
{
    // Without a target folder the case is skipped, so normal runs write nothing outside the
    // temporary directory.
    const QString target = qEnvironmentVariable("KELVORA_REPORT_SAMPLES");
    if (target.isEmpty())
        QSKIP("KELVORA_REPORT_SAMPLES is not set");
    QVERIFY(QDir().mkpath(target));
    QTemporaryDir tmp;
    // A corrective filed declaration with an earlier trace code, the one sample that shows the
    // type caption.
    Options corrective = ReportFixture::sent(u"1"_s);
    corrective.printType = 3;
    corrective.earlierTraceCode = u"139700000001"_s;
    const QList<std::pair<QString, Options>> cases = {
        {u"draft.pdf"_s, Options {}},
        {u"signed.pdf"_s, ReportFixture::sent(u"1"_s)},
        {u"unsigned.pdf"_s, ReportFixture::sent(u"2"_s)},
        {u"corrective.pdf"_s, corrective},
    };
    for (const auto &[name, o] : cases) {
        const QString p = printFixture(tmp, o, name);
        QVERIFY(!p.isEmpty());
        // QFile::copy does not overwrite an existing file, so the old sample is removed first.
        QFile::remove(target + u'/' + name);
        QVERIFY(QFile::copy(p, target + u'/' + name));
    }
}

QTEST_MAIN(tst_DeclarationReport)
#include "tst_DeclarationReport.moc"
