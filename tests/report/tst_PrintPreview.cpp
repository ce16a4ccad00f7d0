/*
 * Exercises the print preview from both ends: the host form that loads the declaration picked in
 * the taxpayer grid and opens the preview, and the preview dialog itself with its paging, zoom,
 * page orientation, printing and PDF saving. Most tests build a declaration in memory with
 * ReportFixture. They either hand a DeclarationSnapshot straight to TPrintPreviewDialog, or write
 * the datasets into the taxpayer folder through TClientEncryptDecrypt so the host reads them back
 * from disk. The host's previewOpening signal is where tests inspect the dialog and close it again
 * by a queued reject, so showDeclaration returns instead of waiting on the user. Output is checked
 * through PdfProbe for page count, page sizes and the name as typed.
 */
#include "PdfProbe.h"
#include "ReportFixture.h"

#include "app/DataFolder.h"
#include "data/TdmTaxreturn.h"
#include "report/ui/TPrintPreviewDialog.h"
#include "report/ui/TfrmPrintKelvora.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A sent declaration with three property rows, written into its taxpayer folder.
PrintSelection::GridSelection writeListed(const QString &rowsTraceCode = u"139712345678"_s)
{
    // The in-memory declaration only feeds the files; the host later reads the saved copies, not
    // these datasets.
    TdmTaxreturn dm;
    auto o = ReportFixture::sent(u"1"_s);
    ReportFixture::fill(dm, o);
    // Only the first property row gets the given trace code. An empty string makes the rows
    // disagree with the sent declaration, which nothingShownWhenTheFilesDisagree relies on.
    dm.qOwnerInfo.first();
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(u"TraceCode", rowsTraceCode);
    dm.qOwnerInfo.post();
    // The rows file takes the MK prefix before the declaration's own file name, in the folder
    // DataFolder derives from the taxpayer's code.
    const QString folder = DataFolder::taxpayerDir(u"0012345679"_s);
    QDir().mkpath(folder);
    const auto &client = TClientEncryptDecrypt::instance();
    client.SaveDataSetToFile(dm.qEstate, folder + u"51.TST"_s);
    client.SaveDataSetToFile(dm.qOwnerInfo, folder + u"MK51.TST"_s);
    // rowCount counts the grid's title row, so one listed file gives two rows and row 1 is the
    // only declaration row. listBoxOk holds the full path and listFileNameOk the bare name, index
    // for index.
    PrintSelection::GridSelection g;
    g.rowCount = 2;
    g.selectedRow = 1;
    g.listBoxOk = {folder + u"51.TST"_s};
    g.listFileNameOk = {u"51.TST"_s};
    return g;
}

// Encodes each page as one letter, P for portrait and L for anything else, so a whole preview
// compares as a single string such as PPLPLLLPP.
QString orientations(TPrintPreviewDialog &d)
{
    QString s;
    for (int p = 1; p <= d.pageCount(); ++p)
        s += d.pageOrientation(p) == QPageLayout::Portrait ? u'P' : u'L';
    return s;
}

} // namespace

class tst_PrintPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void previewOfTheSelectedDeclaration();
    void navigationAndZoom();
    void opensAtPageWidthAndKeepsZoom();
    void pagesKeepTheirOrientation();
    void printAndSaveFromThePreview_data();
    void printAndSaveFromThePreview();
    void preparedAfreshEachTime();
    void nothingShownWhenTheFilesDisagree();
    void unreadableFileIsReported();
};

// The host form is never shown; it only loads the selected file, prepares the report and runs the
// preview dialog.
void tst_PrintPreview::previewOfTheSelectedDeclaration()
{
    TestEnvironment env;
    const auto grid = writeListed();
    TfrmPrintKelvora host;
    QVERIFY(!host.isVisible());
    int pages = -1;
    QString order;
    QStringList actions;
    // Runs while the dialog is opening. The zero-delay reject closes the dialog once its event
    // loop starts, so showDeclaration returns and the captured count, orientations and action
    // names can be checked afterwards.
    connect(&host, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *d) {
        pages = d->pageCount();
        order = orientations(*d);
        for (QAction *a : d->findChildren<QAction *>())
            actions << a->objectName();
        QTimer::singleShot(0, d, &QDialog::reject);
    });
    TdmTaxreturn dm;
    QVERIFY(host.showDeclaration(dm, grid));
    QCOMPARE(pages, 9);
    // Against the eight-page PPLPLLPP of two rows in printAndSaveFromThePreview, the third
    // property row adds one more landscape page.
    QCOMPARE(order, u"PPLPLLLPP"_s);
    for (const QString &a : {u"actPrint"_s, u"actPageSetup"_s, u"actSavePdf"_s, u"actZoomIn"_s, u"actZoomOut"_s,
             u"actFirst"_s, u"actPrior"_s, u"actNext"_s, u"actLast"_s})
        QVERIFY2(actions.contains(a), qPrintable(a));
    // The prepared report outlives the closed dialog and keeps the page count it showed.
    QVERIFY(host.isPrepared());
    QCOMPARE(host.preparedPageCount(), 9);
    QVERIFY(!host.isVisible());
}

void tst_PrintPreview::navigationAndZoom()
{
    TestEnvironment env; // the zoom is kept in the test's own settings
    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::Options {});
    TPrintPreviewDialog d(DeclarationSnapshot::take(dm));
    d.show();
    QCOMPARE(d.currentPage(), 1);
    auto *prior = d.findChild<QAction *>(u"actPrior"_s);
    auto *next = d.findChild<QAction *>(u"actNext"_s);
    QVERIFY(!prior->isEnabled());
    next->trigger();
    QCOMPARE(d.currentPage(), 2);
    QVERIFY(prior->isEnabled());
    d.findChild<QAction *>(u"actLast"_s)->trigger();
    QCOMPARE(d.currentPage(), d.pageCount());
    QVERIFY(!next->isEnabled());
    // Next at the last page leaves the current page where it is, rather than wrapping to the
    // first.
    next->trigger();
    QCOMPARE(d.currentPage(), d.pageCount());
    // The page spin box moves the current page directly, without going through an action.
    d.findChild<QSpinBox *>(u"edtPage"_s)->setValue(3);
    QCOMPARE(d.currentPage(), 3);
    d.findChild<QAction *>(u"actFirst"_s)->trigger();
    QCOMPARE(d.currentPage(), 1);

    // For looking at the window by eye: $KELVORA_REPORT_SAMPLES/preview.png.
    const QString samples = qEnvironmentVariable("KELVORA_REPORT_SAMPLES");
    // A screenshot is saved only when the environment variable names a folder; none of the checks
    // depend on it.
    if (!samples.isEmpty()) {
        d.resize(1000, 760);
        d.fitWidth();
        d.grab().save(samples + u"/preview.png"_s);
    }

    // Starts from exactly 100% so the image label's size there is a fixed baseline for zooming in.
    d.setZoom(1.0);
    const QSize at100 = d.findChild<QLabel *>(u"imgPage"_s)->size();
    d.findChild<QAction *>(u"actZoomIn"_s)->trigger();
    QVERIFY(d.zoom() > 1.0);
    QVERIFY(d.findChild<QLabel *>(u"imgPage"_s)->width() > at100.width());
    // One step in followed by two steps out must land below 100%. The zoom label shows the zoom
    // rounded to whole percent, for example 0.8 as 80%.
    d.findChild<QAction *>(u"actZoomOut"_s)->trigger();
    d.findChild<QAction *>(u"actZoomOut"_s)->trigger();
    QVERIFY(d.zoom() < 1.0);
    QCOMPARE(d.findChild<QLabel *>(u"lbZoom"_s)->text(), u"%1%"_s.arg(qRound(d.zoom() * 100)));
}

// Three dialogs in turn share the settings of one TestEnvironment. The first opens at page width.
// A zoom set in it is found by the second. The second's fitPage makes the third open with the
// whole page height in view.
void tst_PrintPreview::opensAtPageWidthAndKeepsZoom()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::Options {});
    const DeclarationSnapshot data = DeclarationSnapshot::take(dm);
    {
        TPrintPreviewDialog d(data);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *page = d.findChild<QLabel *>(u"imgPage"_s);
        auto *view = d.findChild<QWidget *>(u"scPages"_s);
        // The first page fills the view's width, not the smallest zoom.
        QTRY_VERIFY(page->width() > view->width() * 3 / 4);
        QVERIFY(page->width() <= view->width());
        // Set just before the dialog is destroyed at the end of the block; the next dialog must
        // open at this zoom.
        d.setZoom(1.5);
    }
    {
        TPrintPreviewDialog d(data);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.zoom(), 1.5); // as the user left it
        // Fitting the whole page is kept the same way, checked by the page height in the third
        // dialog.
        d.fitPage();
    }
    TPrintPreviewDialog d(data);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto *page = d.findChild<QLabel *>(u"imgPage"_s);
    auto *view = d.findChild<QWidget *>(u"scPages"_s);
    // QTRY_VERIFY retries because the fit is only right once the exposed window has been laid out.
    QTRY_VERIFY(page->height() <= view->height() && page->height() > view->height() / 2);
}

void tst_PrintPreview::pagesKeepTheirOrientation()
{
    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::Options {});
    TPrintPreviewDialog d(DeclarationSnapshot::take(dm));
    // A portrait sheet is taller than wide, a landscape one wider than tall, each whole.
    const QImage cover = d.pageImage(1, 50);
    // Page 3 is the first landscape page. Both pages are rendered with the same second argument,
    // so their sizes can be compared.
    const QImage page2 = d.pageImage(3, 50);
    QVERIFY(cover.height() > cover.width());
    QVERIFY(page2.width() > page2.height());
    // Equal when transposed means the landscape sheet is the same paper turned, not a shrunken or
    // cropped portrait one.
    QCOMPARE(page2.size(), cover.size().transposed());
    // Something is drawn near the far corner of the landscape sheet (its frame).
    bool inked = false;
    // Scans a 50 by 50 pixel square ending 10 pixels in from the bottom-right corner. Any pixel
    // darker than mid grey counts, and both loops stop at the first one found.
    for (int x = page2.width() - 60; x < page2.width() - 10 && !inked; ++x)
        for (int y = page2.height() - 60; y < page2.height() - 10 && !inked; ++y)
            inked = qGray(page2.pixel(x, y)) < 128;
    QVERIFY(inked);
}

void tst_PrintPreview::printAndSaveFromThePreview_data()
{
    QTest::addColumn<bool>("toPrinter");
    QTest::addColumn<QString>("chosen"); // pages chosen in the print dialog
    QTest::addColumn<QString>("expected"); // P portrait, L landscape
    QTest::newRow("printed on a PDF printer") << true << QString() << u"PPLPLLPP"_s;
    // A range of 1,3-4 keeps pages 1, 3 and 4 of the eight-page PPLPLLPP, giving PLP.
    QTest::newRow("printed on a PDF printer, pages chosen") << true << u"1,3-4"_s << u"PLP"_s;
    QTest::newRow("saved as PDF") << false << QString() << u"PPLPLLPP"_s;
}

void tst_PrintPreview::printAndSaveFromThePreview()
{
    QFETCH(bool, toPrinter);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    TdmTaxreturn dm;
    // Two property rows give the eight pages of the expected strings.
    ReportFixture::fill(dm, ReportFixture::Options {.rows = 2});
    TPrintPreviewDialog d(DeclarationSnapshot::take(dm));
    const QString path = dir.filePath(u"out.pdf"_s);
    QString error;
    if (toPrinter) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Whatever the user set up, the form prints on A4.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageRanges(QPageRanges::fromString(chosen));
        // Even through one printer each page keeps its own orientation. The sizes below are A4 in
        // points, 595 by 842, or turned for L.
        QVERIFY(d.printTo(printer, &error));
    } else {
        QVERIFY(d.saveAsPdf(path, &error));
    }
    const PdfProbe pdf(path);
    QCOMPARE(pdf.pageCount(), expected.size());
    const QList<QSize> sizes = pdf.pageSizes();
    QCOMPARE(sizes.size(), expected.size());
    // A PDF, however it was made, gives back the name as typed.
    QVERIFY2(pdf.pageTextAsWritten(1).contains(u"محمدرضا فرهمند"_s), qPrintable(pdf.pageTextAsWritten(1)));
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(sizes[i], expected[i] == u'P' ? QSize(595, 842) : QSize(842, 595));
}

void tst_PrintPreview::preparedAfreshEachTime()
{
    TfrmPrintKelvora host;
    QTemporaryDir dir;
    QString error;
    // Before any prepareReport there is nothing to save, and the failure comes with a message.
    QVERIFY(!host.savePreparedPdf(dir.filePath(u"none.pdf"_s), &error));
    QVERIFY(!error.isEmpty());

    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::Options {.rows = 1});
    // One property row gives seven pages. Preparing takes what the datasets hold at that moment.
    host.prepareReport(dm);
    QCOMPARE(host.preparedPageCount(), 7);
    // Rows added after one print show in the next one, and not before it is prepared again.
    for (int i = 0; i < 2; ++i) {
        // Two rows appended after preparing. The first save still has seven pages, and only a
        // second prepareReport raises the count to nine, one page per row.
        dm.qOwnerInfo.append();
        dm.qOwnerInfo.post();
    }
    QVERIFY(host.savePreparedPdf(dir.filePath(u"first.pdf"_s), &error));
    QCOMPARE(PdfProbe(dir.filePath(u"first.pdf"_s)).pageCount(), 7);
    host.prepareReport(dm);
    QCOMPARE(host.preparedPageCount(), 9);
    QVERIFY(host.savePreparedPdf(dir.filePath(u"second.pdf"_s), &error));
    QCOMPARE(PdfProbe(dir.filePath(u"second.pdf"_s)).pageCount(), 9);
}

void tst_PrintPreview::nothingShownWhenTheFilesDisagree()
{
    TestEnvironment env;
    // Rows with an empty trace code disagree with the sent declaration. The host refuses without
    // opening the preview and, going by the empty prompter messages, without telling the user.
    const auto grid = writeListed(QString());
    TfrmPrintKelvora host;
    bool opened = false;
    connect(&host, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *d) {
        opened = true;
        QTimer::singleShot(0, d, &QDialog::reject);
    });
    ScriptedPrompter prompter;
    TdmTaxreturn dm;
    QVERIFY(!host.showDeclaration(dm, grid));
    QVERIFY(!opened);
    QVERIFY(prompter.messages.isEmpty());
}

void tst_PrintPreview::unreadableFileIsReported()
{
    TestEnvironment env;
    const auto grid = writeListed();
    // Overwrites the listed declaration with text that is no saved dataset. Unlike disagreeing
    // files, this is reported, in exactly one message with the given title and some text.
    QFile f(grid.listBoxOk.first());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("damaged");
    f.close();
    TfrmPrintKelvora host;
    bool opened = false;
    connect(&host, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *) { opened = true; });
    ScriptedPrompter prompter;
    TdmTaxreturn dm;
    QVERIFY(!host.showDeclaration(dm, grid));
    QVERIFY(!opened);
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages.first().title, u"خطا"_s);
    QVERIFY(!prompter.messages.first().text.isEmpty());
}

QTEST_MAIN(tst_PrintPreview)
#include "tst_PrintPreview.moc"
