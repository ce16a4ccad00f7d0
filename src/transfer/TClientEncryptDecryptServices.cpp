// The calls to the administration's services.
#include "transfer/TClientEncryptDecrypt.h"

#include "common/Cp1256.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "transfer/DesCipher.h"
#include "transfer/MachineInfo.h"
#include "transfer/ServiceErrorCodes.h"
#include "transfer/TaxDeclarationWebServiceSoap.h"
#include "transfer/TaxpayersAuthenticationSoap.h"
#include "transfer/txr98Soap.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace {

// Fixed parts of every error report.
const QString kReportTail = u",Version:version.dll,NetworkType:1"_s;

// Reads one configured value as text at the time of the call; every address, key and service
// credential below comes through here.
QString setting(SettingKey key)
{
    return Settings::instance().text(key);
}

QString normalizedBase(const QString &address)
{
    QString s = address.trimmed();
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

} // namespace

QString TClientEncryptDecrypt::ErrorCodeMessage(qint64 code)
{
    return ServiceErrorCodes::message(code);
}

QString TClientEncryptDecrypt::GetAdapterMacAddress()
{
    return MachineInfo::adapterMacAddress();
}

QString TClientEncryptDecrypt::GetActiveMacAddress()
{
    return MachineInfo::activeMacAddress();
}

QString TClientEncryptDecrypt::LogServiceError(const QString &followCode, const QString &message)
{
    // All attempts of one report share one time-out, so a silent management host delays the
    // user's message by one time-out at most.
    const qint64 budgetMs = qint64(SoapTransport().timeoutSeconds()) * 1000;
    // Starts at attempt 1. For example, a 30-second transport time-out gives a 30000 ms budget for
    // the call and its one possible retry together.
    return logServiceError(followCode, message, 1, QDeadlineTimer(budgetMs));
}

QString TClientEncryptDecrypt::logServiceError(
    const QString &followCode, const QString &message, int attempt, const QDeadlineTimer &deadline)
{
    // A report of a failed report is made once; after that the failure is given up. What is
    // left of the budget must be worth a call.
    constexpr int kMaxAttempts = 2;
    constexpr qint64 kMinCallMs = 250;
    const qint64 leftMs = deadline.remainingTime();
    // With fewer than 250 ms left, no call is made and "-100" is returned. For example, if the
    // first call used 29900 of 30000 ms, the retry never happens; a zero budget ends here at once.
    if (leftMs < kMinCallMs)
        return u"-100"_s;
    auto transport = std::make_shared<SoapTransport>();
    // The transport gets exactly what is left of the shared deadline, not its own default
    // time-out.
    transport->setTimeoutMilliseconds(leftMs);
    // Bound to the management host's base address, with no WSDL and no replacement address.
    auto service = GetFollowCodeService(setting(SettingKey::ManagementServiceUrl), false, QString(), transport);
    const auto result
        = service->ErrorLog(setting(SettingKey::ErrorLogServiceId), setting(SettingKey::ErrorLogServiceUsername),
            setting(SettingKey::ErrorLogServicePassword), followCode, message);
    if (result)
        return *result;
    const QString failure = result.error();
    // The retry sends the first report's failure, prefixed "-100:RegErrorLog;", in place of the
    // original message. Its outcome is ignored, and this call answers "-100" either way.
    if (attempt < kMaxAttempts)
        logServiceError(followCode, u"-100:RegErrorLog;"_s + failure, attempt + 1, deadline);
    return u"-100"_s;
}

DeclarationAnswer TClientEncryptDecrypt::answerOf(const ServiceResult<QString> &result, int timeoutSeconds)
{
    if (result)
        return DeclarationAnswer::fromText(*result);
    // Only a failed answer records the transport time-out, next to the failure kind, whether the
    // request was sent and the error text. A successful one is built from the reply text alone.
    DeclarationAnswer a = DeclarationAnswer::fromFailure(result.failureKind(), result.requestSent(), result.error());
    a.timeoutSeconds = timeoutSeconds;
    return a;
}

DeclarationAnswer TClientEncryptDecrypt::SendDeclaration(const DeclarationSubmission &s)
{
    // Cleared first, so after return it is empty unless this call failed and reported.
    m_lastServiceError.clear();
    // An empty payload is refused with code -104 before any encryption. Unlike the later failures,
    // it is neither reported to the management host nor stored as the last error.
    if (s.payload.isEmpty())
        return DeclarationAnswer::notSent(u"empty payload"_s, -104);

    // Stores the reason as the last error and sends a -103 report naming the unique code and
    // declaration type, with the reason after the final ';'.
    const auto report = [&](const QString &why) {
        m_lastServiceError = why;
        LogServiceError(s.followCode,
            u"-103:FSSave,UniqueCode:"_s + s.uniqueCode + u",EzharnameType:"_s + QString::number(s.declarationType)
                + kReportTail + u';' + why);
    };
    auto fail = [&](const QString &why) {
        report(why);
        return DeclarationAnswer::notSent(why);
    };

    QString error;
    QString encryptedData;
    QString exportedKey;
    // The payload key is used here; the cipher text and the exported key travel as separate
    // arguments of SaveData.
    if (!HybridEncrypt(s.payload, payloadKey(), encryptedData, exportedKey, &error))
        return fail(u"payload encryption: "_s + error);

    // Only declaration types 11 to 15 are signed, and the signed text replaces the cipher text; an
    // empty signature counts as a failure.
    if (s.declarationType >= 11 && s.declarationType <= 15) {
        encryptedData = SignText(encryptedData, s.certificate, &error);
        if (encryptedData.isEmpty())
            return fail(u"signing: "_s + error);
    }

    // Built after signing, so the sizes are those of what is actually sent; e.g. a signed text of
    // 5000 characters is reported as 5000.
    const QString clientInfo = ClientInformationText(s, encryptedData.size(), exportedKey.size());
    QString infoCipher;
    QString infoKey;
    // This second hybrid encryption uses the extended-information key, not the payload key.
    if (!HybridEncrypt(clientInfo, setting(SettingKey::ExtendedInfoKey), infoCipher, infoKey, &error))
        return fail(u"client information encryption: "_s + error);

    const QString outerPassword = setting(SettingKey::OuterPassword);
    if (outerPassword.isEmpty())
        return fail(u"client information encryption: no outer password is configured"_s);
    // Cipher and key are joined as two CRLF-ended lines, ED= and EK=, converted to Latin-1 and
    // DES-encrypted with the outer password. The DES output is read back as Latin-1 text for the
    // call.
    const QString twoLines = u"ED="_s + infoCipher + u"\r\nEK="_s + infoKey + u"\r\n"_s;
    const auto extendedInfo = DesCipher::encrypt(twoLines.toLatin1(), outerPassword);
    if (!extendedInfo)
        return fail(u"client information encryption: DES failed"_s);

    // The hash is taken over the plain payload, not over the cipher or signed text.
    const QString hashedData = HashText(s.payload, 2);
    if (hashedData.isEmpty())
        return fail(u"the payload cannot be hashed"_s);

    auto service = GetTaxDeclarationService(setting(SettingKey::DeclarationServiceUrl));
    // declarationKind goes in the price position and prePayment is sent as zero. The reply is read
    // as text through SaveDataText.
    const auto result = service->SaveDataText(s.uniqueCode, s.declarationType, encryptedData, hashedData, exportedKey,
        s.certflag, QString::fromLatin1(*extendedInfo), s.toDate, s.partnerInfo, s.followCode,
        qint64(s.declarationKind), 0, s.installmentNum, s.TIN, s.UnitNoCalss, s.userpass);
    const DeclarationAnswer answer = answerOf(result, service->transport().timeoutSeconds());
    // Only answers that were not sent, or whose outcome is unknown, are reported; every other kind
    // returns without a report.
    if (answer.kind == DeclarationAnswer::Kind::NotSent || answer.kind == DeclarationAnswer::Kind::Unknown)
        report(answer.error);
    return answer;
}

DeclarationAnswer TClientEncryptDecrypt::SaveDeclarationAgain(quint8 declarationType, const QString &payload,
    const QString &uniqueCode, const QString &baseAddress, qint64 mainid, int actYear, const QString &unitNoClass)
{
    m_lastServiceError.clear();
    if (payload.isEmpty())
        return DeclarationAnswer::notSent(u"empty payload"_s, -104);
    const QString configured = setting(SettingKey::DeclarationServiceUrl);
    QString address = baseAddress;
    // A blank base address falls back to the configured one. A different one is still used, after
    // an information notice; addresses differing only in spaces or trailing slashes count as the
    // same.
    if (address.trimmed().isEmpty()) {
        address = configured;
    } else if (normalizedBase(address) != normalizedBase(configured)) {
        prompter().message({ServiceErrorCodes::testVersionNotice(), u"توجه"_s, mtInformation, mbOK});
    }
    // These reports carry no follow code and add the unit class after the fixed tail.
    const auto report = [&](const QString &why) {
        m_lastServiceError = why;
        LogServiceError(QString(),
            u"-103:FSSaveAgainNatural,UniqueCode:"_s + uniqueCode + u",EzharnameType:"_s
                + QString::number(declarationType) + kReportTail + u",UnitClass:"_s + unitNoClass + u';' + why);
    };
    // This hash is what the service receives in its encrypted-data position; the payload itself is
    // not sent.
    const QString digest = HashText(payload, 2);
    if (digest.isEmpty()) {
        report(u"the payload cannot be hashed"_s);
        return DeclarationAnswer::notSent(u"the payload cannot be hashed"_s);
    }
    auto service = GetTaxDeclarationService(address);
    const auto result
        = service->CallSaveDataAgainNaturalText(uniqueCode, declarationType, digest, mainid, actYear, unitNoClass);
    const DeclarationAnswer answer = answerOf(result, service->transport().timeoutSeconds());
    if (answer.kind == DeclarationAnswer::Kind::NotSent || answer.kind == DeclarationAnswer::Kind::Unknown)
        report(answer.error);
    return answer;
}

int TClientEncryptDecrypt::ValidateAuthorizedUser(const QString &login, const QString &password)
{
    m_lastServiceError.clear();
    const QString disk = MachineInfo::physicalSerialNo().trimmed();
    const QString volume = MachineInfo::volumeSerialNumber().trimmed();
    // The disk and volume serials go in the userMacAdr argument as "disk,volume". Both blank gives
    // empty text; one blank still keeps the comma, e.g. an empty disk serial and volume "1A2B"
    // give ",1A2B".
    const QString userMacAdr = disk.isEmpty() && volume.isEmpty() ? QString() : disk + u',' + volume;
    auto service = GetTaxDeclarationService(setting(SettingKey::DeclarationServiceUrl));
    const auto result = service->validateAuthorizeduser(login, password, userMacAdr);
    // Any reply value is returned as given; only a failed call reports and yields -103.
    if (result)
        return *result;
    m_lastServiceError = result.error();
    LogServiceError(QString(), u"-103:FUIsValid,taxUserLogin:"_s + login + kReportTail + u';' + result.error());
    return -103;
}

QString TClientEncryptDecrypt::AuthenticateTaxpayer(const QString &username, const QString &password)
{
    m_lastServiceError.clear();
    auto service = GetAuthenticationService();
    const auto result = service->IsAuthenticatedSimple(username, password, MachineInfo::clientIpAddress(),
        setting(SettingKey::AuthAppId), setting(SettingKey::AuthServiceId), setting(SettingKey::AuthServiceUsername),
        setting(SettingKey::AuthServicePassword));
    // A successful reply is passed through Persian text normalization; a failure is reported and
    // answered with "-100".
    if (result)
        return Cp1256::normalizePersianText(*result);
    m_lastServiceError = result.error();
    LogServiceError(QString(), u"-100:GetRenetInfo,Username:"_s + username + kReportTail + u';' + result.error());
    return u"-100"_s;
}
