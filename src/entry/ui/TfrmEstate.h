#pragma once

#include "entry/ControlStateRules.h"
#include "entry/EntryInputRules.h"
#include "entry/EntrySession.h"
#include "entry/Table3Chain.h"
#include "entry/WorkingFile.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/RowRentRules.h"
#include "entry/ui/Table3Page.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTimer;
class TCheckNavigator;
class CarriedOverConfirm;
struct CheckLocation;
struct CompletenessResult;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class TClientDataSet;
class TClientEncryptDecrypt;
class DeclarationLock;
class AmountEdits;
class DeclarationSet;
class FieldExits;
class HelpPaymentsPage;
class PreparerPage;
class TDataBinder;
class TDataSetGridModel;
class TDateEdit;
class TdmTaxreturn;
class TEntryInputFilter;

namespace Ui {
class TfrmEstate;
class EstatePage1;
class EstatePage2;
class EstatePage3;
class EstatePage4;
class EstatePage5;
class Table3Page;
} // namespace Ui

// The entry form: one declaration, page by page in the order of the paper form. The main
// window makes an EntrySession on the declaration's files, opens qEstate and qOwnerInfo, shows
// the form modally on it and reads the session's hand-back texts after it has closed.
//
// Pages with a class of their own hold their controls, load, save and rules: PreparerPage
// (who prepared the declaration), HelpPaymentsPage (table 4), Table3Page (table 3, with
// RowRentRules for the shown row's control state); AmountEdits serves the amounts of every
// page. The form's own behaviour is split by concern over several files: TfrmEstate.cpp
// (building and wiring), TfrmEstateOpen.cpp (opening, declaration kind, page entry),
// TfrmEstateInput.cpp (key and exit rules), TfrmEstateSave.cpp (saving and closing),
// TfrmEstateRows.cpp (property rows and their place), TfrmEstateCalc.cpp (section A, tables 1
// and 4), TfrmEstateHelp.cpp (help boxes, jump arrows, tab hints).
class TfrmEstate : public QDialog
{
    Q_OBJECT
    // The open declaration; first, as the references below use it.
    EntrySession &m_session;

public:
    explicit TfrmEstate(EntrySession &session, QWidget *parent = nullptr);
    ~TfrmEstate() override;

    // The files changed under the form and the user asked to open them again: the caller
    // opens a new form on the declaration.
    bool reopenRequested() const { return m_reopenRequested; }

    // ---- Form state (reset when the form is created) ------------------------------------
    // The shown row's choices, kept by the session.
    qint16 &RowRentType;
    qint16 &RowContractType;
    qint16 &RowUseType;
    qint16 &RowArea;
    qint16 &RowCityCode;
    qint16 &RowRelicAnswer;
    qint16 DeclarationRentType = 0;
    bool CorrectionMode = false;
    bool &AmountTyped;
    bool &RelicExemptionError;
    // Section A answers while the form is open: 0 no, 1 yes, 2 not answered.
    int OnlyIncomeAnswer = 2;
    int MinorChildAnswer = 2;
    int OtherIncomeAnswer = 2;
    int HelpPaymentsAnswer = 2;

    // True when the declaration carries a trace code: it was sent and is read-only.
    bool isSent() const;

    // ---- Opening, declaration kind, pages -----------------------------------------------
    void FormCreate();
    void cmb_EzhTypeChange();
    void Page1Show();
    void Page2Show();
    void Page3Show();
    void Page4Show();
    void Page5Show();
    void Page6Show() { m_table3->Page6Show(); }
    void Page7Show();
    void Page8Show();
    void Page1Exit();
    // Sets the labels of question 3 and of table 1 rows 3 and 4.
    void SetLblRelateExemption();
    // Shows the tab page and runs its entry action.
    void showPage(QWidget *page);

    // ---- Control state of the shown row (RowRentRules) -----------------------------------
    void procGhardadEjareTypeControl() { m_rowRules->procGhardadEjareTypeControl(); }
    void procGhardadEjareTypeControlWithoutEmptyText() { m_rowRules->procGhardadEjareTypeControlWithoutEmptyText(); }
    void SetEnableStatusEjareText() { m_rowRules->SetEnableStatusEjareText(); }
    void ActCalculate() { m_rowRules->ActCalculate(); }
    void NotActCalculate() { m_rowRules->NotActCalculate(); }
    void setEjareCombo_IRentType(int declarationRentType) { m_rowRules->setEjareCombo_IRentType(declarationRentType); }
    bool Control_NoeKarbari_MoredEstefade() { return m_rowRules->Control_NoeKarbari_MoredEstefade(); }
    void procShareTypeControl() { m_rowRules->procShareTypeControl(); }
    // Colours an edit's background (EditColors.h).
    static void setEditColor(QWidget *edit, const QColor &color) { ::setEditColor(edit, color); }
    static QColor editColor(const QWidget *edit) { return ::editColor(edit); }

    // ---- Saving and closing -------------------------------------------------------------
    void ProcSave();
    void ProcLoadTemp();
    void procSaveTempFile();
    bool FormCloseQuery();

    // ---- Property rows (tables 2 and 3) -------------------------------------------------
    void ProcLoadOwnerInfo();
    void ProcSaveOwnerInfo();
    // The row's choices into its fields and the working copy, without writing the files.
    void saveOwnerRowInMemory();
    void DiablePostDouble();
    void grdOwnerIdnCellClick();
    void grdOwnerIdn2CellClick() { m_table3->grdOwnerIdn2CellClick(); }
    void BitBtn9Click();
    void btn_DeleteClick();
    void btn_ImportRowsClick();
    void MoafiatM53Calculate() { m_table3->MoafiatM53Calculate(); }
    void refreshRowFromDataSet();
    // Row choices (the user's choice in the combo runs them).
    void cm_GharadadType1Change();
    void cmb_NoeEjare1Change();
    void cmb_OwnerStateUserType1Change();
    void cmb_OwnerStateUseType1Change();
    void cmb_GetRenetTypeChange() { m_table3->cmb_GetRenetTypeChange(); }
    void cmb_QRelicChange() { m_table3->cmb_QRelicChange(); }
    void cmb_ShakhsType1Change();
    void cm_ShareType1Change();

    // ---- New rows, duplicates, places and postal codes (OwnerRows.cpp, PlaceCascade.cpp,
    // PostalCodePanel.cpp) ----------------------------------------------------------------
    QString SelectedCityCode;
    QString SelectedCountyCode;
    void procEmpty();
    void ProcEmptyDoublecodePosti();
    void cmb_OwnerOstanChange();
    void cmb_OwnerCityChange();
    void cmb_OwnerCity2Change();
    void btn_CorrectionPostClick();
    void btn_ConfirmPostalCodeClick();
    void Btn_CancelClick();
    void edt_PostNumberExit();
    void GrpErrPostNumberClick();
    void Edt_codePosti1Exit();
    void Edt_codePosti2Exit();
    void cmb_OrgirChange();

    // ---- Table 3 (Table3Page) -----------------------------------------------------------
    Table3Page &table3Page() const { return *m_table3; }
    void edt_IRentPriceSum1Change() { m_table3->edt_IRentPriceSum1Change(); }
    void SumRemainingByRentType() { m_table3->SumRemainingByRentType(); }
    // Copies the current row's amounts into the unbound edits of table 3.
    void loadTable3Amounts() { m_table3->loadTable3Amounts(); }
    void Controlcmb_q7() { m_table3->Controlcmb_q7(); }
    void Controlcmb_q8() { m_table3->Controlcmb_q8(); }
    void showRowQuestionState() { m_table3->showRowQuestionState(); }

    // ---- Input rules --------------------------------------------------------------------
    void Edt_FromDateExit();
    void Edt_ToDateExit();

    // The edit of a table-3 line.
    QLineEdit *table3Edit(RowEdit line) const { return m_table3->table3Edit(line); }

    // ---- Check navigator (TfrmEstateCheck.cpp) ------------------------------------------
    // Runs the completeness check on what the form holds and lists its lines in a panel that
    // follows the user's corrections.
    void checkDeclaration();
    // Opens the page and property row of a line of the check, focuses its field and marks it.
    // False when the line's row is gone.
    bool goToCheckLine(const CheckLocation &where);
    // The field the last line led to, while it is marked.
    QWidget *markedField() const;
    const CompletenessResult &checkPanelResult() const;
    bool checkPanelShown() const;

    // ---- Explanations of the computed lines (TfrmEstateExplain.cpp) ----------------------
    // Shows how a line of table 3 was reached beside its edit (F1 on the edit does the same)
    // and returns the text; empty for a typed line.
    QString showExplanation(Table3Line line) { return m_table3->showExplanation(line); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void setUpUi();
    void setUpTable3();
    void setUpBindings();
    void setUpInputRules();
    void setUpConnections();
    void setUpGrids();
    void setUpHelpBoxes();
    void setUpCheckPanel();
    void setUpCarriedOver(); // the confirmation of rows carried over from last year
    void setUpExplanations();
    void showExplanations();
    void refreshCheckPanel();
    QWidget *checkFieldWidget(const CheckLocation &where) const;
    void markCheckField(QWidget *field);
    void connectAmounts();
    void connectRowChoices();
    QString table3EditName(const QString &field) const;
    QList<QLineEdit *> boundAmountEdits() const;
    QList<QLineEdit *> percentEdits() const;
    QLineEdit *lineEdit(Table3Line line) const { return m_table3->lineEdit(line); }
    // The chain, told what the screen shows of the row (its rent type, its choices).
    Table3Chain &chainOnShownRow() { return m_table3->chainOnShownRow(); }
    Table3Chain::ShownRow shownRowValues() const;
    void applyChainUpdate(const Table3Chain::Update &update) { m_table3->applyChainUpdate(update); }
    void applyEstateChanges();
    void connectSectionA();
    void setTable1Rows34(bool open);
    void chYes1Click();
    void chNo1Click();
    void chYes2Click();
    void chNo2Click();
    void chYes3Click();
    void chNo3Click();
    void chYes5Click();
    void chNo5Click();

    void setIdentityEditable(bool editable);
    void loadUnboundHeader();
    void loadHeaderChoices();
    void setRadioPair(QRadioButton *no, QRadioButton *yes, const QVariant &value);
    static void checkRadio(QRadioButton *button, bool checked);
    void rememberSectionAAnswers();
    void fillReferenceLists();
    void loadHeaderPlace();
    void onLoadFailure();
    // The declaration's files as one set under its lock (TfrmEstateFiles.cpp).
    bool openDeclarationSet(TClientDataSet *estate, TClientDataSet *owner);
    bool offerLastReadable();
    bool takeDeclarationLock();
    bool saveSet(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working);
    void refuseChangedFiles();
    WorkingFile::Store workingStore();
    bool storeOwnerRow();
    void loadRowPlace();
    void appendRowPlace(QList<std::pair<QString, QVariant>> &values) const;
    // Rows, places and postal codes (OwnerRows.cpp, PlaceCascade.cpp, PostalCodePanel.cpp).
    void connectOwnerRows();
    void showRowNumbers();
    void showOwnerRow();
    void lockDuplicateAmounts();
    void unlockRowAmounts();
    void showDuplicateArea(bool duplicate);
    void fillCityList();
    void fillCountyList();
    void applyOver3UnitRule();
    bool postalCodeEvent(QObject *watched, QEvent *event);
    // The postal-code panel works on the row it was opened for, whichever row is current when
    // it is confirmed.
    void bindPanelToCurrentRow();
    void returnToPanelRow();
    // Keyboard moves in a grid select the row, as a click does.
    void followGridCurrentRow(QTableView *grid, int row);
    void selectCurrentRowInGrids();
    void lockSentDeclaration(bool sent);
    void onPageChanged(int index);
    void onExit(QWidget *widget);
    void handleKeyRelease(QWidget *widget, int key);
    void handleClick(QObject *watched);
    void focusLater(QWidget *widget);
    // Leaving each of `fields` runs the form's exit checks.
    void watchExits(std::initializer_list<QWidget *> fields);
    void showEntryMessage(const EntryMessage &message);
    void onSaveResult(bool ok);

    // Input exits (TfrmEstateInput.cpp).
    void periodDateExit(bool start);
    void phonePrefixExit(QLineEdit *edit, bool fax);
    void phoneNumberExit(QLineEdit *edit);
    void mobileExit();
    void agentNationalCodeExit();
    void financeManagerNationalCodeExit();
    void ownerNationalCodeExit();
    void contractTimeExit();
    void areaExit();
    void addressExit();
    void checkValidDate(TDateEdit *edit);

    QString closeFieldName(EntryInputRules::CloseField field) const;

    TdmTaxreturn &m_dm;
    const TClientEncryptDecrypt &m_client;
    std::unique_ptr<Ui::TfrmEstate> ui;
    std::unique_ptr<Ui::EstatePage1> p1;
    std::unique_ptr<Ui::EstatePage2> p2;
    std::unique_ptr<Ui::EstatePage3> p3;
    std::unique_ptr<Ui::EstatePage4> p4;
    std::unique_ptr<Ui::EstatePage5> p5;
    // Table 3's controls (owned by m_table3), for the form's code that has not moved into a
    // page of its own yet: the property rows, the help boxes, the grids and the check.
    Ui::Table3Page *p6 = nullptr;
    HelpPaymentsPage *m_help = nullptr; // owned by its tab
    PreparerPage *m_preparer = nullptr; // owned by its tab
    Table3Page *m_table3 = nullptr; // owned by its tab
    AmountEdits *m_amounts = nullptr;
    RowRentRules *m_rowRules = nullptr; // m_table3's
    Table3Chain *m_chain;
    TDataBinder *m_binder = nullptr;
    TEntryInputFilter *m_input = nullptr;
    TDataSetGridModel *m_gridModel = nullptr;
    TDataSetGridModel *m_gridModel2 = nullptr;

    QWidget *m_currentPage = nullptr;
    QVariant m_panelRowIdns; // the row the postal-code panel was opened for
    QLabel *m_panelRow = nullptr;
    bool m_opening = false; // FormCreate has begun
    bool m_opened = false; // FormCreate has ended
    bool m_closing = false; // FormCloseQuery allowed the close
    bool m_saveFailureShown = false; // a failed save was reported; silent until one succeeds
    bool m_lastSaveFailed = false;
    bool m_writeBlocked = false; // the files could not be read or locked: nothing is written over them
    bool m_reopenRequested = false;
    bool m_destroying = false; // the destructor runs: event filters leave the pages alone
    bool m_lockRefused = false; // another program holds the declaration: nothing is written
    std::unique_ptr<DeclarationSet> m_set;
    std::unique_ptr<DeclarationLock> m_lock;
    FieldExits *m_exits = nullptr;
    // The check navigator.
    QPushButton *m_checkButton = nullptr;
    QFrame *m_checkPanel = nullptr;
    TCheckNavigator *m_navigator = nullptr;
    QTimer *m_checkRefresh = nullptr;
    QPointer<QFrame> m_checkMark;
    QPointer<QWidget> m_markedField;
    CarriedOverConfirm *m_carriedOver = nullptr;
};
