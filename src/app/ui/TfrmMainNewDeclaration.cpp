// New declarations and the permit holder's login.
#include "app/ui/TfrmMain.h"

#include <QFrame>

void TfrmMain::lbNewAssertionClick()
{
    Grp_Search->hide();
    Grp_NewTaxreturn->show();
}

void TfrmMain::btn_RegOkClick()
{
}

void TfrmMain::btn_CancelRegClick()
{
    Grp_NewTaxreturn->hide();
}

void TfrmMain::lbGetInfoClick()
{
    grp_UserLogin->show();
}

void TfrmMain::btn_LoginOkClick()
{
}

void TfrmMain::btn_LoginCancelClick()
{
    grp_UserLogin->hide();
}
