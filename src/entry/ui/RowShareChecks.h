#pragma once

#include <QList>

class EntrySession;
class FieldExits;
class QLineEdit;

namespace Ui {
class Table3Page;
} // namespace Ui

// The shown row's shares of table 1's exemptions (s1..s7 of table 3), checked when one is left
// against the row of table 1 it shares. A faulty share keeps its value; the panels, the colours
// and the focus tell the user, and the completeness check before sending decides.
class RowShareChecks
{
public:
    RowShareChecks(EntrySession &session, Ui::Table3Page &ui, FieldExits &exits);

    // Leaving one of the shares (any other edit is not checked).
    void edt_ExemptShareExit(QLineEdit *share);

private:
    QList<QLineEdit *> shareEdits() const;
    QList<QLineEdit *> shareTotalEdits() const;

    EntrySession &m_session;
    Ui::Table3Page &m_ui;
    FieldExits &m_exits;
};
