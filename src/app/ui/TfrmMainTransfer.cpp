// Sending the selected declaration to the administration: the window's part. What is sent,
// refused and stored is decided by TransferFlow; here the commands, panels and grid follow.
#include "app/CompletenessCheck.h"
#include "app/DeclarationListing.h"
#include "app/DeclarationLock.h"
#include "app/TransferFlow.h"
#include "app/TransferTexts.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "common/Prompter.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "transfer/ui/TFrm_DigitalSign.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QDateTime>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
namespace Texts = TransferTexts;

namespace {

// The certificate window of the signed send under way: its signature and signer are what the
// confirmed send uses. Null for an unsigned send.
const TFrm_DigitalSign *g_signature = nullptr;

// The user has already agreed to resend a declaration whose last outcome is unknown (asked
// before the certificate window of a signed send).
bool g_resendConfirmed = false;

// Asks before a declaration whose last send has an unknown outcome goes out again; No is the
// default, because Yes may file it twice.
bool confirmResend(const TransferFlow::Result &refused)
{
    PromptMessage question {refused.message, refused.title, mtWarning, mbYes | mbNo};
    question.defaultButton = mbNo;
    return prompter().message(question) == mrYes;
}

// Seconds until the pause the service asked for ends, at least one.
short secondsUntil(const QDateTime &until)
{
    const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(until);
    return short(std::clamp<qint64>((ms + 999) / 1000, 1, 3600));
}

} // namespace

bool TfrmMain::loadDeclarationForSending()
{
    // Without declaration rows the data module is sent as it stands.
    if (gridRowCount() <= 1)
        return true;
    const int row = selectedGridRow();
    if (row < 1 || row > ListBox_Ok.size() || row > list_FileNameOk.size())
        return false;
    // The declaration tried is the current one, however far its loading got.
    m_current = {ListBox_Ok[row - 1], {}, {}};
    const auto loaded = TransferFlow::loadDeclaration(
        TdmTaxreturn::instance(), ListBox_Ok[row - 1], QString(), list_FileNameOk[row - 1]);
    if (!loaded) {
        MessageDlgRtl(loaded.error(), Texts::LoadFailedTitle.toString(), mtError, mbOK);
        return false;
    }
    m_current = loaded->paths;
    return loaded->namesTaxpayer;
}

void TfrmMain::lbTranferUnSignClick()
{
    if (SendInProgress)
        return;
    g_signature = nullptr;
    Pn_ControlFields->hide();
    Btn_TransferOk->setEnabled(true);
    grp_SendOk->show();
    grp_SendOk->raise();
    SelectedGridRow = short(selectedGridRow());
}

void TfrmMain::lbTranferSignClick()
{
    if (SendInProgress)
        return;
    g_signature = nullptr;
    if (gridRowCount() <= 1 || !loadDeclarationForSending())
        return;
    TdmTaxreturn &dm = TdmTaxreturn::instance();
    const CompletenessResult check = CompletenessCheck::procControl(dm.qEstate, dm.qOwnerInfo);
    if (!check.complete()) {
        showMissingItems(check);
        return;
    }
    if (const auto refused = TransferFlow(dm, m_current).refusedLocally()) {
        // A resend is agreed to before any PIN is asked for; the other refusals are told by
        // the confirmed send itself.
        if (refused->outcome == TransferFlow::Outcome::UnknownBefore) {
            if (!confirmResend(*refused))
                return;
        } else {
            Btn_TransferOkClick();
            return;
        }
    }
    if (!TransferFlow::directorateMatchesProvince(dm.qEstate)
        && MessageDlgRtl(
               Texts::DirectorateQuestion.toString(), Texts::QuestionTitle.toString(), mtConfirmation, mbYes | mbNo)
            == mrNo)
        return;

    // The signer belongs to the window: the send runs before the window is freed.
    const auto window = std::make_unique<TFrm_DigitalSign>(this);
    window->setNationalCode(dm.qEstate.value(u"NationalCode").toString());
    window->exec();
    if (window->SignedMessage().isEmpty() || !window->SignerCertificate())
        return;
    g_signature = window.get();
    g_resendConfirmed = true;
    Btn_TransferOkClick();
    g_resendConfirmed = false;
    g_signature = nullptr;
}

void TfrmMain::Btn_TransferOkClick()
{
    // The progress window of a service call lets events through until it appears: a second
    // send must not start inside the first.
    if (SendInProgress)
        return;
    grp_SendOk->hide();
    if (!loadDeclarationForSending())
        return;
    // Held from reading the declaration to writing its trace code back; read again under it.
    DeclarationLock lock(m_current.estateFile);
    if (!lock.tryLock()) {
        MessageDlgRtl(lock.holderText(), Texts::LoadFailedTitle.toString(), mtError, mbOK);
        return;
    }
    if (!loadDeclarationForSending())
        return;
    TdmTaxreturn &dm = TdmTaxreturn::instance();
    TransferFlow flow(dm, m_current, m_permitHolder.credentials());
    bool resendConfirmed = g_resendConfirmed;
    for (auto refused = flow.refusedLocally(resendConfirmed); refused; refused = flow.refusedLocally(resendConfirmed)) {
        switch (refused->outcome) {
        case TransferFlow::Outcome::AlreadySent:
            Btn_TransferOk->setEnabled(true);
            MessageDlgRtl(refused->message, refused->title, mtInformation, mbOK);
            return;
        case TransferFlow::Outcome::Busy:
            MessageDlgRtl(refused->message, refused->title, mtInformation, mbOK);
            startResendCountdown(secondsUntil(refused->busyUntil));
            Btn_TransferOk->setEnabled(false);
            return;
        case TransferFlow::Outcome::UnknownBefore:
            if (!confirmResend(*refused))
                return;
            resendConfirmed = true;
            break;
        default: showMissingItems(CompletenessCheck::procControl(dm.qEstate, dm.qOwnerInfo)); return;
        }
    }

    SendInProgress = true;
    CloseAllowed = false;
    Btn_TransferOk->setEnabled(false);
    lbTranferSign->setEnabled(false);
    const QString signedMessage = g_signature ? g_signature->SignedMessage() : QString();
    const SigningCertificate *signer = g_signature ? &*g_signature->SignerCertificate() : nullptr;
    // Nothing else may load another declaration into the data module while this one is out.
    setEnabled(false);
    const TransferFlow::Result result = flow.send(signedMessage, signer, PayloadKey, resendConfirmed);
    setEnabled(true);
    lbTranferUnSign->setEnabled(true);
    lbTranferSign->setEnabled(true);
    Btn_TransferOk->setEnabled(true);
    SendInProgress = false;
    CloseAllowed = true;

    if (result.outcome != TransferFlow::Outcome::Accepted) {
        lbTimer->hide();
        const bool unknown = result.outcome == TransferFlow::Outcome::Unknown;
        MessageDlgRtl(result.message, result.title, unknown ? mtWarning : mtInformation, mbOK);
        if (result.outcome == TransferFlow::Outcome::Busy) {
            startResendCountdown(secondsUntil(result.busyUntil));
            Btn_TransferOk->setEnabled(false);
        }
        const int row = selectedGridRow();
        if (unknown && row > 0 && row < gridRowCount())
            setGridText(row, 4, DeclarationListing::unknownStatus(QDateTime::currentDateTimeUtc()));
        return;
    }

    SelectedGridRow = short(selectedGridRow());
    MessageDlgRtl(
        Texts::sentMessage(result.traceCode, result.exportDate), Texts::SentTitle.toString(), mtInformation, mbOK);
    if (!result.saved)
        MessageDlgRtl(result.message, Texts::LoadFailedTitle.toString(), mtWarning, mbOK);
    if (SelectedGridRow > 0 && SelectedGridRow < gridRowCount()) {
        setGridText(SelectedGridRow, 4, Texts::GridSent.toString());
        setGridText(SelectedGridRow, 5, result.traceCode);
    }
    lbTranferUnSign->setEnabled(false);
    lbTranferSign->setEnabled(false);
}
