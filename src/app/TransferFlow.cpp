/*
 * Sends one loaded declaration to the administration's service and turns what happens into a
 * Result for the caller to show. loadDeclaration fills the data module's estate and owner
 * datasets; a TransferFlow built on those datasets then calls send. send first runs
 * refusedLocally, then builds the payload. It writes each request's start and outcome to the
 * SendJournal kept beside the estate file. On acceptance it writes the trace code into both
 * datasets and saves them as one set. The journal is the shared state between sends: later calls
 * read it to refuse, pause or ask before sending again.
 */
#include "app/TransferFlow.h"

#include "app/CompletenessCheck.h"
#include "app/DataFolder.h"
#include "app/DeclarationFiles.h"
#include "app/DeclarationSet.h"
#include "app/TransferTexts.h"
#include "common/ReferenceTables.h"
#include "common/Settings.h"
#include "common/SolarDateText.h"
#include "data/TdmTaxreturn.h"
#include "transfer/DeclarationAnswer.h"
#include "transfer/DeclarationSubmission.h"
#include "transfer/SendJournal.h"
#include "transfer/ServiceContracts.h"
#include "transfer/SigningCertificate.h"
#include "transfer/SoapProxy.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
namespace Texts = TransferTexts;

namespace {

// A failed write is tried again this often after the first attempt.
constexpr int kSaveRetries = 4;

// The service asks for this long a pause after -61.
constexpr int kBusySeconds = 120;

bool isEmptyOrNull(const QVariant &v)
{
    // Empty means an invalid variant, or one whose text is empty.
    return !v.isValid() || v.toString().isEmpty();
}

// The trace code goes into the declaration and its first row as one save of the set.
bool saveWithRetries(const QString &estateFile, const TClientDataSet &estate, const TClientDataSet *owners)
{
    DeclarationSet set(estateFile);
    // Attempts run from 0 to kSaveRetries inclusive, so a set that keeps failing is tried five
    // times before false is returned.
    for (int attempt = 0; attempt <= kSaveRetries; ++attempt) {
        if (set.save(&estate, owners))
            return true;
    }
    return false;
}

} // namespace

DeclarationSendValues DeclarationSendValues::of(const TClientDataSet &estate, const PermitHolderCredentials &sender)
{
    DeclarationSendValues v;
    const QVariant nationality = estate.value(u"TaxPayerNationality");
    // A nationality of 0 takes NationalCode and 1 takes OtherNationalityCode; a missing or any
    // other value leaves taxpayerCode empty.
    if (nationality.isValid() && nationality.toInt() == 0)
        v.taxpayerCode = estate.value(u"NationalCode").toString();
    else if (nationality.isValid() && nationality.toInt() == 1)
        v.taxpayerCode = estate.value(u"OtherNationalityCode").toString();

    const QVariant mainId = estate.value(u"ResField5");
    if (!isEmptyOrNull(mainId))
        v.mainId = mainId.toString().trimmed().toLongLong();

    const QString toDate = estate.value(u"ToDate").toString();
    if (!toDate.isEmpty())
        v.actYear = toDate.left(4).toInt();
    v.toDate = QString::number(v.actYear) + toDate.mid(5, 2) + toDate.mid(8, 2);

    if (sender.isComplete())
        v.userpass = sender.userName() + u',' + sender.password();
    v.cellPhone = estate.value(u"TaxPayerCellPhone").toString();

    const QVariant printType = estate.value(u"PrintType");
    // A non-zero PrintType is used as it stands. Otherwise the kind is 1 without a ResField5 main
    // id and 3 with one.
    if (printType.isValid() && printType.toInt() != 0)
        v.kind = quint8(printType.toInt());
    else
        v.kind = isEmptyOrNull(estate.value(u"ResField5")) ? 1 : 3;
    return v;
}

Expected<TransferFlow::Loaded> TransferFlow::loadDeclaration(
    TdmTaxreturn &dm, const QString &estateFile, const QString &ownerFolder, const QString &fileName)
{
    auto &client = TClientEncryptDecrypt::instance();
    // Only the estate file is known here; the owner and temp paths are filled once the taxpayer's
    // folder is known.
    Loaded loaded {{estateFile, {}, {}}};
    // Opened as a set, so that a mix left by a save cut short is never what is sent: the last
    // complete set opens instead.
    DeclarationSet set(estateFile);
    if (auto read = set.load(&dm.qEstate, &dm.qOwnerInfo); !read)
        return Failure {read.error()};
    dm.qEstate.first();
    const QVariant nationality = dm.qEstate.value(u"TaxPayerNationality");
    // With no usable nationality, the function returns early with namesTaxpayer false and the
    // owner and temp paths left empty.
    if (!nationality.isValid() || (nationality.toInt() != 0 && nationality.toInt() != 1)) {
        loaded.namesTaxpayer = false;
        return loaded;
    }

    // With no folder given, the rows are looked for in the taxpayer's own data folder, named by
    // the code that DeclarationSendValues derives.
    const QString folder = ownerFolder.isEmpty()
        ? DataFolder::taxpayerDir(DeclarationSendValues::of(dm.qEstate).taxpayerCode)
        : ownerFolder;
    loaded.paths.ownerFile = DeclarationFiles::ownerFilePath(folder, fileName);
    loaded.paths.tempFile = DeclarationFiles::tempFilePath(folder, fileName);
    // When the rows file is the one the set already loaded, nothing more is read.
    if (QFileInfo(loaded.paths.ownerFile) == QFileInfo(set.paths().files[DeclarationSet::Rows]))
        return loaded;
    // Rows kept in another folder than the declaration: read on their own.
    dm.qOwnerInfo.close();
    // The dataset is closed before loading and reopened after, so its rows come only from the
    // separate file.
    if (!client.LoadDataSetFromFile(loaded.paths.ownerFile, dm.qOwnerInfo))
        return Failure {client.lastError()};
    dm.qOwnerInfo.open();
    return loaded;
}

TransferFlow::TransferFlow(TdmTaxreturn &dm, DeclarationPaths paths, PermitHolderCredentials sender)
    : m_dm(dm)
    , m_paths(std::move(paths))
    , m_sender(std::move(sender))
{
}

std::optional<TransferFlow::Result> TransferFlow::refusedLocally(bool resendUnknown) const
{
    TdmTaxreturn &dm = m_dm;
    Result r;
    // The checks run in a fixed order: trace code, journal acceptance, completeness, pause, then
    // unknown outcome. An incomplete declaration is therefore reported even during a pause.
    if (!isEmptyOrNull(dm.qEstate.value(u"TraceCode"))) {
        r.outcome = Outcome::AlreadySent;
        r.traceCode = dm.qEstate.value(u"TraceCode").toString();
        r.message = r.traceCode;
        r.title = Texts::AlreadySentTitle.toString();
        return r;
    }
    const SendJournal::State journal = SendJournal(m_paths.estateFile).state();
    if (journal.kind == SendJournal::State::Accepted) {
        // Accepted, but its trace code could not be stored in the declaration.
        r.outcome = Outcome::AlreadySent;
        r.traceCode = journal.traceCode;
        r.message = r.traceCode;
        r.title = Texts::AlreadySentTitle.toString();
        return r;
    }
    const CompletenessResult check = CompletenessCheck::procControl(dm.qEstate, dm.qOwnerInfo);
    if (!check.complete()) {
        r.outcome = Outcome::Incomplete;
        r.missing = check.lines;
        return r;
    }
    if (journal.kind == SendJournal::State::Busy) {
        r.outcome = Outcome::Busy;
        r.code = -61;
        r.busyUntil = journal.busyUntil;
        // Remaining milliseconds are rounded up to whole seconds, with at least 1. For example,
        // 1500 ms gives (1500+999)/1000 = 2, and a pause end already past gives 1.
        const qint64 wait
            = std::max<qint64>(1, (QDateTime::currentDateTimeUtc().msecsTo(journal.busyUntil) + 999) / 1000);
        r.message
            = Texts::BusyLocally.toString().arg(wait).arg(journal.busyUntil.toLocalTime().toString(u"HH:mm:ss"_s));
        r.title = Texts::RefusalTitlePrefix.toString() + u"-61"_s;
        return r;
    }
    // With resendUnknown set, an unknown earlier outcome no longer stops the send.
    if (journal.kind == SendJournal::State::Unknown && !resendUnknown) {
        r.outcome = Outcome::UnknownBefore;
        r.attemptTime = journal.attemptTime;
        r.message = resendQuestion(journal.attemptTime);
        r.title = Texts::UnknownTitle.toString();
        return r;
    }
    return std::nullopt;
}

TransferFlow::Result TransferFlow::outcomeOf(const DeclarationAnswer &a) const
{
    Result r;
    r.code = a.resultCode();
    // Only an Unknown answer counts as a request that left.
    r.requestSent = a.kind == DeclarationAnswer::Kind::Unknown;
    switch (a.kind) {
    case DeclarationAnswer::Kind::Accepted: break;
    case DeclarationAnswer::Kind::ErrorCode:
        r.outcome = a.code == -61 ? Outcome::Busy : Outcome::Refused;
        // The pause end is read back from the journal, where send's journalled call has just
        // recorded it. Now plus kBusySeconds is used when the journal holds no valid time.
        if (a.code == -61)
            r.busyUntil = SendJournal(m_paths.estateFile).state().busyUntil;
        if (a.code == -61 && !r.busyUntil.isValid())
            r.busyUntil = QDateTime::currentDateTimeUtc().addSecs(kBusySeconds);
        r.message = TClientEncryptDecrypt::ErrorCodeMessage(a.code);
        r.title = Texts::RefusalTitlePrefix.toString() + QString::number(a.code);
        break;
    case DeclarationAnswer::Kind::NotSent:
        r.outcome = Outcome::NotSent;
        r.title = Texts::RefusalTitlePrefix.toString() + QString::number(a.code);
        switch (a.failure) {
        case ServiceFailure::NotConnected: r.message = Texts::NotConnected.toString(); break;
        case ServiceFailure::TimedOut: r.message = Texts::TimedOutBeforeSent.toString().arg(a.timeoutSeconds); break;
        case ServiceFailure::Cancelled: r.message = Texts::CancelledBeforeSent.toString(); break;
        case ServiceFailure::Dropped: r.message = Texts::DroppedBeforeSent.toString(); break;
        default: r.message = TClientEncryptDecrypt::ErrorCodeMessage(a.code); break;
        }
        break;
    case DeclarationAnswer::Kind::Unknown:
        r.outcome = Outcome::Unknown;
        r.title = Texts::UnknownTitle.toString();
        switch (a.failure) {
        case ServiceFailure::TimedOut: r.message = Texts::TimedOutAfterSent.toString().arg(a.timeoutSeconds); break;
        case ServiceFailure::Cancelled: r.message = Texts::CancelledAfterSent.toString(); break;
        case ServiceFailure::Dropped: r.message = Texts::DroppedAfterSent.toString(); break;
        case ServiceFailure::HttpError:
        case ServiceFailure::Fault: r.message = Texts::ServiceFailedAfterSent.toString(); break;
        default: r.message = Texts::OddAnswer.toString(); break;
        }
        r.message += u' ' + Texts::UnknownAdvice.toString();
        break;
    }
    return r;
}

namespace {

// Turns an answer into the journal's outcome record. A -61 refusal stores its pause end, and a
// Malformed unknown answer keeps the raw answer text.
SendJournal::Result journalResult(const DeclarationAnswer &a)
{
    SendJournal::Result j;
    switch (a.kind) {
    case DeclarationAnswer::Kind::Accepted:
        j.outcome = SendJournal::Outcome::Accepted;
        j.traceCode = a.traceCode;
        j.exportDate = a.exportDate;
        break;
    case DeclarationAnswer::Kind::ErrorCode:
        j.outcome = a.code == -61 ? SendJournal::Outcome::Busy : SendJournal::Outcome::Refused;
        j.code = a.code;
        if (a.code == -61)
            j.busyUntil = QDateTime::currentDateTimeUtc().addSecs(kBusySeconds);
        break;
    case DeclarationAnswer::Kind::NotSent:
        j.outcome = SendJournal::Outcome::NotSent;
        j.reason = a.error;
        break;
    case DeclarationAnswer::Kind::Unknown:
        j.outcome = SendJournal::Outcome::Unknown;
        j.reason = a.error;
        if (a.failure == ServiceFailure::Malformed)
            j.resultText = a.text;
        break;
    }
    return j;
}

} // namespace

TransferFlow::Result TransferFlow::send(
    const QString &signedMessage, const SigningCertificate *signer, const QString &payloadKey, bool resendUnknown)
{
    // Refusing here means nothing is built, journalled or sent.
    if (auto refused = refusedLocally(resendUnknown))
        return *refused;
    Result r;
    TClientDataSet &estate = m_dm.qEstate;
    TClientDataSet &owners = m_dm.qOwnerInfo;

    const DeclarationSendValues v = DeclarationSendValues::of(estate, m_sender);
    // A send is signed only when both a signed message and a signer are given. The flag sets
    // declarationType to 15 rather than 25, the uniqueCode to the signed message, and SignFlag to
    // "1" rather than "2".
    const bool signedSend = !signedMessage.isEmpty() && signer;
    auto &client = TClientEncryptDecrypt::instance();
    client.setPayloadKey(payloadKey);

    QString payloadError;
    const QString payload = client.BuildDeclarationPayload(estate, owners, 70, 172, 173, &payloadError);
    // An empty payload stops the send only when an error text came with it.
    if (payload.isEmpty() && !payloadError.isEmpty()) {
        r.outcome = Outcome::NotSendable;
        r.message = payloadError;
        r.title = Texts::LoadFailedTitle.toString();
        return r;
    }

    DeclarationSubmission s;
    s.declarationType = signedSend ? 15 : 25;
    s.payload = payload;
    s.uniqueCode = signedSend ? signedMessage : v.taxpayerCode;
    s.certflag = v.mainId;
    if (signedSend)
        s.certificate = *signer;
    s.toDate = v.toDate;
    s.followCode = v.taxpayerCode;
    s.userpass = v.userpass;
    s.declarationKind = v.kind;
    s.CELLPHONE = v.cellPhone;

    // Every request is in the journal, on the disk, before it leaves; its outcome after.
    SendJournal journal(m_paths.estateFile);
    const QString endpoint = SoapProxy::endpointAddress(Settings::instance().text(SettingKey::DeclarationServiceUrl),
        ServiceContracts::taxDeclarationService().endpointPath);
    QString journalError;
    // When the start line cannot be written, the call is never made and the lambda gives nullopt,
    // with journalError set. The outcome is recorded before the answer is returned, so later
    // readers of the journal see it.
    auto journalled = [&](const QString &operation, const auto &call) -> std::optional<DeclarationAnswer> {
        if (!journal.recordStart(
                {operation, v.kind, s.declarationType, TClientEncryptDecrypt::HashText(payload, 2), endpoint},
                &journalError))
            return std::nullopt;
        const DeclarationAnswer answer = call();
        // A failed outcome line leaves the attempt open, which reads as unknown: the safe side.
        QString ignored;
        journal.recordOutcome(journalResult(answer), &ignored);
        return answer;
    };
    auto answer = journalled(u"SaveData"_s, [&] { return client.SendDeclaration(s); });
    // The confirmation call replaces the first answer, so every result from here on reflects the
    // second call. Its journal start can fail too, leaving the answer as nullopt.
    if (answer && answer->kind == DeclarationAnswer::Kind::ErrorCode
        && (answer->code == -401 || answer->code == -402)) {
        // The administration asks to confirm the declaration once more, under the taxpayer code.
        r.secondCall = true;
        answer = journalled(u"CallSaveDataAgainNatural"_s, [&] {
            return client.SaveDeclarationAgain(
                s.declarationType, payload, v.taxpayerCode, QString(), v.mainId, v.actYear, v.taxpayerCode);
        });
    }
    if (!answer) {
        r.outcome = Outcome::NotSendable;
        r.message = journalError;
        r.title = Texts::LoadFailedTitle.toString();
        return r;
    }
    if (!answer->accepted()) {
        // outcomeOf builds a fresh Result, so the second-call flag is carried over by hand.
        const bool second = r.secondCall;
        r = outcomeOf(*answer);
        r.secondCall = second;
        return r;
    }
    r.code = 0;
    const QString traceCode = answer->traceCode;
    const QString exportDate = answer->exportDate;
    const int traceCodeSize = estate.fieldDefs().at(estate.field(u"TraceCode")).size;
    // A field size of 0 skips the check. With a size of 20, a 25-character code is neither stored
    // nor cut short.
    if (traceCodeSize > 0 && traceCode.size() > traceCodeSize) {
        // Cut short it would name another declaration: the journal keeps it and refuses
        // every further send of this one.
        r.outcome = Outcome::Accepted;
        r.traceCode = traceCode;
        r.exportDate = exportDate;
        r.saved = false;
        r.message = Texts::TraceCodeTooLong.toString().arg(traceCode).arg(traceCodeSize);
        r.title = Texts::SentTitle.toString();
        return r;
    }

    r.outcome = Outcome::Accepted;
    r.traceCode = traceCode;
    r.exportDate = exportDate;
    estate.edit();
    estate.setValue(u"SignFlag", signedSend ? u"1"_s : u"2"_s);
    estate.setValue(u"TraceCode", traceCode);
    estate.setValue(u"ExportDate", exportDate);
    // PrintType is written only when it is null; ResField8 then receives the same kind as text.
    if (estate.isNull(u"PrintType")) {
        estate.setValue(u"PrintType", int(v.kind));
        estate.setValue(u"ResField8", QString::number(v.kind));
    }
    estate.post();

    // The first property row carries the trace code too; the listing shows a declaration only
    // while both agree.
    if (!owners.locate(u"FId", 1))
        owners.first();
    if (!owners.isEmpty()) {
        owners.edit();
        owners.setValue(u"TraceCode", traceCode);
        owners.post();
    }
    // An empty owner dataset is saved without rows but still counts as not saved, since the
    // listing needs both files to carry the code.
    const bool saved
        = saveWithRetries(m_paths.estateFile, estate, owners.isEmpty() ? nullptr : &owners) && !owners.isEmpty();
    estate.edit();
    r.saved = saved;
    r.message = r.saved ? Texts::Sent.toString() : notSavedMessage(traceCode);
    r.title = Texts::SentTitle.toString();
    return r;
}

bool TransferFlow::directorateMatchesProvince(const TClientDataSet &estate)
{
    const QVariant directorate = estate.value(u"EdareKolCode");
    const QVariant province = estate.value(u"WorkPlaceProvince1");
    // When either code is missing, the check passes without comparing.
    if (!directorate.isValid() || !province.isValid())
        return true;
    return IsEdareKolInProvince(EdareKolCodeToIndex(directorate.toString()), ProvinceStrToIndex(province.toString()));
}

QString TransferFlow::notSavedMessage(const QString &traceCode)
{
    return Texts::SentNotSaved.toString().arg(traceCode);
}

bool TransferFlow::splitResult(const QString &result, QString *traceCode, QString *exportDate)
{
    const DeclarationAnswer a = DeclarationAnswer::fromText(result);
    // On a result that is not an acceptance, the output strings are left untouched.
    if (!a.accepted())
        return false;
    *traceCode = a.traceCode;
    *exportDate = a.exportDate;
    return true;
}

QString TransferFlow::localTimeText(const QDateTime &time)
{
    // An invalid time gives an empty text, which the resend question then shows as blank.
    if (!time.isValid())
        return QString();
    return SolarDateText(time) + u' ' + time.toLocalTime().time().toString(u"HH:mm"_s);
}

QString TransferFlow::resendQuestion(const QDateTime &attemptTime)
{
    return Texts::ResendQuestion.toString().arg(localTimeText(attemptTime));
}
