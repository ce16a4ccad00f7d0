// Printing the selected declaration: the report host loads it, checks that its two files
// agree and shows the preview.
#include "app/ui/AppWindows.h"
#include "app/ui/TfrmMain.h"
#include "data/TdmTaxreturn.h"
#include "report/ui/TfrmPrintKelvora.h"

void TfrmMain::lbPrintClick()
{
    if (!frmPrintKelvora)
        return;
    const PrintSelection::GridSelection grid{gridRowCount(), selectedGridRow(), ListBox_Ok, list_FileNameOk};
    frmPrintKelvora->showDeclaration(TdmTaxreturn::instance(), grid, this);
}
