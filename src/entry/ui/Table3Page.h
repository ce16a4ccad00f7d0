#pragma once

#include "entry/ControlStateRules.h"
#include "entry/Table3Chain.h"
#include "entry/Table3Lines.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/StoredChoice.h"
#include "entry/ui/TDataSetGridModel.h"

#include <QList>
#include <QObject>

#include <array>
#include <functional>
#include <memory>

class AmountEdits;
class DuplicateRowControls;
class EntrySession;
class QLineEdit;
class QWidget;
class RowRentRules;
class RowShareChecks;

namespace Ui {
class Table3Page;
} // namespace Ui

// Table 3: the amounts of the shown property row and the chain that computes them, the row's
// rent type and manner of receiving rent, its two rate-discount questions and heritage answer,
// its shares of table 1 (s1..s7) and the explanations of its computed lines, beside the
// declaration's totals and the grid of all rows. Every change of a line goes to the chain and
// the edits show what it wrote; the row's control state is its RowRentRules.
//
// What belongs to the property rows or the declaration's files (saving the row or the header,
// showing a row's choices) the page asks for by its signals.
class Table3Page : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form, and binds its totals.
    Table3Page(EntrySession &session, const EntryPageTools &tools, AmountEdits &amounts, QWidget *page);
    ~Table3Page() override;

    Ui::Table3Page &ui() const { return *m_ui; }
    RowRentRules &rules() const { return *m_rules; }

    // The form has begun opening: from now on a changed line is computed.
    void setOpening() { m_opening = true; }
    // The form has opened: from now on the user's choices run their rules.
    void setOpened() { m_opened = true; }
    // What the form shows of the row beyond table 3, told to the chain before each operation.
    void setShownRowSource(std::function<Table3Chain::ShownRow()> source) { m_shownRow = std::move(source); }
    // The tab the page lays its controls out on.
    QWidget *page() const { return m_page; }

    // The edit of a table-3 line.
    QLineEdit *table3Edit(RowEdit line) const;
    QLineEdit *lineEdit(Table3Line line) const;
    // The lines are being set to what the chain computed.
    bool showingComputed() const { return m_showingComputed; }

    // The state the page opens in: its top shown, the heritage line closed.
    void prepareOpening();
    // The heritage exemption is wrong: its edit says so and takes the focus.
    void showRelicError();
    void Page6Show();
    // Copies the current row's amounts into the lines.
    void loadTable3Amounts();
    void edt_IRentPriceSum1Change();
    void SumRemainingByRentType();
    void MoafiatM53Calculate();
    // The row's two rate-discount questions (previous year's income increased; previous
    // year's tax settled): unless both are yes, w1 and w2 are emptied and closed.
    void Controlcmb_q7();
    void Controlcmb_q8();
    // w1 and w2 open (white) only while both questions are yes.
    void showRowQuestionState();
    void cmb_GetRenetTypeChange();
    // The row's choices of table 3, shown from the row (Table3RowChoices.cpp); the property-rows
    // page stores them with its own.
    QList<RowChoiceBox> rowChoiceBoxes() const;
    void loadRowChoices();
    void cmb_NoeEjare1Change();
    // What table 2 says of the row: shown (a duplicate's amounts locked), new, numbered, its
    // postal code confirmed, its over-3-units line open or closed.
    void rowShown(bool duplicate);
    void newRowStarted();
    void showRowNumber(const QString &number);
    void postalCodeApplied(bool duplicate);
    void setOver3UnitLineOpen(bool open);
    void cmb_QRelicChange();
    void grdOwnerIdn2CellClick();
    // A duplicate postal-code row carries only its deposit: its later amounts are emptied and
    // locked (DiablePostDouble), and opened again for a row of its own (DuplicateRowControls).
    void DiablePostDouble();
    void ProcEmptyDoublecodePosti();

    // The chain, told what the screen shows of the row (its rent type, its choices).
    Table3Chain &chainOnShownRow();
    void applyChainUpdate(const Table3Chain::Update &update, QLineEdit *edited = nullptr);

Q_SIGNALS:
    // The shown row is to be saved (rows file and working copy).
    void rowSaveDue();
    // The shown row's choices are to go into the working copy only.
    void rowToWorkingCopy();
    // The declaration's header is to be saved.
    void headerSaveDue();
    // The current row of qOwnerInfo is to be shown (its choices and number).
    void rowShowDue();
    // The chain computed: the explanations of the declaration's figures follow.
    void computed();

private:
    void bindTotals(const EntryPageTools &tools);
    void connectLines();
    void connectChoices();
    QList<QLineEdit *> table3AmountEdits() const;
    void onTable3Edited(Table3Line line);
    void lineExit(QLineEdit *edit);
    void periodMonthsExit();
    void applyRowRulesAgain();
    // The shown row's rent-type rules, with what follows from them (saving the row, the area
    // exemptions, a duplicate row's amounts).
    void applyRowRules();
    void rowQuestionsChanged(bool lastYearChanged);
    bool takesChoices() const;

    EntrySession &m_session;
    const EntryPageTools m_tools;
    AmountEdits &m_amounts;
    QWidget *m_page;
    std::unique_ptr<Ui::Table3Page> m_ui;
    RowRentRules *m_rules = nullptr;
    std::unique_ptr<DuplicateRowControls> m_duplicate;
    std::unique_ptr<RowShareChecks> m_shares;
    std::array<QLineEdit *, Table3LineCount> m_table3Edits {};
    std::function<Table3Chain::ShownRow()> m_shownRow;
    bool m_opening = false;
    bool m_opened = false;
    bool m_showingComputed = false; // the edits are being set to what the computations wrote
};
