#pragma once

#include <QList>
#include <QObject>

#include <functional>

class EntrySession;
class FieldExits;
class QLineEdit;
class TDataBinder;

// The amount and percent edits of the entry form, whichever page they are on. An amount of the
// declaration record (tables 1 and 4, section B) goes through the declaration's exemption rules,
// which format and store it; a table-3 line goes through the chain (Table3Page). Leaving an
// amount runs what the rules do on leaving and saves.
class AmountEdits : public QObject
{
    Q_OBJECT

public:
    AmountEdits(EntrySession &session, TDataBinder &binder, FieldExits &exits, QObject *parent);

    // Whether a typed change is handed to the rules now (the form has begun opening and its
    // edits are not being set to what the computations wrote).
    void setActive(std::function<bool()> active) { m_active = std::move(active); }
    // Amounts bound to fields of qEstate: each change is formatted and stored by the rules.
    void watchAmounts(const QList<QLineEdit *> &amounts);
    // The percent edits of table 4's rows, in row order.
    void watchPercents(const QList<QLineEdit *> &percents);

    // A bound amount changed.
    void SeparatorNumber(QLineEdit *edit);
    // A row's percent changed.
    void CheckNumberPointEnter(QLineEdit *edit);
    // A table-3 line changed: the chain formats it as part of its change.
    void EdtSeparatorNumber(QLineEdit *edit);
    // A bound amount or percent was left.
    void DBEditUnSPSender(QLineEdit *edit);
    // A table-3 line was left: the row, its working copy and the header as the keystrokes
    // left them.
    void DBEditUnSPSenderRenet(QLineEdit *edit);

Q_SIGNALS:
    // The rules wrote fields of qEstate: the form shows them.
    void estateChanged();
    // A row amount was left: the row and the header are to be saved.
    void rowAmountLeft();

private:
    bool active() const { return !m_active || m_active(); }

    EntrySession &m_session;
    TDataBinder &m_binder;
    FieldExits &m_exits;
    QList<QLineEdit *> m_percents;
    std::function<bool()> m_active;
};
