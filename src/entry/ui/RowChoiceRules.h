#pragma once

#include <QObject>

#include <functional>

class EntrySession;

namespace Ui {
class PropertyRowsPage;
} // namespace Ui

// The choices of the shown property row: its contract, its use and kind of use (a combination
// the rules refuse is undone), the owner's kind, its share's type, and the other choices that
// are only saved. What a choice means elsewhere the class says by its signals.
class RowChoiceRules : public QObject
{
    Q_OBJECT

public:
    // `takesChoices` says whether the user's choices run their rules now.
    RowChoiceRules(
        EntrySession &session, Ui::PropertyRowsPage &ui, std::function<bool()> takesChoices, QObject *parent);

    void cm_GharadadType1Change();
    void cmb_OwnerStateUserType1Change();
    void cmb_OwnerStateUseType1Change();
    void cmb_ShakhsType1Change();
    void cm_ShareType1Change();
    // The kind of use and the use agree; false (and the user told) when the rules refuse them.
    bool Control_NoeKarbari_MoredEstefade();

Q_SIGNALS:
    // The row is to be saved.
    void rowToSave();
    // Table 3's control state applies again.
    void rowRulesDue();
    // The area exemptions are shared out again.
    void areaExemptionsDue();
    // A duplicate row keeps only its deposit.
    void duplicateRowDue();
    // The share is checked against its type.
    void shareCheckDue();

private:
    void connectChoices();

    EntrySession &m_session;
    Ui::PropertyRowsPage &m_ui;
    std::function<bool()> m_takesChoices;
};
