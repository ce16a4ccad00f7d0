// The shares of table 1 that the user assigns to each property row (table 3, s1..s7): the
// checks run when a share is left. A faulty share keeps its value; the panels, the colours and
// the focus tell the user, and the completeness check before sending decides.
#include "entry/ui/TfrmEstate.h"

#include "data/TdmTaxreturn.h"
#include "entry/ExemptionRules.h"

#include "ui_EstatePage6.h"

using namespace Qt::StringLiterals;

namespace {

const QColor ShareTotalColor {QRgb(ShareTotalColorRgb)};
const QColor ShareErrorColor {QRgb(ShareErrorColorRgb)};

// Table 1 rows 1..7, in the order of the shares.
const QStringView table1Fields[7] = {u"Exempt_M137", u"Exempt_Helps", u"Exempt_EWageM84_M57", u"Exempt_ETC_T2M57",
    u"Exempt_DamageInExeM165", u"Exempt_Tashilat", u"Exempt_ETC"};

} // namespace

QList<QLineEdit *> TfrmEstate::shareEdits() const
{
    return {p6->edt_Exempt_M137, p6->edt_Exempt_Helps, p6->edt_Exempt_EWageM84_M57, p6->edt_Exempt_ETC_T2M57,
        p6->edt_Exempt_DamageInExeM165, p6->edt_Exempt_Tashilat, p6->edt_Exempt_ETC};
}

QList<QLineEdit *> TfrmEstate::shareTotalEdits() const
{
    return {p6->edt_Exempt_M137S, p6->edt_Exempt_HelpsS, p6->edt_Exempt_EWageM84_M57S, p6->edt_Exempt_ETC_T2M57S,
        p6->edt_Exempt_DamageInExeM165S, p6->edt_Exempt_TashilatS, p6->edt_Exempt_ETCS};
}

void TfrmEstate::edt_ExemptShareExit(QLineEdit *share)
{
    const qsizetype k = shareEdits().indexOf(share);
    if (k < 0 || isSent())
        return;
    // The row has been saved by the amount exit, so the declaration total holds this share.
    QLineEdit *total = shareTotalEdits().at(k);
    const TClientDataSet &e = m_dm.qEstate;
    const QString table1Row = e.asString(table1Fields[k]);
    const QString shareTotal = e.asString(table3LineInfo(table3LineByEdit(share->objectName()).value()).totalField);
    const ExemptionShareCheck check = CheckExemptionShare(table1Row, share->text(), shareTotal);

    if (check == ExemptionShareCheck::Table1RowEmpty) {
        p6->GrpErr_EmptExmptImage->show();
        p6->GrpErr_EmptExmpt->show();
        focusLater(share);
        return;
    }
    p6->GrpErr_EmptExmpt->hide();
    if (check == ExemptionShareCheck::ExceedsTable1) {
        setEditColor(share, ShareErrorColor);
        setEditColor(total, ShareErrorColor);
        p6->GrpErr_ExmptImage->show();
        p6->GrpErr_Exmpt->show();
        focusLater(share);
        return;
    }
    setEditColor(share, Qt::white);
    setEditColor(total, ShareTotalColor);
    p6->GrpErr_Exmpt->hide();
}
