/*
 * Checks one of the seven table-3 share edits when it is left. The share's index k ties together
 * the share, its declaration-total edit and its table 1 row field. CheckExemptionShare compares
 * the stored table 1 row, the typed share and the stored total, and its result drives the two
 * error panels, the colours and the focus. The share's own value is never changed here.
 */
#include "entry/ui/RowShareChecks.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ExemptionRules.h"
#include "entry/Table3Lines.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/FieldExits.h"

#include "ui_Table3Page.h"

#include <QLineEdit>

namespace {

const QColor ShareTotalColor {QRgb(ShareTotalColorRgb)};
const QColor ShareErrorColor {QRgb(ShareErrorColorRgb)};

// Table 1 rows 1..7, in the order of the shares.
const QStringView table1Fields[7] = {u"Exempt_M137", u"Exempt_Helps", u"Exempt_EWageM84_M57", u"Exempt_ETC_T2M57",
    u"Exempt_DamageInExeM165", u"Exempt_Tashilat", u"Exempt_ETC"};

} // namespace

RowShareChecks::RowShareChecks(EntrySession &session, Ui::Table3Page &ui, FieldExits &exits)
    : m_session(session)
    , m_ui(ui)
    , m_exits(exits)
{
    // The normal background of the shares' declaration totals; the share checks turn it red.
    for (QLineEdit *e : shareTotalEdits())
        setEditColor(e, ShareTotalColor);
}

// Kept in the same order as table1Fields and shareTotalEdits, so one index addresses a share, its
// total and its table 1 row.
QList<QLineEdit *> RowShareChecks::shareEdits() const
{
    const Ui::Table3Page &p = m_ui;
    return {p.edt_Exempt_M137, p.edt_Exempt_Helps, p.edt_Exempt_EWageM84_M57, p.edt_Exempt_ETC_T2M57,
        p.edt_Exempt_DamageInExeM165, p.edt_Exempt_Tashilat, p.edt_Exempt_ETC};
}

QList<QLineEdit *> RowShareChecks::shareTotalEdits() const
{
    const Ui::Table3Page &p = m_ui;
    return {p.edt_Exempt_M137S, p.edt_Exempt_HelpsS, p.edt_Exempt_EWageM84_M57S, p.edt_Exempt_ETC_T2M57S,
        p.edt_Exempt_DamageInExeM165S, p.edt_Exempt_TashilatS, p.edt_Exempt_ETCS};
}

void RowShareChecks::edt_ExemptShareExit(QLineEdit *share)
{
    const qsizetype k = shareEdits().indexOf(share);
    // An edit that is not a share gives -1 and is ignored, as is every share once the declaration
    // is sent.
    if (k < 0 || m_session.isSent())
        return;
    // The row has been saved by the amount exit, so the declaration total holds this share.
    QLineEdit *total = shareTotalEdits().at(k);
    const TClientDataSet &e = m_session.dm().qEstate;
    const QString table1Row = e.asString(table1Fields[k]);
    // The total is read from the field that table3LineInfo gives for the share's line; value()
    // assumes the share's object name is a known table-3 line.
    const QString shareTotal = e.asString(table3LineInfo(table3LineByEdit(share->objectName()).value()).totalField);
    const ExemptionShareCheck check = CheckExemptionShare(table1Row, share->text(), shareTotal);

    // An empty table 1 row shows its own panel and returns before the colours or the exceed panel
    // are touched.
    if (check == ExemptionShareCheck::Table1RowEmpty) {
        m_ui.GrpErr_EmptExmptImage->show();
        m_ui.GrpErr_EmptExmpt->show();
        m_exits.focusLater(share);
        return;
    }
    m_ui.GrpErr_EmptExmpt->hide();
    // An excess marks both the share and its total in the error colour and keeps the focus on the
    // share.
    if (check == ExemptionShareCheck::ExceedsTable1) {
        setEditColor(share, ShareErrorColor);
        setEditColor(total, ShareErrorColor);
        m_ui.GrpErr_ExmptImage->show();
        m_ui.GrpErr_Exmpt->show();
        m_exits.focusLater(share);
        return;
    }
    // A fitting share gets back both normal colours and hides the exceed panel.
    setEditColor(share, Qt::white);
    setEditColor(total, ShareTotalColor);
    m_ui.GrpErr_Exmpt->hide();
}
