/*
 * Creates the five application-wide windows into the header's global pointers and destroys them
 * again, setting every pointer back to nullptr so later code finds no window.
 */
#include "app/ui/AppWindows.h"

#include "app/ui/TFrm_Help_Haghighi.h"
#include "app/ui/TfrmLogin.h"
#include "app/ui/TfrmMain.h"
#include "report/ui/TfrmPrintKelvora.h"
#include "transfer/ui/TFrm_DigitalSign.h"

void createApplicationWindows()
{
    frmLogin = new TfrmLogin();
    frmMain = new TfrmMain();
    Frm_Help_Haghighi = new TFrm_Help_Haghighi();
    frmPrintKelvora = new TfrmPrintKelvora();
    Frm_DigitalSign = new TFrm_DigitalSign();
}

void destroyApplicationWindows()
{
    // Deleted in the reverse of the creation order.
    delete Frm_DigitalSign;
    delete frmPrintKelvora;
    delete Frm_Help_Haghighi;
    delete frmMain;
    delete frmLogin;
    Frm_DigitalSign = nullptr;
    frmPrintKelvora = nullptr;
    Frm_Help_Haghighi = nullptr;
    frmMain = nullptr;
    frmLogin = nullptr;
}
