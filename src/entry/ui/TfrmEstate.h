#pragma once

#include "common/Expected.h"
#include "entry/ControlStateRules.h"
#include "entry/EntryInputRules.h"
#include "entry/EntrySession.h"
#include "entry/Table3Chain.h"
#include "entry/WorkingFile.h"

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
class DeclarationCheckPanel;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class TClientDataSet;
class TClientEncryptDecrypt;
class DeclarationLock;
class DeclarationSet;
class FieldExits;
class HelpPaymentsPage;
class PreparerPage;
class PropertyRowsPage;
class SectionAPage;
class SectionBPage;
class Table1Page;
class TaxpayerPage;
class TDataBinder;
class TDataSetGridModel;
class TDateEdit;
class TdmTaxreturn;
class TEntryInputFilter;

namespace Ui {
class TfrmEstate;
class EstatePage6;
} // namespace Ui

// Background colours of the form's edits.
inline const QColor InactiveColor {QRgb(InactiveColorRgb)};
inline const QColor ErrorColor {QRgb(ErrorColorRgb)};
inline const QColor LockedIdentityColor {QRgb(LockedIdentityColorRgb)};

// The entry form: one declaration, page by page in the order of the paper form. The main
// window makes an EntrySession on the declaration's files, opens qEstate and qOwnerInfo, shows
// the form modally on it and reads the session's hand-back texts after it has closed.
//
// Pages with a class of their own hold their controls, load, save and rules: TaxpayerPage
// (page "1"), SectionAPage (its questions), SectionBPage (hidden), Table1Page (exemptions),
// PropertyRowsPage (table 2, the property rows, with their place and postal-code panel),
// HelpPaymentsPage (table 4), PreparerPage (who prepared the declaration). A page's rule that
// changes another page reaches it through a signal the form wires. The form's own behaviour is
// split by concern over several files: TfrmEstate.cpp (building and wiring),
// TfrmEstateOpen.cpp (opening, declaration kind, page entry), TfrmEstateControls.cpp (control
// state), TfrmEstateInput.cpp (key and exit rules), TfrmEstateSave.cpp (saving and closing),
// TfrmEstateRows.cpp (table 3's choices of the row), TfrmEstateCalc.cpp (amount chain),
// TfrmEstateHelp.cpp (help boxes, jump arrows, tab hints).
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
    // Table 2, the property rows.
    PropertyRowsPage &propertyRows() const { return *m_rows; }

    // ---- Form state (reset when the form is created) ------------------------------------
    // The shown row's choices, kept by the session.
    qint16 &RowRentType;
    qint16 &RowContractType;
    qint16 &RowUseType;
    qint16 &RowArea;
    qint16 &RowCityCode;
    qint16 &RowRelicAnswer;
    // The declaration's rent kind, kept by the session.
    qint16 &DeclarationRentType;
    bool &AmountTyped;
    bool &RelicExemptionError;

    // True when the declaration carries a trace code: it was sent and is read-only.
    bool isSent() const;

    // ---- Opening, declaration kind, pages -----------------------------------------------
    void FormCreate();
    void cmb_EzhTypeChange();
    void Page3Show();
    void Page6Show();
    void Page7Show();
    void Page8Show();
    // Sets the labels of question 3 and of table 1 rows 3 and 4.
    void SetLblRelateExemption();
    // Section A: its questions and their answers.
    SectionAPage &sectionAPage() const { return *m_sectionA; }
    // Shows the tab page and runs its entry action.
    void showPage(QWidget *page);

    // ---- Control state ------------------------------------------------------------------
    void procGhardadEjareTypeControl();
    void procGhardadEjareTypeControlWithoutEmptyText();
    void SetEnableStatusEjareText();
    void ActCalculate();
    void NotActCalculate();
    void setEjareCombo_IRentType(int declarationRentType);
    void procShareTypeControl();
    // Colours an edit's background.
    static void setEditColor(QWidget *edit, const QColor &color);
    static QColor editColor(const QWidget *edit);

    // ---- Saving and closing -------------------------------------------------------------
    void ProcSave();
    void ProcLoadTemp();
    void procSaveTempFile();
    bool FormCloseQuery();

    // ---- Property rows (tables 2 and 3) -------------------------------------------------
    // The shown row saved by the property-rows page (table 2 holds the row's save).
    void ProcSaveOwnerInfo();
    void saveOwnerRowInMemory();
    void DiablePostDouble();
    void grdOwnerIdn2CellClick();
    void MoafiatM53Calculate();
    void refreshRowFromDataSet();
    // Row choices of table 3 (the user's choice in the combo runs them).
    void cmb_NoeEjare1Change();
    void cmb_GetRenetTypeChange();
    void cmb_QRelicChange();

    // ---- Duplicate rows (OwnerRows.cpp), page 1's postal code (PostalCodePanel.cpp) ------
    void ProcEmptyDoublecodePosti();

    // ---- Amount chain of table 3 --------------------------------------------------------
    void edt_IRentPriceSum1Change();
    void SumRemainingByRentType();
    // Copies the current row's amounts into the unbound edits of table 3.
    void loadTable3Amounts();

    // ---- Exemptions and reliefs (TfrmEstateCalc.cpp, TfrmEstateShares.cpp) --------------
    // The row's two rate-discount questions (previous year's income increased; previous
    // year's tax settled): unless both are yes, w1 and w2 are emptied and closed.
    void Controlcmb_q7();
    void Controlcmb_q8();
    // w1 and w2 open (white) only while both questions are yes.
    void showRowQuestionState();
    // Leaving one of the row's shares of table 1 (s1..s7).
    void edt_ExemptShareExit(QLineEdit *share);

    // The edit of a table-3 line.
    QLineEdit *table3Edit(RowEdit line) const;

    // The check navigator: the completeness check's lines, leading to their fields.
    DeclarationCheckPanel &checkPanel() const { return *m_check; }

    // ---- Explanations of the computed lines (TfrmEstateExplain.cpp) ----------------------
    // Shows how a line of table 3 was reached beside its edit (F1 on the edit does the same)
    // and returns the text; empty for a typed line.
    QString showExplanation(Table3Line line);

protected:
    void done(int result) override;

private:
    void setUpUi();
    void setUpBindings();
    void setUpInputRules();
    void setUpConnections();
    void setUpGrids();
    void setUpExplanations();
    void showExplanations();
    void connectTable3();
    void connectPropertyRows();
    void connectRowChoices();
    QList<QLineEdit *> boundAmountEdits() const;
    QList<QLineEdit *> table3AmountEdits() const;
    QList<QLineEdit *> amountEdits() const;
    QList<QLineEdit *> percentEdits() const;
    // Table 3 and the amounts of the declaration record (TfrmEstateCalc.cpp).
    QLineEdit *lineEdit(Table3Line line) const;
    void onTable3Edited(Table3Line line);
    // The chain, told what the screen shows of the row (its rent type, its choices).
    Table3Chain &chainOnShownRow();
    Table3Chain::ShownRow shownRowValues() const;
    void applyChainUpdate(const Table3Chain::Update &update, QLineEdit *edited = nullptr);
    void applyRowRulesAgain();
    void applyEstateChanges();
    void rowQuestionsChanged(bool lastYearChanged);
    QList<QLineEdit *> shareEdits() const;
    QList<QLineEdit *> shareTotalEdits() const;
    void connectRowQuestions();

    void applyRowDecision(const RowControlDecision &decision);
    void forgetRenetChoice();
    void setCaptionsByRentType(CaptionMode mode);
    void loadHeaderChoices();
    void fillReferenceLists();
    void onLoadFailure(const QString &reason);
    // The declaration's files as one set under its lock (TfrmEstateFiles.cpp).
    Expected<> openDeclarationSet(TClientDataSet *estate, TClientDataSet *owner);
    Expected<> offerLastReadable(const QString &reason);
    bool takeDeclarationLock();
    Expected<> saveSet(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working);
    void refuseChangedFiles();
    WorkingFile::Store workingStore();
    // The row's choices of table 3: shown from the row, and added to what the row stores.
    void loadTable3Choices();
    void appendTable3Choices(QList<std::pair<QString, QVariant>> &values) const;
    // Page 1's postal code (PostalCodePanel.cpp); the amounts of a duplicate row (OwnerRows.cpp).
    void lockDuplicateAmounts();
    void unlockRowAmounts();
    // Keyboard moves in a grid select the row, as a click does.
    void followGridCurrentRow(QTableView *grid, int row);
    void selectCurrentRowInGrids();
    void lockSentDeclaration(bool sent);
    void onPageChanged(int index);
    void onExit(QWidget *widget);
    void focusLater(QWidget *widget);
    // Leaving each of `fields` runs the form's exit checks.
    void watchExits(std::initializer_list<QWidget *> fields);
    void showEntryMessage(const EntryMessage &message);
    void onSaveResult(const Expected<> &saved);

    // Input exits (TfrmEstateInput.cpp).
    void agentNationalCodeExit();
    void financeManagerNationalCodeExit();
    void periodMonthsExit();
    void checkValidDate(TDateEdit *edit);
    void DBEditUnSPSender(QLineEdit *edit);
    void DBEditUnSPSenderRenet(QLineEdit *edit);
    void SeparatorNumber(QLineEdit *edit);
    void EdtSeparatorNumber(QLineEdit *edit);
    void CheckNumberPointEnter(QLineEdit *edit);

    QString closeFieldName(EntryInputRules::CloseField field) const;

    TdmTaxreturn &m_dm;
    const TClientEncryptDecrypt &m_client;
    std::unique_ptr<Ui::TfrmEstate> ui;
    std::unique_ptr<Ui::EstatePage6> p6;
    HelpPaymentsPage *m_help = nullptr; // owned by its tab
    PreparerPage *m_preparer = nullptr; // owned by its tab
    PropertyRowsPage *m_rows = nullptr; // owned by its tab
    SectionAPage *m_sectionA = nullptr; // owned by its tab
    SectionBPage *m_sectionB = nullptr; // owned by its tab
    Table1Page *m_table1 = nullptr; // owned by its tab
    TaxpayerPage *m_taxpayer = nullptr; // owned by its tab
    Table3Chain *m_chain;
    TDataBinder *m_binder = nullptr;
    TEntryInputFilter *m_input = nullptr;
    TDataSetGridModel *m_gridModel = nullptr;
    TDataSetGridModel *m_gridModel2 = nullptr;

    QWidget *m_currentPage = nullptr;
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
    bool m_showingComputed = false; // the edits are being set to what the computations wrote
    bool m_inRowControl = false; // the row's rent-type rules are being applied
    bool m_rowRulesPending = false; // line l was emptied while they were
    std::array<QLineEdit *, Table3LineCount> m_table3Edits {};
    DeclarationCheckPanel *m_check = nullptr;
};
