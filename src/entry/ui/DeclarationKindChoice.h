#pragma once

#include <QObject>

class EntrySession;
class QComboBox;
class QLabel;
class QLineEdit;
struct EntryPageTools;

// The declaration's kind above the pages: initial, or one that follows an earlier declaration
// (amending or following up), which asks for the earlier declaration's trace code.
class DeclarationKindChoice : public QObject
{
    Q_OBJECT

public:
    DeclarationKindChoice(EntrySession &session, QComboBox *kind, QLabel *traceLabel, QLineEdit *traceCode,
        const EntryPageTools &tools, QObject *parent);

    // The kind as the declaration stores it; an initial declaration forgets any trace code.
    void load();
    // The form has opened: from now on the user's choice runs its rule.
    void setOpened() { m_opened = true; }
    // A sent declaration shows its kind and code, never changes them.
    void setSent(bool sent);
    // The chosen kind (its index in the list).
    int kind() const;
    void cmb_EzhTypeChange();

private:
    // The earlier declaration's trace code is asked only for a kind that follows one.
    bool showTraceCode();

    EntrySession &m_session;
    QComboBox *m_kind;
    QLabel *m_traceLabel;
    QLineEdit *m_traceCode;
    bool m_opened = false;
};
