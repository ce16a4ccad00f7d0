#pragma once

#include "entry/ControlStateRules.h"

#include <QObject>

#include <functional>

class EntrySession;
class FieldExits;
class QComboBox;
class QLineEdit;

namespace Ui {
class Table3Page;
} // namespace Ui

// The controls of the property-rows page whose share the row's rules check.
struct RowRulesRowControls {
    QComboBox *shareType = nullptr;
    QLineEdit *shareAmount = nullptr;
};

// The control state of the shown row in table 3: which lines its rent type, contract, use,
// heritage answer and area open, which captions apply and which manner of receiving rent it
// allows. The decisions are screen-free (ControlStateRules); this applies them to the page's
// edits. What follows from them elsewhere (the rent total computed again, the area exemptions
// shared out, the row saved) it asks for by its signals.
class RowRentRules : public QObject
{
    Q_OBJECT

public:
    RowRentRules(EntrySession &session, Ui::Table3Page &table3, FieldExits &exits, QObject *parent);

    void setRowControls(const RowRulesRowControls &controls) { m_row = controls; }

    // The edit of a table-3 line.
    QLineEdit *table3Edit(RowEdit line) const;

    // The row's control state, emptying the lines that no longer apply.
    void procGhardadEjareTypeControl();
    // The same for showing a row: opens and closes, never empties.
    void procGhardadEjareTypeControlWithoutEmptyText();
    void ActCalculate();
    void NotActCalculate();
    void SetEnableStatusEjareText();
    // The row's share against its type; a fitting share saves the row.
    void procShareTypeControl();
    // A new row starts with the declaration's rent type (0 none, 1 first-hand, 2 sublease).
    void setEjareCombo_IRentType(int declarationRentType);

    // The rules are being applied now: applying them again waits (applyAgainLater).
    bool applying() const { return m_applying; }
    // Line l was emptied while the rules were applied: once they are complete the row is saved
    // and the area exemptions shared out.
    void applyAgainLater() { m_pending = true; }

Q_SIGNALS:
    // The received-rent total and every line after it are to be computed again.
    void rentSumDue();
    // The area exemptions are to be shared out again over the rows.
    void areaExemptionsDue();
    // The manner of receiving rent changed by the rules.
    void renetChanged();
    // The shown row is to be saved.
    void rowSaveDue();
    // The rent type changed by the rules: what follows from a chosen rent type runs.
    void rentTypeChanged();

private:
    RowChoices rowChoices() const;
    void applyRowDecision(const RowControlDecision &decision);
    void forgetRenetChoice();
    void setCaptionsByRentType(CaptionMode mode);

    EntrySession &m_session;
    Ui::Table3Page &m_ui;
    FieldExits &m_exits;
    RowRulesRowControls m_row;
    bool m_applying = false;
    bool m_pending = false;
};
