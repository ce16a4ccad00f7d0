// Printing the selected declaration.
#include "app/ui/TfrmMain.h"

void TfrmMain::lbPrintClick() { }
