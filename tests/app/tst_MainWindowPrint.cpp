// The print command of the main window, from the listed declarations to the preview.
#include "app/DeclarationFiles.h"
#include "app/ui/AppWindows.h"
#include "app/ui/TfrmMain.h"
#include "data/TdmTaxreturn.h"
#include "report/ui/TPrintPreviewDialog.h"
#include "report/ui/TfrmPrintKelvora.h"
#include "support/CompleteDeclaration.h"
#include "support/MainWindowSearch.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

// Tests the main window's print command, from a declaration listed in the grid to the print
// preview. Each test writes a declaration built by CompleteDeclaration into a TestEnvironment,
// creates the application windows, searches so the grid lists it, then runs the print command and
// watches TfrmPrintKelvora's previewOpening signal. ScriptedPrompter gathers the messages shown,
// so a test can require none or exactly one. The windows are created at the start of each test and
// destroyed at its end.
class tst_MainWindowPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nothingListedPrintsNothing();
    void listedDeclaration_data();
    void listedDeclaration();
    void missingRowsFileIsRefused_data();
    void missingRowsFileIsRefused();
};

void tst_MainWindowPrint::nothingListedPrintsNothing()
{
    TestEnvironment env;
    ScriptedPrompter prompts;
    createApplicationWindows();
    bool opened = false;
    // opened only turns true if a preview is about to be shown.
    connect(frmPrintKelvora, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *) { opened = true; });
    frmMain->show();
    // No search has run, so nothing is listed to print: no preview, no message and an unprepared
    // print form are expected.
    frmMain->lbPrintClick();
    QVERIFY(!opened);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!frmPrintKelvora->isPrepared());
    destroyApplicationWindows();
}

void tst_MainWindowPrint::listedDeclaration_data()
{
    QTest::addColumn<QString>("traceCode");
    QTest::addColumn<QString>("rowsTraceCodeAfterListing");
    QTest::addColumn<bool>("previewed");
    // traceCode goes into the estate and every owner row; rowsTraceCodeAfterListing is what the
    // rows get after the search; previewed says whether a preview must open.
    QTest::newRow("unsent declaration") << QString() << QString() << true;
    QTest::newRow("sent declaration") << u"1234567890123456"_s << u"1234567890123456"_s << true;
    // The rows file was replaced by that of another sending after the listing: nothing is
    // printed rather than a mix of two declarations.
    QTest::newRow("rows of another sending") << u"1234567890123456"_s << u"6543210987654321"_s << false;
}

namespace {

// Walks the owner rows from first to eof and edits and posts each one, so every row carries the
// same trace code.
void setRowsTraceCode(TdmTaxreturn &dm, const QString &traceCode)
{
    for (dm.qOwnerInfo.first(); !dm.qOwnerInfo.eof(); dm.qOwnerInfo.next()) {
        dm.qOwnerInfo.edit();
        dm.qOwnerInfo.setValue(u"TraceCode", traceCode);
        dm.qOwnerInfo.post();
    }
}

} // namespace

void tst_MainWindowPrint::listedDeclaration()
{
    QFETCH(QString, traceCode);
    QFETCH(QString, rowsTraceCodeAfterListing);
    QFETCH(bool, previewed);
    TestEnvironment env;
    TdmTaxreturn written;
    CD::fill(written, 2);
    written.qEstate.setValue(u"TraceCode", traceCode);
    setRowsTraceCode(written, traceCode);
    const QString main = CD::writeFiles(written, env);
    QVERIFY(!main.isEmpty());

    ScriptedPrompter prompts;
    createApplicationWindows();
    int pages = 0;
    // The page count is read before a zero-delay timer rejects the dialog, which closes it once
    // its event loop runs, so the click can return.
    connect(frmPrintKelvora, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *d) {
        pages = d->pageCount();
        QTimer::singleShot(0, d, &QDialog::reject);
    });
    frmMain->show();
    searchDeclarations(frmMain, CD::nationalCode(), CD::residencePostalCode());
    // Row 1 must be current, the declaration the print command will take.
    QCOMPARE(frmMain->findChild<QTableWidget *>(u"StrGridShow"_s)->currentRow(), 1);
    // Messages from the search are dropped, so the final check sees only what printing produced.
    prompts.messages.clear();
    if (rowsTraceCodeAfterListing != traceCode) {
        setRowsTraceCode(written, rowsTraceCodeAfterListing);
        // Writing again under the same file name must give the same main path, so only the rows
        // file's trace code differs from the listed one.
        QCOMPARE(CD::writeFiles(written, env, QFileInfo(main).fileName()), main);
    }

    QLabel *print = frmMain->findChild<QLabel *>(u"lbPrint"_s);
    QVERIFY(print->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    // pages stays 0 unless a preview opened, so pages > 0 must match previewed.
    QCOMPARE(pages > 0, previewed);
    QCOMPARE(frmPrintKelvora->isPrepared(), previewed);
    QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.texts().join(u" | "_s)));
    destroyApplicationWindows();
}

void tst_MainWindowPrint::missingRowsFileIsRefused_data()
{
    QTest::addColumn<QString>("traceCode");
    QTest::newRow("unsent declaration") << QString();
    QTest::newRow("sent declaration") << u"1234567890123456"_s;
}

// The rows file went missing after the listing: loading alone would take it for an empty one
// and print the declaration without its properties.
void tst_MainWindowPrint::missingRowsFileIsRefused()
{
    QFETCH(QString, traceCode);
    TestEnvironment env;
    TdmTaxreturn written;
    CD::fill(written, 2);
    written.qEstate.setValue(u"TraceCode", traceCode);
    setRowsTraceCode(written, traceCode);
    const QString main = CD::writeFiles(written, env);
    QVERIFY(!main.isEmpty());

    ScriptedPrompter prompts;
    createApplicationWindows();
    bool opened = false;
    connect(frmPrintKelvora, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *d) {
        opened = true;
        QTimer::singleShot(0, d, &QDialog::reject);
    });
    frmMain->show();
    searchDeclarations(frmMain, CD::nationalCode(), CD::residencePostalCode());
    QCOMPARE(frmMain->findChild<QTableWidget *>(u"StrGridShow"_s)->currentRow(), 1);
    prompts.messages.clear();
    const QFileInfo declaration(main);
    // The rows file path is derived from the declaration's folder and file name.
    const QString rows = DeclarationFiles::ownerFilePath(declaration.absolutePath(), declaration.fileName());
    QVERIFY(QFile::remove(rows));

    QTest::mouseClick(frmMain->findChild<QLabel *>(u"lbPrint"_s), Qt::LeftButton);
    QVERIFY(!opened);
    QVERIFY(!frmPrintKelvora->isPrepared());
    // Exactly one message is expected, and it must name the missing rows file.
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.lastText().contains(QFileInfo(rows).fileName()), qPrintable(prompts.lastText()));
    QVERIFY(QFile::exists(main)); // nothing else was touched
    destroyApplicationWindows();
}

QTEST_MAIN(tst_MainWindowPrint)
#include "tst_MainWindowPrint.moc"
