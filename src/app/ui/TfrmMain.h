#pragma once

#include "app/DeclarationFiles.h"
#include "app/DeclarationListing.h"
#include "app/PermitHolderLogin.h"
#include "entry/EntryHandBack.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class TCommandLabel;
class THelpBox;
class TCheckNavigator;
struct CheckLocation;
struct CompletenessResult;
struct FlowMessage;

// The main window: one taxpayer's declarations in a grid, and the program's commands as
// labels below it. The middle area holds the grid and five panels, one of them in front.
// Its behaviour is split by concern: layout (TfrmMainLayout.cpp, TfrmMainPanels.cpp), help
// boxes (TfrmMainHelp.cpp), listing, selection and editing (TfrmMainListing.cpp), the search
// panel (TfrmMainSearch.cpp), and the flows of new declarations, derivations, printing and
// sending in their own files.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Who asks for a listing decides whether the working rows are loaded, what is said when
    // nothing is found and which commands a shown list enables.
    enum class ListCaller { Search, NewDeclaration, Derivation };

    // Window state.
    QString ExeDir;
    short MainMode = 0; // 1 new, 2 search, 3 editing, 10 derivation
    short SkipCount = 0;
    short SelectedGridRow = 0;
    bool SendInProgress = false;
    bool CloseAllowed = true;
    short ResendWaitSeconds = 0;
    QString PayloadKey; // the window's copy of the key that wraps a sent payload

    // The lists behind the grid: every declaration scanned, and those shown (entry k is grid row k+1).
    const QStringList &listBox1() const { return ListBox1; }
    const QStringList &listFileName() const { return list_FileName; }
    const QStringList &listBoxOk() const { return ListBox_Ok; }
    const QStringList &listFileNameOk() const { return list_FileNameOk; }

    // The declaration the last command worked on: listed and chosen, created, derived or
    // loaded to be sent.
    const DeclarationPaths &currentDeclaration() const { return m_current; }
    // The postal code whose declarations the grid lists.
    const QString &searchPostalCode() const { return m_searchPostalCode; }
    // The permit holder who logged in through the login panel; the sends carry their
    // credentials until the start window is left.
    PermitHolderLogin &permitHolderLogin() { return m_permitHolder; }

    // Procedures.
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void Timer1Timer();
    // The service asked to wait before sending again: the commands that reach it stay off and
    // lbTimer counts down until Timer1Timer gives them back.
    void startResendCountdown(short seconds);
    void RecurseFolders(const QString &folder);
    void ListDeclarations(const QString &folder, ListCaller caller);
    void WriteBackEditedTexts(const EntryHandBack &handBack);
    // Loads the declaration's set into qEstate and qOwnerInfo; when it cannot be read, offers
    // its last readable version from the history. False (after telling the user) otherwise.
    bool openDeclarationSet(const QString &headerPath);

    // Commands and events.
    void lbNewAssertionClick();
    void lbEntryClick();
    void lbSearchClick();
    void lbPrintClick();
    void lbTranferUnSignClick();
    void lbTranferSignClick();
    void lb_repairClick();
    void lb_EslahiClick();
    void lbGetInfoClick();
    void lbHelpClick();
    // The completeness check of the chosen declaration, listed in the missing-items panel.
    void lbCheckClick();
    // Opens the entry form at a line's page, row and field, then lists what is still missing.
    void openCheckLine(const CheckLocation &where);
    void StrGridShowClick();
    void cmb_TaxpeyarNationalityChange();
    void Edt_NationalCodeExit();
    void Edt_codePosti1Exit();
    void Edt_codePosti2Exit();
    void btn_infoTaxreturnClick();
    void Btn_CancelClick();
    void btn_RegOkClick();
    void btn_CancelRegClick();
    void btn_LoginOkClick();
    void btn_LoginCancelClick();
    // The new-declaration and permit-holder panels (TfrmMainNewDeclaration.cpp).
    void cmb_TabeiatChange();
    void Cmb_TaxReturnTypeChange();
    void Edt_usernameExit();
    void edt_post1Exit();
    void edt_Post2Exit();
    void edt_UserLoginPassEnter();
    void Btn_TransferOkClick();
    void BitBtn2Click();
    void BitBtn3Click();
    void maClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Layout.
    void buildHeader();
    void buildMiddleArea();
    void buildGrid();
    void buildCommands();
    void buildBottom();
    void buildSearchPanel();
    void buildNewDeclarationPanel();
    void buildUserLoginPanel();
    void buildControlFieldsPanel();
    void buildSendOkPanel();
    void buildHelpBoxes();
    QFrame *makePanel(const QString &name);

    // Behaviour helpers.
    void setRowCommandsEnabled(bool enabled); // lbEntry, both sends, lbPrint
    void hidePanelHelpBoxes();
    void selectGridRowSilently(int row);
    void clearGrid(int rowCount);
    void fitGridColumns();
    void setGridText(int row, int column, const QString &text);
    QString gridText(int row, int column) const;
    int gridRowCount() const;
    int selectedGridRow() const;
    bool postalKeyPress(QLineEdit *half, QKeyEvent *e);
    bool checkSearchCode(QString &code);
    // Puts a taxpayer's code and postal code into the search panel, as if searched for.
    void fillSearchPanel(int nationality, const QString &code, const QString &postalCode);
    QString SignedRowNotice(const QString &declarationPath) const;
    // New declarations, permit-holder login and derivations (TfrmMainNewDeclaration.cpp,
    // TfrmMainDerivation.cpp).
    void connectNewDeclarationPanel();
    bool newDeclarationPanelEvent(QObject *watched, QEvent *e);
    void showFlowMessage(const FlowMessage &message);
    void deriveDeclaration(int printType);

    // Sending (TfrmMainTransfer.cpp): loads the selected row's declaration; false when the
    // command ends there. Shows the completeness check's lines.
    bool loadDeclarationForSending();
    void showMissingItems(const CompletenessResult &check);
    // The check navigator (TfrmMainCheck.cpp).
    void connectCheckNavigator();
    // Opens the chosen declaration in the entry form, at a line of the check when given.
    void editSelectedDeclaration(const CheckLocation *where);

    // Lists behind the grid.
    QStringList ListBox1;
    QStringList list_FileName;
    QStringList ListBox_Ok;
    QStringList list_FileNameOk;

    // Header, middle area, commands and bottom.
    QLabel *imgHeader = nullptr;
    QLabel *lbTitle = nullptr;
    QLabel *lbVersion = nullptr;
    QWidget *pnlMiddle = nullptr;
    QTableWidget *StrGridShow = nullptr;
    QFrame *grpCommands = nullptr;
    TCommandLabel *lbNewAssertion = nullptr;
    TCommandLabel *lbEntry = nullptr;
    TCommandLabel *lbSearch = nullptr;
    TCommandLabel *lbPrint = nullptr;
    TCommandLabel *lbTranferUnSign = nullptr;
    TCommandLabel *lbTranferSign = nullptr;
    TCommandLabel *lb_repair = nullptr;
    TCommandLabel *lb_Eslahi = nullptr;
    TCommandLabel *lbGetInfo = nullptr;
    TCommandLabel *lbHelp = nullptr;
    TCommandLabel *lbCheck = nullptr;
    QLabel *img_Asli = nullptr;
    QLabel *img_eslahi = nullptr;
    QFrame *pnlBottom = nullptr;
    QLabel *lb_inform = nullptr;
    QLabel *lbTimer = nullptr;
    QLabel *ma = nullptr;
    QLabel *lb_Mac = nullptr;
    QTimer *Timer1 = nullptr;

    // Search panel.
    QFrame *Grp_Search = nullptr;
    QLabel *LbInfo = nullptr;
    QComboBox *cmb_TaxpeyarNationality = nullptr;
    QLabel *lbl_TaxPayerNationality = nullptr;
    QLineEdit *Edt_NationalCode = nullptr;
    QLabel *lb_Postal = nullptr;
    QLineEdit *Edt_codePosti1 = nullptr;
    QLineEdit *Edt_codePosti2 = nullptr;
    QPushButton *btn_infoTaxreturn = nullptr;
    QPushButton *Btn_Cancel = nullptr;

    // New-declaration panel.
    QFrame *Grp_NewTaxreturn = nullptr;
    QComboBox *cmb_Tabeiat = nullptr;
    QComboBox *Cmb_TaxReturnType = nullptr;
    QToolButton *BTN_Repair = nullptr;
    QLabel *lbl_TabeiatType = nullptr;
    QLineEdit *Edt_username = nullptr;
    QToolButton *btn_help = nullptr;
    QToolButton *btn_helpRegister = nullptr;
    QLabel *lbl_Psw = nullptr;
    QLineEdit *edt_PswIns = nullptr;
    QLineEdit *edt_post1 = nullptr;
    QLineEdit *edt_Post2 = nullptr;
    QLabel *lb_TraceCode = nullptr;
    QLineEdit *edt_MainTrace = nullptr;
    QPushButton *btn_RegOk = nullptr;
    QPushButton *btn_CancelReg = nullptr;

    // Permit-holder login panel.
    QFrame *grp_UserLogin = nullptr;
    QLineEdit *edt_UserLogin = nullptr;
    QLineEdit *edt_UserLoginPass = nullptr;
    QPushButton *btn_LoginOk = nullptr;
    QPushButton *btn_LoginCancel = nullptr;

    // Missing-fields and send-confirmation panels.
    QGroupBox *Pn_ControlFields = nullptr;
    QPlainTextEdit *Mo_NullField = nullptr; // the plain text of the list, kept for copying
    TCheckNavigator *m_checkNavigator = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QFrame *grp_SendOk = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Btn_TransferOk = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // Help boxes.
    THelpBox *grp_hlpCodeAtba = nullptr;
    THelpBox *grp_HlpRegister = nullptr;
    THelpBox *Grp_HelpRepair = nullptr;
    THelpBox *Grp_helpAsli = nullptr;
    THelpBox *Grp_helpEslahi = nullptr;

    bool m_selectingSilently = false;

private:
    DeclarationPaths m_current;
    QString m_searchPostalCode;
    PermitHolderLogin m_permitHolder;
};
