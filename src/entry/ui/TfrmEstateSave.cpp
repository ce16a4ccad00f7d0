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
#include "entry/ui/SectionAPage.h"
#include "entry/ui/TaxpayerPage.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

using namespace Qt::StringLiterals;

void TfrmEstate::onSaveResult(const Expected<> &saved)
{
    m_lastSaveFailed = !saved;
    if (saved) {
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
    if (const QString reason = saved.error(); !reason.isEmpty())
        text += u"\n"_s + reason;
    MessageDlgRtl(text, u"خطا"_s, mtError, mbOK);
}

void TfrmEstate::onLoadFailure(const QString &reason)
{
    // Saving over a file that could not be read would destroy what it still holds.
    m_writeBlocked = true;
    QString text = u"اطلاعات اظهارنامه از فايل خوانده نشد. تغييرات اين اظهارنامه ذخيره نخواهد شد."_s;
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
    m_taxpayer->saveInto(c);
    m_sectionA->saveAnswers(c);
    m_help->saveChoices(c);
    m_preparer->saveChoices(c);
    c.declarationKind = ui->cmb_EzhType->currentIndex();
    c.versionNo = HeaderSave::programVersion();

    const QString directorateCode = HeaderSave::applyControls(e, c);
    m_taxpayer->showDirectorateCode(directorateCode);

    e.post();
    e.edit();
    const auto saved = saveSet(&e, nullptr, nullptr);
    e.edit();
    onSaveResult(saved);
}

void TfrmEstate::ProcLoadTemp()
{
    if (m_writeBlocked)
        return;
    const auto saved = WorkingFile::ProcLoadTemp(m_dm, workingStore());
    m_chain->clearWorkingCopyDirty();
    onSaveResult(saved);
}

void TfrmEstate::procSaveTempFile()
{
    if (m_writeBlocked)
        return;
    const auto saved = WorkingFile::procSaveTempFile(m_dm, workingStore());
    m_chain->clearWorkingCopyDirty();
    onSaveResult(saved);
}

QString TfrmEstate::closeFieldName(EntryInputRules::CloseField field) const
{
    return m_taxpayer->closeFieldName(field);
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

        if (const auto failure = EntryInputRules::closeChecks(m_taxpayer->closeIdentity())) {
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

        m_session.setHandBack({m_taxpayer->taxpayerName(), m_taxpayer->directorateName(),
            declarationKindName(ui->cmb_EzhType->currentIndex())});
    }
    m_closing = true;
    if (e.active())
        e.close();
    return true;
}
