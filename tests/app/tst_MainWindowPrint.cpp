#include "app/ui/AppWindows.h"
#include "app/ui/TfrmMain.h"
#include "report/ui/TPrintPreviewDialog.h"
#include "report/ui/TfrmPrintKelvora.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QtTest>

class tst_MainWindowPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nothingListedPrintsNothing();
};

void tst_MainWindowPrint::nothingListedPrintsNothing()
{
    TestEnvironment env;
    ScriptedPrompter prompts;
    createApplicationWindows();
    bool opened = false;
    connect(frmPrintKelvora, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *) { opened = true; });
    frmMain->show();
    frmMain->lbPrintClick();
    QVERIFY(!opened);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!frmPrintKelvora->isPrepared());
    destroyApplicationWindows();
}

QTEST_MAIN(tst_MainWindowPrint)
#include "tst_MainWindowPrint.moc"
