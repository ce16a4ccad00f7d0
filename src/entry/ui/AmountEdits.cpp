/*
 * Hands the typed text of amount and percent edits to the session's estate rules and tells the
 * form through signals when fields changed. Typed changes are passed on only while the active()
 * callback allows it; with no callback set, it always allows. Leaving an edit runs the rules'
 * leave step and may reject the percent, then brings focus back to that edit.
 */
#include "entry/ui/AmountEdits.h"

#include "common/ui/MessageDlgRtl.h"
#include "entry/EntrySession.h"
#include "entry/Table3Chain.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/TDataBinder.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

AmountEdits::AmountEdits(EntrySession &session, TDataBinder &binder, FieldExits &exits, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_binder(binder)
    , m_exits(exits)
{
}

void AmountEdits::watchAmounts(const QList<QLineEdit *> &amounts)
{
    for (QLineEdit *e : amounts)
        connect(e, &QLineEdit::textChanged, this, [this, e] { SeparatorNumber(e); });
}

void AmountEdits::watchPercents(const QList<QLineEdit *> &percents)
{
    // The list is kept because an edit's position in it gives its 1-based table-4 row.
    m_percents = percents;
    for (QLineEdit *e : percents)
        connect(e, &QLineEdit::textChanged, this, [this, e] { CheckNumberPointEnter(e); });
}

void AmountEdits::SeparatorNumber(QLineEdit *edit)
{
    // Only typed changes are handled here; edits without a bound field are ignored.
    if (!active())
        return;
    const QString field = m_binder.fieldOf(edit);
    if (field.isEmpty())
        return;
    m_session.chain().estate().setAmount(field, edit->text());
    Q_EMIT estateChanged();
    // The caret is put at the end once the form has shown the text the rules may have rewritten.
    edit->setCursorPosition(int(edit->text().size()));
}

void AmountEdits::CheckNumberPointEnter(QLineEdit *edit)
{
    if (!active())
        return;
    // A position found by indexOf becomes a 1-based row; an edit not in the list gives 0 and is
    // ignored.
    const int row = int(m_percents.indexOf(edit)) + 1;
    if (row <= 0)
        return;
    m_session.chain().estate().setHelpPercent(row, edit->text());
    Q_EMIT estateChanged();
}

void AmountEdits::EdtSeparatorNumber(QLineEdit *edit)
{
    Q_UNUSED(edit);
}

void AmountEdits::DBEditUnSPSender(QLineEdit *edit)
{
    // Leaving is not gated by active(). One edit may be both a percent and a bound amount, and
    // both leave steps then run.
    const int percentRow = int(m_percents.indexOf(edit)) + 1;
    bool percentOk = true;
    if (percentRow > 0)
        percentOk = m_session.chain().estate().leaveHelpPercent(percentRow);
    const QString field = m_binder.fieldOf(edit);
    if (!field.isEmpty())
        m_session.chain().estate().leaveAmount(field);
    Q_EMIT estateChanged();
    // After a rejected percent, a warning is shown and focus is returned to the edit later rather
    // than at once.
    if (!percentOk) {
        MessageDlgRtl(u"لطفا درصد سهم را صحيح وارد نماييد!"_s, u"خطا"_s, mtWarning, mbOK);
        m_exits.focusLater(edit);
    }
}

void AmountEdits::DBEditUnSPSenderRenet(QLineEdit *edit)
{
    // A lone minus sign is treated as no amount.
    if (edit->text().trimmed() == u"-"_s)
        edit->clear();
    // The save is asked for before the chain's dirty flag for the working copy is cleared.
    Q_EMIT rowAmountLeft();
    m_session.chain().clearWorkingCopyDirty();
}
