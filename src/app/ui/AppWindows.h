#pragma once

// The application-wide window instances, created once at start-up in this order
// (after the service client and the data module): frmLogin, frmMain (hidden),
// Frm_Help_Haghighi, frmPrintKelvora, Frm_DigitalSign.
class TfrmLogin;
class TfrmMain;
class TFrm_Help_Haghighi;
class TfrmPrintKelvora;
class TFrm_DigitalSign;

inline TfrmLogin *frmLogin = nullptr;
inline TfrmMain *frmMain = nullptr;
inline TFrm_Help_Haghighi *Frm_Help_Haghighi = nullptr;
inline TfrmPrintKelvora *frmPrintKelvora = nullptr;
inline TFrm_DigitalSign *Frm_DigitalSign = nullptr;

// Creates the windows in the documented order; returns false if one could not be made.
void createApplicationWindows();
void destroyApplicationWindows();
