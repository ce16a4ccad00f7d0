// Saving the header, the working copy of the rows, and closing the form.
#include "entry/ui/TfrmEstate.h"

#include "app/DeclarationSet.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/HeaderSave.h"
#include "entry/WorkingFile.h"
#include "entry/ui/TDateEdit.h"
#include "transfer/TClientEncryptDecrypt.h"

#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "ui_EstatePage1.h"
#include "ui_EstatePage2.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

using namespace Qt::StringLiterals;

namespace {

int radioAnswer(const QRadioButton *no, const QRadioButton *yes)
{
    if (no->isChecked())
        return 0;
    if (yes->isChecked())
        return 1;
    return -1;
}

} // namespace

void TfrmEstate::onSaveResult(bool ok)
{
    m_lastSaveFailed = !ok;
    if (ok) {
        m_saveFailureShown = false;
        return;
    }
    // One message per run of failures: the form stays usable and keeps the data in memory,
    // and saving is tried again at every page change and row change.
    if (m_saveFailureShown)
        return;
    m_saveFailureShown = true;
    QString text
        = u"ذخيره اطلاعات اظهارنامه در فايل انجام نشد! لطفا فضاي خالي ديسک و وجود پوشه اطلاعات را بررسي نماييد."_s;
    const QString reason = m_set ? m_set->lastError() : m_client.lastError();
    if (!reason.isEmpty())
        text += u"\n"_s + reason;
    MessageDlgRtl(text, u"خطا"_s, mtError, mbOK);
}

void TfrmEstate::onLoadFailure()
{
    // Saving over a file that could not be read would destroy what it still holds.
    m_writeBlocked = true;
    QString text = u"اطلاعات اظهارنامه از فايل خوانده نشد. تغييرات اين اظهارنامه ذخيره نخواهد شد."_s;
    const QString reason = m_set ? m_set->lastError() : m_client.lastError();
    if (!reason.isEmpty())
        text += u"\n"_s + reason;
    MessageDlgRtl(text, u"خطا"_s, mtError, mbOK);
}

void TfrmEstate::ProcSave()
{
    TClientDataSet &e = m_dm.qEstate;
    if (!e.active() || isSent() || m_writeBlocked)
        return;

    HeaderControls c;
    c.provinceIndex = p1->cmb_WorkProvince1->currentIndex();
    c.postCode1 = p1->Edt_codePosti1->text();
    c.postCode2 = p1->Edt_codePosti2->text();
    c.directorateIndex = p1->cmb_Orgir->currentIndex();
    c.officeCode = p1->Edt_CodeHoze->text();
    c.preTel = p1->Edt_PreTel->text();
    c.preFax = p1->Edt_PreFax->text();
    c.mobile = p1->Edt_Mobile->text();
    c.fromDate = p1->Edt_FromDate->text();
    c.toDate = p1->Edt_ToDate->text();
    c.birthDate = p1->Edt_TaxPayerBirthDate->text();
    c.justIncome = radioAnswer(p2->chNo1, p2->chYes1);
    c.minorChild = radioAnswer(p2->chNo2, p2->chYes2);
    c.justIncomeTbl1 = radioAnswer(p2->chNo3, p2->chYes3);
    c.nationalRelic = radioAnswer(p2->chNo4, p2->chYes4);
    c.helpM172 = radioAnswer(p2->chNo5, p2->chYes5);
    c.rentType = p2->chQEjare1->isChecked() ? 0 : p2->chQEjare2->isChecked() ? 1 : p2->chQEjare3->isChecked() ? 2 : -1;
    c.maleOrFemale = p1->cmb_MaleOrFemaleFlag->currentIndex();
    m_help->saveChoices(c);
    m_preparer->saveChoices(c);
    c.declarationKind = ui->cmb_EzhType->currentIndex();
    c.versionNo = HeaderSave::programVersion();

    const QString directorateCode = HeaderSave::applyControls(e, c);
    if (c.directorateIndex >= 0)
        p1->Edt_Edare->setText(directorateCode);

    e.post();
    e.edit();
    const bool ok = saveSet(&e, nullptr, nullptr);
    e.edit();
    onSaveResult(ok);
}

void TfrmEstate::ProcLoadTemp()
{
    if (m_writeBlocked)
        return;
    const bool ok = WorkingFile::ProcLoadTemp(m_dm, workingStore());
    m_chain->clearWorkingCopyDirty();
    onSaveResult(ok);
}

void TfrmEstate::procSaveTempFile()
{
    if (m_writeBlocked)
        return;
    const bool ok = WorkingFile::procSaveTempFile(m_dm, workingStore());
    m_chain->clearWorkingCopyDirty();
    onSaveResult(ok);
}

QString TfrmEstate::closeFieldName(EntryInputRules::CloseField field) const
{
    using F = EntryInputRules::CloseField;
    switch (field) {
    case F::FirstName: return p1->Edt_TaxPayerFirstName->objectName();
    case F::LastName: return p1->Edt_TaxPayerLastName->objectName();
    case F::PreFax: return p1->Edt_PreFax->objectName();
    case F::PreTel: return p1->Edt_PreTel->objectName();
    case F::Tel: return p1->Edt_TaxPayerTel->objectName();
    case F::Fax: return p1->Edt_TaxPayerFax->objectName();
    }
    return {};
}

bool TfrmEstate::FormCloseQuery()
{
    TClientDataSet &e = m_dm.qEstate;
    if (!isSent() && !m_writeBlocked) {
        if (RelicExemptionError) {
            MessageDlgRtl(u"لطفا مبالغ وارد شده را کنترل نمائيد!"_s, u"خطا در ورود مبالغ!"_s, mtError, mbOK);
            showPage(ui->Page6);
            setEditColor(p6->edt_IExemptionNationalRelic1, ErrorColor);
            if (p6->edt_IExemptionNationalRelic1->isEnabled())
                p6->edt_IExemptionNationalRelic1->setFocus(Qt::OtherFocusReason);
            return false;
        }

        m_lastSaveFailed = false;
        ProcSave();
        bool saveFailed = m_lastSaveFailed;
        if (e.asString(u"IRemainingPayableTaxS") != e.asString(u"CRemainingPayableTax")) {
            SumRemainingByRentType();
            ProcSave();
            saveFailed = saveFailed || m_lastSaveFailed;
        }
        ProcSaveOwnerInfo();
        saveFailed = saveFailed || m_lastSaveFailed;

        EntryInputRules::CloseIdentity id;
        id.firstName = p1->Edt_TaxPayerFirstName->text();
        id.lastName = p1->Edt_TaxPayerLastName->text();
        id.preTel = p1->Edt_PreTel->text();
        id.tel = p1->Edt_TaxPayerTel->text();
        id.preFax = p1->Edt_PreFax->text();
        id.fax = p1->Edt_TaxPayerFax->text();
        if (const auto failure = EntryInputRules::closeChecks(id)) {
            MessageDlgRtl(failure->message.text, failure->message.title, failure->message.kind, mbOK);
            showPage(ui->Page1);
            if (auto *w = findChild<QWidget *>(closeFieldName(failure->field)))
                w->setFocus(Qt::OtherFocusReason);
            return false;
        }

        // The last chance to keep what is only in memory: closing after a failed save loses it,
        // so the user decides.
        if (saveFailed) {
            const int answer
                = MessageDlgRtl(u"اطلاعات اظهارنامه در فايل ذخيره نشد و با بستن فرم از بين مي رود. آيا فرم بسته شود؟"_s,
                    u"توجه"_s, mtWarning, mbYes | mbNo);
            if (answer != mrYes)
                return false;
        }

        m_session.setHandBack({p1->Edt_TaxPayerFirstName->text() + u" "_s + p1->Edt_TaxPayerLastName->text(),
            p1->cmb_Orgir->currentIndex() >= 0 ? p1->cmb_Orgir->currentText() : QString(),
            declarationKindName(ui->cmb_EzhType->currentIndex())});
    }
    m_closing = true;
    if (e.active())
        e.close();
    return true;
}
