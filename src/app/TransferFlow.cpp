#include "app/TransferFlow.h"

#include "app/CompletenessCheck.h"
#include "app/DataFolder.h"
#include "app/DeclarationFiles.h"
#include "app/DeclarationSet.h"
#include "app/TransferTexts.h"
#include "common/ReferenceTables.h"
#include "common/Un_Global.h"
#include "data/TdmTaxreturn.h"
#include "transfer/DeclarationSubmission.h"
#include "transfer/SigningCertificate.h"
#include "transfer/TClientEncryptDecrypt.h"

using namespace Qt::StringLiterals;
namespace Texts = TransferTexts;

namespace {

// A failed write is tried again this often after the first attempt.
constexpr int kSaveRetries = 4;

bool isEmptyOrNull(const QVariant &v)
{
    return !v.isValid() || v.toString().isEmpty();
}

// The trace code goes into the declaration and its first row as one save of the set.
bool saveWithRetries(const TClientDataSet &estate, const TClientDataSet *owners)
{
    DeclarationSet set(Un_Global::CurrentEstateFile);
    for (int attempt = 0; attempt <= kSaveRetries; ++attempt) {
        if (set.save(&estate, owners))
            return true;
    }
    return false;
}

} // namespace

DeclarationSendValues DeclarationSendValues::of(const TClientDataSet &estate)
{
    DeclarationSendValues v;
    const QVariant nationality = estate.value(u"TaxPayerNationality");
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

    if (!Un_Global::AuthUserName.isEmpty() && !Un_Global::AuthUserPassword.isEmpty())
        v.userpass = Un_Global::AuthUserName + u',' + Un_Global::AuthUserPassword;
    v.cellPhone = estate.value(u"TaxPayerCellPhone").toString();

    const QVariant printType = estate.value(u"PrintType");
    if (printType.isValid() && printType.toInt() != 0)
        v.kind = quint8(printType.toInt());
    else
        v.kind = isEmptyOrNull(estate.value(u"ResField5")) ? 1 : 3;
    return v;
}

TransferFlow::Load TransferFlow::loadDeclaration(
    TdmTaxreturn &dm, const QString &estateFile, const QString &ownerFolder, const QString &fileName, QString *error)
{
    auto &client = TClientEncryptDecrypt::instance();
    Un_Global::CurrentEstateFile = estateFile;
    dm.qEstate.close();
    if (!client.LoadDataSetFromFile(estateFile, dm.qEstate)) {
        *error = client.lastError();
        return Load::Failed;
    }
    dm.qEstate.open();
    dm.qEstate.first();
    const QVariant nationality = dm.qEstate.value(u"TaxPayerNationality");
    if (!nationality.isValid() || (nationality.toInt() != 0 && nationality.toInt() != 1))
        return Load::NoTaxpayer;

    const QString folder = ownerFolder.isEmpty()
        ? DataFolder::taxpayerDir(DeclarationSendValues::of(dm.qEstate).taxpayerCode)
        : ownerFolder;
    Un_Global::CurrentOwnerFile = DeclarationFiles::ownerFilePath(folder, fileName);
    Un_Global::CurrentTempFile = DeclarationFiles::tempFilePath(folder, fileName);
    dm.qOwnerInfo.close();
    if (!client.LoadDataSetFromFile(Un_Global::CurrentOwnerFile, dm.qOwnerInfo)) {
        *error = client.lastError();
        return Load::Failed;
    }
    dm.qOwnerInfo.open();
    return Load::Loaded;
}

std::optional<TransferFlow::Result> TransferFlow::refusedLocally(TdmTaxreturn &dm)
{
    Result r;
    if (!isEmptyOrNull(dm.qEstate.value(u"TraceCode"))) {
        r.outcome = Outcome::AlreadySent;
        r.traceCode = dm.qEstate.value(u"TraceCode").toString();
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
    return std::nullopt;
}

TransferFlow::Result TransferFlow::send(
    TdmTaxreturn &dm, const QString &signedMessage, const SigningCertificate *signer, const QString &payloadKey)
{
    if (auto refused = refusedLocally(dm))
        return *refused;
    Result r;
    TClientDataSet &estate = dm.qEstate;
    TClientDataSet &owners = dm.qOwnerInfo;

    const DeclarationSendValues v = DeclarationSendValues::of(estate);
    const bool signedSend = !signedMessage.isEmpty() && signer;
    auto &client = TClientEncryptDecrypt::instance();
    client.setPayloadKey(payloadKey);

    QString payloadError;
    const QString payload = client.BuildDeclarationPayload(estate, owners, 70, 172, 173, &payloadError);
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
    qint64 result = client.SendDeclaration(s);
    if (result == -401 || result == -402) {
        // The administration asks to confirm the declaration once more, under the taxpayer code.
        r.secondCall = true;
        result = client.SaveDeclarationAgain(
            s.declarationType, payload, v.taxpayerCode, QString(), v.mainId, v.actYear, v.taxpayerCode);
    }
    r.code = result;
    const QString text = QString::number(result);

    QString traceCode;
    QString exportDate;
    if (result < 0 || !splitResult(text, &traceCode, &exportDate)) {
        r.outcome = Outcome::Refused;
        r.message = result < 0 ? TClientEncryptDecrypt::ErrorCodeMessage(result) : Texts::Unclassified.toString();
        r.title = Texts::RefusalTitlePrefix.toString() + text;
        return r;
    }

    r.outcome = Outcome::Accepted;
    r.traceCode = traceCode;
    r.exportDate = exportDate;
    estate.edit();
    estate.setValue(u"SignFlag", signedSend ? u"1"_s : u"2"_s);
    estate.setValue(u"TraceCode", traceCode);
    estate.setValue(u"ExportDate", exportDate);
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
    const bool saved = saveWithRetries(estate, owners.isEmpty() ? nullptr : &owners) && !owners.isEmpty();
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
    if (result.size() < 10)
        return false;
    for (QChar c : result) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const QString date = result.mid(result.size() - 9, 8);
    *traceCode = result.left(result.size() - 9);
    *exportDate = date.left(4) + u'/' + date.mid(4, 2) + u'/' + date.mid(6, 2);
    return true;
}
