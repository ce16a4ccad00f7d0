#pragma once

#include "entry/EntryInputRules.h"
#include "entry/EntrySession.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/Table3Page.h"

#include <QDialog>

#include <memory>

class AmountEdits;
class DeclarationCheckPanel;
class DeclarationKindChoice;
class FieldExits;
class FigureExplanations;
class HelpPaymentsPage;
class PreparerPage;
class PropertyRowsPage;
class RowGrids;
class SectionAPage;
class SectionBPage;
class TDataBinder;
class TEntryInputFilter;
class Table1Page;
class TaxpayerPage;
class TdmTaxreturn;

namespace Ui {
class TfrmEstate;
} // namespace Ui

// The entry form: one declaration, page by page in the order of the paper form. The main
// window makes an EntrySession on the declaration's files, opens qEstate and qOwnerInfo, shows
// the form modally on it and reads the session's hand-back texts after it has closed.
//
// The form coordinates; the pages do the work. Each page class holds its controls, its load
// and save and its rules: TaxpayerPage (page "1"), SectionAPage (its questions), SectionBPage
// (hidden), Table1Page (exemptions), PropertyRowsPage (table 2, the property rows),
// Table3Page (table 3, the shown row's amounts and choices), HelpPaymentsPage (table 4),
// PreparerPage (who prepared the declaration). Beside them: DeclarationKindChoice (the kind
// above the pages), RowGrids (the grids of all rows), AmountEdits (the amounts of the header),
// FigureExplanations, DeclarationCheckPanel. A page's rule that changes another page reaches it
// through a signal the form wires; what the pages share lives in the session, the declaration's
// files included (EntryFiles). The form's files: TfrmEstate.cpp (building and wiring),
// TfrmEstateOpen.cpp (opening and page entry), TfrmEstateInput.cpp (keys and amounts),
// TfrmEstateSave.cpp (saving the header and closing).
class TfrmEstate : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEstate(EntrySession &session, QWidget *parent = nullptr);
    ~TfrmEstate() override;

    // The files changed under the form and the user asked to open them again: the caller
    // opens a new form on the declaration.
    bool reopenRequested() const { return m_reopenRequested; }
    // Table 2, the property rows.
    PropertyRowsPage &propertyRows() const { return *m_rows; }

    // The open declaration, and the state its pages share.
    EntrySession &session() const { return m_session; }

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

    // Table 3, the shown row's amounts, and the explanations of its computed lines.
    Table3Page &table3Page() const { return *m_table3; }
    FigureExplanations &explanations() const { return *m_explanations; }
    // The check navigator: the completeness check's lines, leading to their fields.
    DeclarationCheckPanel &checkPanel() const { return *m_check; }

protected:
    void done(int result) override;

private:
    void setUpUi();
    void setUpTable3();
    void setUpInputRules();
    void setUpConnections();
    void connectAmounts();
    void connectPropertyRows();
    QList<QLineEdit *> boundAmountEdits() const;
    void applyEstateChanges();
    void loadHeaderChoices();
    void fillReferenceLists();
    void lockSentDeclaration(bool sent);
    void onPageChanged(int index);

    EntrySession &m_session;
    TdmTaxreturn &m_dm;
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
    FigureExplanations *m_explanations = nullptr;
    DeclarationKindChoice *m_kind = nullptr;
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
