#pragma once

#include "entry/EntryComputationState.h"
#include "entry/EstateAmounts.h"
#include "entry/Table3Lines.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

class TdmTaxreturn;
struct AreaAllocation;

// Table 3 of the declaration (declared income and tax of one property row) without a screen.
//
// The chain keeps the text of every line as the form's edit shows it. A change of one line runs
// that line's handler: it stores the amount in the shown row of qOwnerInfo (text and numeric
// copy), refreshes the line's declaration total in qEstate from the qOwnerInfo aggregate and
// recomputes the lines that depend on it, each written by its rule (shown, clamped, non-zero,
// signed). A recomputed line whose text does not change stops the ripple there, as an edit
// whose text stays the same fires no change. Line f also keeps the working copy
// (qTempOwnerInfo) up to date: the row's rent, the per-city totals and the area exemptions.
// Every row's area exemption follows its inputs at once, shown or not: a row whose share
// changes is brought up to date with the lines that depend on it.
//
// How the entry form uses it:
//  - One chain per open declaration, over the data module: qEstate open in edit state,
//    qOwnerInfo on the shown row, qTempOwnerInfo holding the working copy (ProcLoadTemp).
//  - Every text change of a table-3 amount edit, typed or set by the form's own rules (for
//    example emptying a line that the row's choices disable), goes to setInput(line, text).
//    The update lists the lines whose text changed: set each edit to text(line) with its
//    signals blocked, and the caret of the edited one to update.cursor.
//  - Showing a row in table 3: showRow() after qOwnerInfo moved to it; then the row rules
//    (Controlcmb for the two questions, emptyDuplicateRowAmounts for a duplicate row).
//  - Rent type combo changed: setRentType(index) before the control state runs; the control
//    state ends with rerun(Table3Line::IRentPriceSum).
//  - Area, priority, use and rent type changed: MoafiatM53Calculate().
//  - Section-B page shown or the form closing: SumRemainingByRentType().
//  - The bound amount edits of tables 1 and 4 and section B go through estate(), which shares
//    AmountTyped with the chain. RelicExemptionError is in state(); update.relicChecked says
//    that the heritage check ran (show or hide its panel).
//  - Leaving an amount edit: save the rows file and the header, and the working file when
//    workingCopyDirty() (then clearWorkingCopyDirty()).
//  - Before each operation: setShownRow() with what the form shows of the row beyond table 3
//    (its choices, place and contract date); the chain stores it with the row whenever it
//    saves the row, so the working copy never holds an older choice than the screen.
//  - update.rowRulesDue: line l was emptied and the row's rent-type rules apply again (the
//    chain has already brought the rent total and the area exemptions up to date).
// The chain never calls back into the form: each operation returns what it changed.
// Once a row has been shown, every operation first follows qOwnerInfo to the row it is on:
// a row chosen elsewhere (table 2) is shown before anything is computed, so no line of the
// previously shown row is ever stored into it.
class Table3Chain
{
public:
    explicit Table3Chain(TdmTaxreturn &dm);
    Table3Chain(TdmTaxreturn &dm, EntryComputationState &sharedState);
    ~Table3Chain();
    Table3Chain(const Table3Chain &) = delete;
    Table3Chain &operator=(const Table3Chain &) = delete;

    struct Update {
        QList<Table3Line> changed; // lines whose text differs from what the form showed
        int cursor = -1; // caret of the edited line; -1 when no line was edited
        bool refused = false; // the typed amount left the signed 64-bit range
        bool rowNumberShown = false;
        bool relicChecked = false; // the national-heritage check ran: see RelicExemptionError
        QStringList estateFields; // fields of qEstate written (totals, section B, tables 1/4)
        bool rowRulesDue = false; // line l was emptied: the row's rent-type rules apply again
        bool contains(Table3Line line) const { return changed.contains(line); }
    };

    EntryComputationState &state() { return *m_state; }
    EstateAmounts &estate() { return m_estate; }

    const QString &text(Table3Line line) const { return m_text[size_t(table3Index(line))]; }
    // Position of the shown row (1-based), as the row-number edit of the table shows it.
    int rowNumber() const { return m_rowNumber; }
    // Rent type of the shown row as its combo holds it: 0 first-hand, 1 second-hand, -1 none.
    int rentType() const { return m_rentType; }
    void setRentType(int rentType);

    // The edit of `line` now shows `text` (typed or set by code).
    Update setInput(Table3Line line, const QString &text);
    // Runs the line's handler with its current text, as retyping the same amount does.
    Update rerun(Table3Line line);
    // Shows the current row's stored amounts in the lines (the increase percent "0" when the
    // row has none) and checks its heritage exemption. Showing stores nothing: no handler runs,
    // and whether an amount has been entered (AmountTyped) is the row's own state.
    Update showRow();
    // Runs every line's handler in table order: all computed lines follow the typed ones again.
    Update recomputeRow();
    // The area exemptions over the working copy, brought back into every row whose share
    // changed, with the lines that follow from it (the shown row's in its lines).
    Update MoafiatM53Calculate();
    // The row's two questions (0 no, 1 yes, -1 none): unless both are yes, w1 and w2 are
    // emptied and w3 is "0". recomputeRatio: the question just changed was answered yes.
    Update Controlcmb(int lastYearQuestion, int currentYearQuestion, bool recomputeRatio);
    // A duplicate postal-code row carries only its deposit: every later amount is emptied.
    Update emptyDuplicateRowAmounts();
    // Section B rows 1 and 2 (remaining payable tax of first- and second-hand rows) and row 3.
    Update SumRemainingByRentType();

    // How a computed line of the shown row was reached, with the row's own numbers:
    // "n = f − m = 600,000,000 − 0 = 600,000,000". Written by the same step that computes the
    // line (showing a row runs those steps over the shown texts, storing nothing); empty for
    // a typed line.
    const QString &explanation(Table3Line line) const { return m_explain[size_t(table3Index(line))]; }
    // The computations of the declaration record (the column totals of table 3, tables 1 and
    // 4, section B) run once more for their explanations only, storing nothing; read them
    // with estate().explanation(field). The computing steps themselves record them as well.
    void explainDeclaration();

    bool workingCopyDirty() const { return m_workingDirty; }
    void clearWorkingCopyDirty() { m_workingDirty = false; }

    // What the form shows of the shown row beyond table 3, as field values of qOwnerInfo.
    // Not writable (a sent declaration, files not read): the row is neither stored nor
    // mirrored into the working copy.
    struct ShownRow {
        bool writable = true;
        QList<std::pair<QString, QVariant>> values;
    };
    void setShownRow(ShownRow row) { m_shownRow = std::move(row); }

private:
    class Scope;
    class Terms;
    void explainShownRow();
    void explainTotal(Table3Line line, const QString &written);
    void explainArea(bool tehran, const QString &text);
    void explainAreaLines(const AreaAllocation &tehran, const AreaAllocation &others);
    QString rowName(qint64 rowIdns) const;
    void sumRemainingByRentType();
    void explain(Table3Line line, const QString &formula, const QString &numbers, const QString &written,
        const QString &note = QString());
    void findFields();
    void showRowTexts();
    void followCurrentRow();
    QString &textRef(Table3Line line) { return m_text[size_t(table3Index(line))]; }
    bool haveRow() const;
    long double read(Table3Line line);
    QString shown(long double v) const;
    QString clamped(long double v) const;
    QString nonZero(long double v) const;
    QString signedRule(long double v) const;

    void writeLine(Table3Line line, const QString &text);
    void runHandler(Table3Line line);
    void storeAmount(Table3Line line);
    void refreshTotal(Table3Line line);
    void copyTotalToSectionB(Table3Line line, QStringView field);
    void postRow();
    void saveRow();
    void checkRelic();
    void over3UnitHandler();
    void recompute(Table3Line line);
    void areaExemptions();
    void areaExemptionsOfOtherRows();
    void recomputeExemptionTotal();

    TdmTaxreturn &m_dm;
    std::unique_ptr<EntryComputationState> m_ownState;
    EntryComputationState *m_state;
    EstateAmounts m_estate;
    std::array<QString, Table3LineCount> m_text;
    std::array<QString, Table3LineCount> m_before;
    std::array<QString, Table3LineCount> m_explain;
    std::array<int, Table3LineCount> m_field {};
    std::array<int, Table3LineCount> m_sumField {};
    std::array<int, Table3LineCount> m_totalField {};
    std::array<int, Table3LineCount> m_aggregate {};
    int m_rentType = -1;
    int m_rowNumber = 0;
    QVariant m_shownRowIdns; // the row whose amounts the lines hold
    bool m_workingDirty = false;
    bool m_rowNumberShown = false;
    bool m_relicChecked = false;
    bool m_rowRulesDue = false;
    ShownRow m_shownRow;
    bool m_explainOnly = false; // the steps run for their explanations: nothing is written
};
