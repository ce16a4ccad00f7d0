#pragma once

class EntrySession;

namespace Ui {
class Table3Page;
} // namespace Ui

// The amounts of table 3 a duplicate postal-code row cannot carry: such a row carries only its
// own deposit, so every later amount and the row's questions are locked, and opened again for a
// row of its own.
class DuplicateRowControls
{
public:
    DuplicateRowControls(EntrySession &session, Ui::Table3Page &ui)
        : m_session(session)
        , m_ui(ui)
    {
    }

    // Locks (greys) what a duplicate row cannot carry; shown, not emptied.
    void lock();
    // Opens the amounts and questions again for a row of its own.
    void unlock();
    // The heritage exemption's edit, open only where it applies.
    void showRelicLine();

private:
    EntrySession &m_session;
    Ui::Table3Page &m_ui;
};
