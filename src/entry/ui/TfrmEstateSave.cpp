// Saving the header, the working copy of the rows, and closing the form.
#include "entry/ui/TfrmEstate.h"

#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/HeaderSave.h"

#include "entry/ui/DeclarationKindChoice.h"
#include "entry/ui/HelpPaymentsPage.h"
#include "entry/ui/PreparerPage.h"
#include "entry/ui/PropertyRowsPage.h"
#include "entry/ui/SectionAPage.h"
#include "entry/ui/Table3Page.h"
#include "entry/ui/TaxpayerPage.h"
#include "ui_TfrmEstate.h"

using namespace Qt::StringLiterals;

// Writes the form's header controls into the declaration record and then writes the files. Nothing
// happens while the record is closed, once the declaration is sent, or while the files block
// writing. Each page fills its part of one HeaderControls, and applyControls writes them into the
// record and returns the directorate code that page 1 then shows.
void TfrmEstate::ProcSave()
{
    TClientDataSet &e = m_dm.qEstate;
    EntryFiles &files = m_session.files();
    if (!e.active() || isSent() || files.writesBlocked())
        return;

    HeaderControls c;
    m_taxpayer->saveInto(c);
    m_sectionA->saveAnswers(c);
    m_help->saveChoices(c);
    m_preparer->saveChoices(c);
    c.declarationKind = m_kind->kind();
    c.versionNo = HeaderSave::programVersion();

    const QString directorateCode = HeaderSave::applyControls(e, c);
    m_taxpayer->showDirectorateCode(directorateCode);

    // post puts the header into the record before the write, and edit reopens it. The edit after
    // the write leaves the record editable again, and the write's result goes to note.
    e.post();
    e.edit();
    const auto saved = files.write(&e, nullptr, nullptr);
    e.edit();
    files.note(saved);
}

// Returns false to keep the form open. A sent declaration, or one whose files block writing,
// closes at once without saving. Otherwise the header is saved, and saved again after
// SumRemainingByRentType when the two remaining-tax fields disagree. Then the owner row is saved.
// saveFailed gathers lastSaveFailed after each of these steps, and that flag is cleared once
// before the first.
bool TfrmEstate::FormCloseQuery()
{
    TClientDataSet &e = m_dm.qEstate;
    if (!isSent() && !m_session.files().writesBlocked()) {
        // A relic exemption error keeps the form open on page 6 with the error shown, before
        // anything is saved.
        if (m_session.computation().RelicExemptionError) {
            MessageDlgRtl(u"لطفا مبالغ وارد شده را کنترل نمائيد!"_s, u"خطا در ورود مبالغ!"_s, mtError, mbOK);
            showPage(ui->Page6);
            m_table3->showRelicError();
            return false;
        }

        EntryFiles &files = m_session.files();
        files.clearLastSaveFailed();
        ProcSave();
        bool saveFailed = files.lastSaveFailed();
        if (e.asString(u"IRemainingPayableTaxS") != e.asString(u"CRemainingPayableTax")) {
            m_table3->SumRemainingByRentType();
            ProcSave();
            saveFailed = saveFailed || files.lastSaveFailed();
        }
        m_rows->ProcSaveOwnerInfo();
        saveFailed = saveFailed || files.lastSaveFailed();

        // The identity checks run after the saves, so what was typed is already kept when a
        // failure sends the user back to the named field.
        if (const auto failure = EntryInputRules::closeChecks(m_taxpayer->closeIdentity())) {
            MessageDlgRtl(failure->message.text, failure->message.title, failure->message.kind, mbOK);
            showPage(ui->Page1);
            if (auto *w = findChild<QWidget *>(m_taxpayer->closeFieldName(failure->field)))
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

        m_session.setHandBack(
            {m_taxpayer->taxpayerName(), m_taxpayer->directorateName(), declarationKindName(m_kind->kind())});
    }
    m_closing = true;
    if (e.active())
        e.close();
    return true;
}
