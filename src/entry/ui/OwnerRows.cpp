// Property rows: starting, showing and deleting a row, and the lock of a duplicate postal-code
// row, which carries only its own deposit.
#include "entry/ui/TfrmEstate.h"

#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/OwnerRowRules.h"
#include "entry/ui/RowImportDialog.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TDataSetGridModel.h"
#include "transfer/TClientEncryptDecrypt.h"

#include "ui_EstatePage5.h"
#include "ui_Table3Page.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The seven row exemptions.
QList<QLineEdit *> rowExemptEdits(Ui::Table3Page *p6)
{
    return {p6->edt_Exempt_M137, p6->edt_Exempt_Helps, p6->edt_Exempt_EWageM84_M57, p6->edt_Exempt_ETC_T2M57,
        p6->edt_Exempt_DamageInExeM165, p6->edt_Exempt_Tashilat, p6->edt_Exempt_ETC};
}

// What a duplicate row cannot carry: everything typed except the deposit.
QList<QLineEdit *> duplicateLockedEdits(Ui::Table3Page *p6)
{
    return QList<QLineEdit *> {p6->edt_IncomeOfMortgage1, p6->edt_IRentPriceInPeriod1, p6->edt_RentFurniturePrice,
               p6->edt_IPaidCostByRenter1, p6->edt_IPaymentsForLeasedM53_1, p6->edt_ILeasedLandT7M53_1,
               p6->edt_IRentExemptionOver3Unit_1, p6->edt_IPaidRentM55_1, p6->edt_IConstructionByRenterT5M53_1}
    + rowExemptEdits(p6)
        + QList<QLineEdit *> {p6->edt_LastYearIncome, p6->edt_CurrentYearIncome, p6->edt_IDiscountInTaxM131_1,
            p6->edt_IExemptionNationalRelic1, p6->edt_IPaidTax1};
}

// The discount in tax keeps its own background when it applies.
const QColor DiscountInTaxColor {QRgb(0xB9C2D0)};

} // namespace

void TfrmEstate::showOwnerRow()
{
    // Showing a row's share type is not choosing one: its check (and message) is for the user.
    const QSignalBlocker block(p5->cm_ShareType1);
    ProcLoadOwnerInfo();
}

void TfrmEstate::showRowNumbers()
{
    // The grids show the rows in RowIdns order: the position is the row's number.
    const QString n = m_dm.qOwnerInfo.isEmpty() ? QString() : QString::number(m_dm.qOwnerInfo.recNo());
    p5->edt_RowNumber->setText(n);
    p6->edt_RowNumber2->setText(n);
}

void TfrmEstate::BitBtn9Click()
{
    // New row: the postal-code panel decides whether a row is appended.
    p5->edt_PostNumber->clear();
    if (!CanStartNewRow(m_dm.qOwnerInfo.recordCount()))
        return;
    if (m_dm.qOwnerInfo.state() == TClientDataSet::State::Edit
        || m_dm.qOwnerInfo.state() == TClientDataSet::State::Insert)
        ProcSaveOwnerInfo();
    CorrectionMode = false;
    bindPanelToCurrentRow();
    p5->GrpErrPostNumber->hide();
    setEditColor(p5->edt_PostNumber, Qt::white);
    p5->pnl_GetPostCode->show();
    p5->edt_PostNumber->setFocus(Qt::OtherFocusReason);
}

void TfrmEstate::procEmpty()
{
    TClientDataSet &o = m_dm.qOwnerInfo;
    TClientDataSet &t = m_dm.qTempOwnerInfo;
    CorrectionMode = false;
    const bool firstRow = o.isEmpty();
    o.last();
    o.append();
    const QVariant rowIdns = o.value(u"RowIdns");
    if (firstRow)
        o.setValue(u"FId", 1);

    // The working copy is rebuilt from the rows file (which does not hold the new row yet) and
    // gets the new row's copy at its end.
    ProcLoadTemp();
    t.last();
    t.append();
    t.setValue(u"RowIdns", rowIdns);
    if (firstRow)
        t.setValue(u"FId", 1);
    t.post();
    t.edit();
    if (!m_writeBlocked)
        onSaveResult(saveSet(nullptr, nullptr, &t));

    // The choices are cleared before anything saves the row: the new row must not take over
    // the codes the previous row left in the combos.
    for (QComboBox *c : {p5->cmb_Nationality, p5->cmb_ShakhsType1, p5->cm_GharadadType1, p5->cmb_OwnerStateType1,
             p5->cmb_OwnerStateUserType1, p5->cmb_OwnerStateUseType1, p6->cmb_GetRenetType, p5->cm_ShareType1,
             p5->cmbOwnerOrg, p5->cmb_OwnerOstan, p5->cmb_OwnerCity, p5->cmb_OwnerCity2, p6->cmb_QRelic,
             p5->cmb_Priority, p6->cmb_q7, p6->cmb_q8}) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
    SelectedCityCode.clear();
    SelectedCountyCode.clear();
    setEjareCombo_IRentType(DeclarationRentType);
    p6->edt_IPeriod->clear();
    // The new row's amounts are empty: showing it empties table 3 (increase percent "0").
    loadTable3Amounts();
    ProcSaveOwnerInfo();
    showOwnerRow();
    showRowNumbers();
}

void TfrmEstate::showDuplicateArea(bool duplicate)
{
    p5->edt_OwnerStateArea->setEnabled(!duplicate);
    setEditColor(p5->edt_OwnerStateArea, duplicate ? InactiveColor : QColor(Qt::white));
}

void TfrmEstate::grdOwnerIdnCellClick()
{
    const TClientDataSet &o = m_dm.qOwnerInfo;
    showOwnerRow();
    // All of the row's own state, so its control state is not judged by another row's answers.
    refreshRowFromDataSet();
    procGhardadEjareTypeControlWithoutEmptyText();
    showRowNumbers();
    const bool duplicate = o.asBoolean(u"FlagPostNumber");
    showDuplicateArea(duplicate);
    if (duplicate && !isSent())
        lockDuplicateAmounts();
    const bool rows = !o.isEmpty();
    p5->btn_Delete->setEnabled(rows);
    p5->grp_New->setEnabled(rows && !o.asString(u"OwnerPostNumber").isEmpty());
    ProcSave();
}

void TfrmEstate::unlockRowAmounts()
{
    for (QLineEdit *e :
        QList<QLineEdit *> {p6->edt_IPaymentsForLeasedM53_1, p6->edt_ILeasedLandT7M53_1,
            p6->edt_IRentExemptionOver3Unit_1, p6->edt_IPaidRentM55_1, p6->edt_IConstructionByRenterT5M53_1}
            + rowExemptEdits(p6)
            + QList<QLineEdit *> {p6->edt_LastYearIncome, p6->edt_CurrentYearIncome, p6->edt_IPaidTax1}) {
        e->setEnabled(true);
        setEditColor(e, Qt::white);
    }
    setEditColor(p6->edt_RentFurniturePrice, Qt::white);
    p6->edt_IDiscountInTaxM131_1->setEnabled(true);
    setEditColor(p6->edt_IDiscountInTaxM131_1, DiscountInTaxColor);
    for (QComboBox *c : {p6->cmb_q7, p6->cmb_q8, p6->cmb_QRelic})
        c->setEnabled(true);
    if (p6->cmb_QRelic->currentIndex() >= 0)
        RowRelicAnswer = qint16(p6->cmb_QRelic->currentIndex());
    QLineEdit *relic = p6->edt_IExemptionNationalRelic1;
    if (RowRentType == 0 && RowRelicAnswer == 1) {
        relic->setEnabled(true);
        setEditColor(relic, Qt::white);
    } else {
        relic->clear();
        relic->setEnabled(false);
        setEditColor(relic, InactiveColor);
    }
}

void TfrmEstate::ProcEmptyDoublecodePosti()
{
    // Every amount after the deposit is emptied (the increase percent shows "0"), through the
    // chain, which stores the emptied lines and their totals.
    applyChainUpdate(chainOnShownRow().emptyDuplicateRowAmounts());
}

void TfrmEstate::lockDuplicateAmounts()
{
    for (QLineEdit *e : duplicateLockedEdits(p6)) {
        if (!e->isEnabled())
            continue;
        e->setEnabled(false);
        setEditColor(e, InactiveColor);
    }
    for (QComboBox *c : {p6->cmb_q7, p6->cmb_q8, p6->cmb_QRelic})
        c->setEnabled(false);
}

void TfrmEstate::DiablePostDouble()
{
    if (!m_dm.qOwnerInfo.active() || !m_dm.qOwnerInfo.asBoolean(u"FlagPostNumber"))
        return;
    ProcEmptyDoublecodePosti();
    lockDuplicateAmounts();
}

void TfrmEstate::btn_DeleteClick()
{
    TClientDataSet &o = m_dm.qOwnerInfo;
    if (isSent())
        return;
    switch (DecideRowDeletion(o)) {
    case RowDeletion::FirstRow: return;
    case RowDeletion::PrimaryWithDuplicates:
        MessageDlgRtl(PrimaryRowDeletionMessage(o.asString(u"OwnerPostNumber")), u"خطا"_s, mtError, mbOK);
        return;
    case RowDeletion::Ask:
        if (MessageDlgRtl(
                u"آيا از عمليات حذف رديف انتخاب شده اطمينان داريد؟"_s, u"توجه"_s, mtConfirmation, mbYes | mbNo)
            == mrYes) {
            const QVariant rowIdns = o.value(u"RowIdns");
            o.deleteRecord();
            if (!m_writeBlocked)
                onSaveResult(saveSet(nullptr, &o, nullptr));
            if (!o.isEmpty())
                o.edit();
            // The working copy forgets the row too.
            TClientDataSet &t = m_dm.qTempOwnerInfo;
            if (rowIdns.isValid() && t.active() && t.locate(u"RowIdns", rowIdns)) {
                t.deleteRecord();
                if (!m_writeBlocked)
                    onSaveResult(saveSet(nullptr, nullptr, &t));
                if (!t.isEmpty())
                    t.edit();
            }
            // The controls still show the deleted row: show the row that is now current, so
            // that its own choices, not the deleted row's, are saved with it.
            if (!o.isEmpty())
                grdOwnerIdnCellClick();
        }
        break;
    case RowDeletion::NoRows: break;
    }
    p5->grp_New->setEnabled(!o.isEmpty());
}

void TfrmEstate::btn_ImportRowsClick()
{
    if (isSent() || m_writeBlocked)
        return;
    // What the form shows goes into the declaration first, so the import starts from it.
    ProcSave();
    RowImportDialog dialog(m_dm.qEstate, m_session.computation().taxYears, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TdmTaxreturn &imported = dialog.result();
    for (auto [from, to] : {std::pair {&imported.qEstate, &m_dm.qEstate}, {&imported.qOwnerInfo, &m_dm.qOwnerInfo},
             {&imported.qTempOwnerInfo, &m_dm.qTempOwnerInfo}}) {
        from->post();
        to->loadContents(from->fieldDefs(), from->records(), from->nextAutoInc());
    }
    TClientDataSet &o = m_dm.qOwnerInfo;
    o.setIndexFieldNames({u"RowIdns"_s});
    m_dm.qEstate.first();
    // One save of the whole set: the declaration's history can undo the import as one step.
    onSaveResult(saveSet(&m_dm.qEstate, &o, &m_dm.qTempOwnerInfo));
    m_dm.qEstate.edit();
    m_dm.qTempOwnerInfo.edit();
    m_gridModel->reload();
    m_gridModel2->reload();
    m_binder->refreshAll();
    o.first();
    o.edit();
    grdOwnerIdnCellClick();
    MessageDlgRtl(u"%1 رديف از فايل وارد شد."_s.arg(o.recordCount()), u"توجه"_s, mtInformation, mbOK);
}
