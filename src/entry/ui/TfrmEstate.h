#pragma once

#include "common/Expected.h"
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
class DeclarationCheckPanel;
class DeclarationKindChoice;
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
class PropertyRowsPage;
class RowGrids;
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
class Table3Page;
} // namespace Ui

// The entry form: one declaration, page by page in the order of the paper form. The main
// window makes an EntrySession on the declaration's files, opens qEstate and qOwnerInfo, shows
// the form modally on it and reads the session's hand-back texts after it has closed.
//
// Pages with a class of their own hold their controls, load, save and rules: TaxpayerPage
// (page "1"), SectionAPage (its questions), SectionBPage (hidden), Table1Page (exemptions),
// PropertyRowsPage (table 2, the property rows, with their place and postal-code panel),
// Table3Page (table 3, with RowRentRules for the shown row's control state), HelpPaymentsPage
// (table 4), PreparerPage (who prepared the declaration); AmountEdits serves the amounts of
// every page. A page's rule that changes another page reaches it through a signal the form
// wires. The form's own behaviour is split by concern over several files: TfrmEstate.cpp
// (building and wiring), TfrmEstateOpen.cpp (opening, declaration kind, page entry),
// TfrmEstateInput.cpp (key and exit rules), TfrmEstateSave.cpp (saving and closing),
// TfrmEstateFiles.cpp (the declaration's set and lock), TfrmEstateCalc.cpp (what table 3's
// chain changed in other pages).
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
    void Page3Show();
    void Page7Show();
    void Page8Show();
    // Sets the labels of question 3 and of table 1 rows 3 and 4.
    void SetLblRelateExemption();
    // Section A: its questions and their answers.
    SectionAPage &sectionAPage() const { return *m_sectionA; }
    // Shows the tab page and runs its entry action.
    void showPage(QWidget *page);

    // ---- Saving and closing -------------------------------------------------------------
    void ProcSave();
    bool FormCloseQuery();

    // Table 3, the shown row's amounts.
    Table3Page &table3Page() const { return *m_table3; }
    // The check navigator: the completeness check's lines, leading to their fields.
    DeclarationCheckPanel &checkPanel() const { return *m_check; }

protected:
    void done(int result) override;

private:
    void setUpUi();
    void setUpTable3();
    void setUpBindings();
    void setUpInputRules();
    void setUpConnections();
    void setUpExplanations();
    void showExplanations();
    void connectAmounts();
    void connectPropertyRows();
    QList<QLineEdit *> boundAmountEdits() const;
    void applyEstateChanges();
    void loadHeaderChoices();
    void fillReferenceLists();
    void lockSentDeclaration(bool sent);
    void onPageChanged(int index);

    QString closeFieldName(EntryInputRules::CloseField field) const;

    TdmTaxreturn &m_dm;
    const TClientEncryptDecrypt &m_client;
    std::unique_ptr<Ui::TfrmEstate> ui;
    HelpPaymentsPage *m_help = nullptr; // owned by its tab
    PreparerPage *m_preparer = nullptr; // owned by its tab
    PropertyRowsPage *m_rows = nullptr; // owned by its tab
    SectionAPage *m_sectionA = nullptr; // owned by its tab
    SectionBPage *m_sectionB = nullptr; // owned by its tab
    Table1Page *m_table1 = nullptr; // owned by its tab
    TaxpayerPage *m_taxpayer = nullptr; // owned by its tab
    Table3Page *m_table3 = nullptr; // owned by its tab
    AmountEdits *m_amounts = nullptr;
    DeclarationKindChoice *m_kind = nullptr;
    Table3Chain *m_chain;
    TDataBinder *m_binder = nullptr;
    TEntryInputFilter *m_input = nullptr;
    RowGrids *m_grids = nullptr;

    QWidget *m_currentPage = nullptr;
    bool m_opening = false; // FormCreate has begun
    bool m_opened = false; // FormCreate has ended
    bool m_closing = false; // FormCloseQuery allowed the close
    bool m_reopenRequested = false;
    bool m_destroying = false; // the destructor runs: event filters leave the pages alone
    FieldExits *m_exits = nullptr;
    DeclarationCheckPanel *m_check = nullptr;
};
