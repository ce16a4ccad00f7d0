// Replacement and corrective declarations derived from a sent one.
#include "app/ui/TfrmMain.h"

void TfrmMain::lb_repairClick()
{
}

void TfrmMain::lb_EslahiClick()
{
}
