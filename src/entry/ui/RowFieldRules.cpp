/*
 * Gives the property row's detail fields their key filters and their checks on exit. The
 * constructor installs the key rules first and then the exit watchers. A failed check colours the
 * field with `ErrorColor` and sends focus back through `FieldExits::focusLater`. What the row
 * makes of a field left, a share left, an area left or the contract number entered, it passes on
 * as signals for the page. `m_takesInput` gates only the save on entering the contract number; the
 * exit checks run whenever a field is left.
 */
#include "entry/ui/RowFieldRules.h"

#include "common/SolarDate.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "entry/EntryInputRules.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TEntryInputFilter.h"

#include "ui_PropertyRowsPage.h"

#include <QFocusEvent>

using namespace Qt::StringLiterals;

RowFieldRules::RowFieldRules(
    Ui::PropertyRowsPage &ui, EntryPageTools tools, std::function<bool()> takesInput, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_tools(tools)
    , m_takesInput(std::move(takesInput))
{
    installInputRules();
    watchExits();
}

void RowFieldRules::installInputRules()
{
    const Ui::PropertyRowsPage &p = m_ui;
    TEntryInputFilter &input = m_tools.input;
    // Contract date, trace code, postal numbers and the row number take digits only.
    input.install(
        {p.edt_OwnerNationalCode, p.edt_OwnerTIN, p.edt_OwnerContractDate, p.edt_OwnerContractTime,
            p.edt_OwnerTraceCode, p.edt_OwnerRegPlaquePart, p.edt_PostNoShow, p.edt_RowNumber, p.edt_PostNumber},
        KeyRule::Number);
    input.install({p.edt_OwnerStateArea, p.edt_OwnerShareAmount}, KeyRule::Percent);
    // An area or share typed with a stray second point would be no number at all, and stored
    // as none.
    for (QWidget *w : {p.edt_OwnerStateArea, p.edt_OwnerShareAmount})
        input.refuseSecondPoint(w);
    input.install({p.edt_OwnerFirstName}, KeyRule::Char);
    input.install({p.edt_OwnerLastName, p.edt_OwnerContractNo, p.mmo_OwnerAddress}, KeyRule::CharNumber);
    // The plaque's main and sub parts take digits, slash and dash.
    input.install({p.edt_OwnerRegPlaqueMain, p.edt_OwnerRegPlaqueSub}, KeyRule::NumberSlashDash);
}

void RowFieldRules::watchExits()
{
    const Ui::PropertyRowsPage &p = m_ui;
    FieldExits &exits = m_tools.exits;
    exits.watch(p.edt_OwnerNationalCode, [this] { ownerNationalCodeExit(); });
    exits.watch(p.edt_OwnerContractDate, [this] { contractDateExit(); });
    exits.watch(p.edt_OwnerContractTime, [this] { contractTimeExit(); });
    exits.watch(p.edt_OwnerStateArea, [this] { areaExit(); });
    exits.watch(p.mmo_OwnerAddress, [this] { addressExit(); });
    exits.watch(p.edt_OwnerShareAmount, [this] {
        Q_EMIT shareLeft();
        setEditColor(m_ui.edt_OwnerShareAmount, Qt::white);
    });
    // Leaving these saves the row as well.
    exits.watch({p.cm_GharadadType1, p.cmb_OwnerStateUserType1, p.cmb_OwnerStateUseType1, p.cmb_OwnerStateType1,
                    p.cmb_Priority, p.edt_OwnerFirstName, p.edt_OwnerLastName},
        [this](QWidget *) { Q_EMIT rowToSave(); });
    // Entering the contract number saves the row as the other fields left it.
    p.edt_OwnerContractNo->installEventFilter(this);
}

bool RowFieldRules::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_ui.edt_OwnerContractNo) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Coming back from a message box or another window is no entry.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_takesInput()
            && !m_tools.exits.checking() && m_ui.edt_OwnerContractNo->window()->isVisible())
            Q_EMIT rowToSave();
    }
    // The base call returns false, so the edit still receives every event, focus included.
    return QObject::eventFilter(watched, event);
}

void RowFieldRules::ownerNationalCodeExit()
{
    QLineEdit *edit = m_ui.edt_OwnerNationalCode;
    // Person type by the combo (none, natural, legal), nationality by its combo (Iranian, foreign).
    if (!CheckPersonIdEdit(edit, m_ui.cmb_ShakhsType1->currentIndex() + 1, m_ui.cmb_Nationality->currentIndex()))
        m_tools.exits.focusLater(edit);
    setEditColor(edit, Qt::white);
}

void RowFieldRules::contractDateExit()
{
    TDateEdit *edit = m_ui.edt_OwnerContractDate;
    if (!edit->isBlank()) {
        // Blankness is tested again after normalizing, so only a date that is still not blank goes
        // to the tax-year check.
        edit->setDateText(NormalizeDateText(edit->text()));
        if (!edit->isBlank() && !CheckTaxYearDate(edit->text()))
            m_tools.exits.focusLater(edit);
    }
    setEditColor(edit, Qt::white);
}

void RowFieldRules::contractTimeExit()
{
    QLineEdit *edit = m_ui.edt_OwnerContractTime;
    // A refused value is cleared, marked and refocused after a message. An empty one is only
    // marked, and the user may move on.
    switch (EntryInputRules::contractTimeExit(edit->text())) {
    case EntryInputRules::MonthsCheck::Ok: setEditColor(edit, Qt::white); break;
    case EntryInputRules::MonthsCheck::Refused:
        MessageDlgRtl(EntryInputRules::contractTimeMessage(), u"خطا"_s, mtInformation, mbOK);
        edit->clear();
        setEditColor(edit, ErrorColor);
        m_tools.exits.focusLater(edit);
        break;
    case EntryInputRules::MonthsCheck::EmptyError: setEditColor(edit, ErrorColor); break;
    }
}

void RowFieldRules::areaExit()
{
    QLineEdit *edit = m_ui.edt_OwnerStateArea;
    // The area is marked and the error group shown only when it is zero; `areaLeft` is emitted in
    // both cases.
    const bool zero = EntryInputRules::areaIsZero(edit->text());
    setEditColor(edit, zero ? ErrorColor : QColor(Qt::white));
    m_ui.Grp_ErrArea->setVisible(zero);
    Q_EMIT areaLeft();
}

void RowFieldRules::addressExit()
{
    QPlainTextEdit *memo = m_ui.mmo_OwnerAddress;
    const QString collapsed = EntryInputRules::collapseDoubleDash(memo->toPlainText());
    // The text is rewritten only when collapsing changed it, since `setPlainText` resets the
    // cursor and the undo history.
    if (collapsed != memo->toPlainText())
        memo->setPlainText(collapsed);
}
