// Sending the selected declaration to the administration.
#include "app/ui/TfrmMain.h"

void TfrmMain::lbTranferUnSignClick() { }

void TfrmMain::lbTranferSignClick() { }

void TfrmMain::Btn_TransferOkClick() { }
