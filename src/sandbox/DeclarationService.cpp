/*
 * Answers the tax-declaration SOAP operations of the training service. answer dispatches by
 * operation name, and it sends SaveData and CallSaveDataAgainNatural through the decoder and the
 * store even when a script supplies the answer; the other operations get scripted values or fixed
 * answers. saveData decodes the arguments, keeps a decoded declaration pending when the scripted
 * answer is -401 or -402, refuses payload digests the store has already accepted, and otherwise
 * hands the document to accept. accept builds the result number, files the document under its
 * trace code and answers the number, or its text when it does not fit a qint64. scriptAcceptance
 * sets a one-shot result length that accept consumes.
 */
#include "DeclarationService.h"

#include "DeclarationStore.h"
#include "SandboxKeys.h"
#include "TaxpayerRegistry.h"

#include "transfer/Pkcs7Signature.h"

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

DeclarationService::DeclarationService(
    QString nameSpace, const SandboxKeys &keys, const TaxpayerRegistry &registry, DeclarationStore &store)
    : SandboxService(ServiceContracts::taxDeclarationService(), std::move(nameSpace))
    , m_registry(registry)
    , m_store(store)
    , m_decoder(keys, registry, keys.outerPassword())
{
}

// Formats today's date in the Jalali calendar as year, month and day, each zero-padded, giving
// eight digits. When the Qt build lacks that calendar, it returns a fixed eight-digit date so
// results keep their length.
QString DeclarationService::solarDateToday()
{
    const QCalendar jalali(QCalendar::System::Jalali);
    if (!jalali.isValid())
        return u"13971229"_s;
    const QCalendar::YearMonthDay ymd = jalali.partsFromDate(QDate::currentDate());
    return u"%1%2%3"_s.arg(ymd.year, 4, 10, QChar(u'0'))
        .arg(ymd.month, 2, 10, QChar(u'0'))
        .arg(ymd.day, 2, 10, QChar(u'0'));
}

// For lengths of ten or more, the result is length-9 random digits, then the eight-digit solar
// date, then a check digit that is the sum of all earlier digits modulo 10. Example: length 19
// gives ten random digits plus the date; if those 18 digits sum to 83, the check digit is 3.
QString DeclarationService::makeResult(int length)
{
    // bounded(1, 9) yields 1 to 8 for the first digit, so a result never begins with 0.
    auto randomDigits = [](int n) {
        QString s = QString::number(QRandomGenerator::global()->bounded(1, 9));
        while (s.size() < n)
            s += QString::number(QRandomGenerator::global()->bounded(0, 10));
        return s.left(n);
    };
    // Below ten digits there is no room for the date and the check digit, so the result is random
    // digits only.
    if (length < 10)
        return randomDigits(length);
    // A first digit of 1 to 8 keeps the 19-digit result below the largest xs:long.
    const QString digits = randomDigits(length - 9) + solarDateToday();
    int sum = 0;
    for (const QChar c : digits)
        sum += c.digitValue();
    return digits + QString::number(sum % 10);
}

// SaveData and CallSaveDataAgainNatural reach their handlers even when scripted, so the
// declaration is still decoded and kept; every other operation returns a scripted value unchanged.
SandboxAnswer DeclarationService::answer(
    const SoapOperation &operation, const QVariantList &a, const std::optional<QVariant> &scripted)
{
    const QString &op = operation.name;
    if (op == u"SaveData")
        return saveData(a, scripted);
    if (op == u"CallSaveDataAgainNatural")
        return saveDataAgain(a, scripted);
    if (scripted)
        return {*scripted, {}, {}};
    // Answers the registry's code for the first three arguments and notes the third under
    // userMacAdr.
    if (op == u"validateAuthorizeduser") {
        const int r
            = m_registry.permitHolderResult(a.value(0).toString(), a.value(1).toString(), a.value(2).toString());
        return {r, {}, {{u"userMacAdr"_s, a.value(2).toString()}}};
    }
    if (op == u"TestConnection")
        return {true, {}, {}};
    if (op == u"ConnectToWebservice")
        return {u"OK"_s, {}, {}};
    if (op == u"ValidateUniqueCode")
        return {true, {}, {}};
    // Accepts exactly ten ASCII digits; isDigit alone would also admit digits of other scripts,
    // hence the check below 128.
    if (op == u"Validatepostalcode") {
        const QString code = a.value(0).toString();
        bool digits = code.size() == 10;
        for (const QChar c : code)
            digits = digits && c.isDigit() && c.unicode() < 128;
        return {digits, {}, {}};
    }
    if (op == u"IsInCorrectTerm")
        return {1, {}, {}};
    // Decodes the second argument as strict Base64 and verifies it as a PKCS#7 signature,
    // answering the signed content in Base64; any decoding or verification failure answers the
    // text -21.
    if (op == u"VerifyMsg") {
        const auto der
            = QByteArray::fromBase64Encoding(a.value(1).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QString why;
        const auto v = der ? Pkcs7Signature::verify(*der, &why) : std::nullopt;
        return {v ? QString::fromLatin1(v->content.toBase64()) : u"-21"_s, {}, {}};
    }
    // Any other operation gets the neutral value of its result type.
    return {neutralValue(operation.result), {}, {}};
}

// The length set by scriptAcceptance is used once and reset, so accept-N affects only this
// acceptance. The trace code is everything before the last nine characters (the date and the check
// digit): a 19-digit result gives a 10-digit trace code and the date at positions 10 to 17. A
// result shorter than ten has no date, so the whole result is the trace code and no sendDate is
// stored.
SandboxAnswer DeclarationService::accept(QJsonObject document, const QString &operation)
{
    const QString result = makeResult(m_resultDigits > 0 ? m_resultDigits : 19);
    m_resultDigits = 0;
    const QString trace = result.size() >= 10 ? result.left(result.size() - 9) : result;
    document.insert(u"operation"_s, operation);
    document.insert(u"result"_s, result);
    document.insert(u"traceCode"_s, trace);
    if (result.size() >= 10)
        document.insert(u"sendDate"_s, result.mid(result.size() - 9, 8));
    document.insert(u"receivedAt"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    QString error;
    // Storing comes before answering: a failed write answers -98, and the digest is not recorded
    // as accepted.
    if (!m_store.save(trace, document, &error))
        return {QVariant(qint64(-98)), {}, {{u"storeError"_s, error}}};
    // A result longer than an xs:long travels as its text.
    bool fits = false;
    // A result longer than a qint64 can hold, such as a 40-digit acceptance, fails this conversion
    // and goes out as text.
    const qint64 number = result.toLongLong(&fits);
    return {fits ? QVariant(number) : QVariant(result), {}, {{u"traceCode"_s, trace}}};
}

SandboxAnswer DeclarationService::saveData(const QVariantList &a, const std::optional<QVariant> &scripted)
{
    // The note records whether decoding succeeded and why it was refused, and it travels with
    // every answer below except the duplicate refusal.
    DeclarationDecoder::Result decoded = m_decoder.decode(a);
    QJsonObject note {{u"decoded"_s, decoded.code == 0}};
    if (decoded.code != 0)
        note.insert(u"refusal"_s, decoded.reason);
    // A scripted answer replaces the decoder's code, but a cleanly decoded declaration is still
    // kept pending for -401 and -402 so that CallSaveDataAgainNatural can confirm it.
    if (scripted) {
        const qint64 code = scripted->toLongLong();
        if (decoded.code == 0 && (code == -401 || code == -402)) {
            m_store.keepPending(decoded.hashedData, decoded.document);
            note.insert(u"pending"_s, true);
        }
        return {*scripted, {}, note};
    }
    if (decoded.code != 0)
        return {QVariant(decoded.code), {}, note};
    // A digest accepted before is refused with -40, whether it was saved in this run or found on
    // disk by DeclarationStore::open.
    if (m_store.knows(decoded.hashedData))
        return {QVariant(qint64(-40)), {}, {{u"refusal"_s, u"this declaration was accepted before"_s}}};
    SandboxAnswer accepted = accept(decoded.document, u"SaveData"_s);
    for (auto it = note.begin(); it != note.end(); ++it)
        accepted.note.insert(it.key(), it.value());
    return accepted;
}

// Finds the pending declaration by the digest in the third argument. takePending removes it, so it
// is put back when the first argument does not match its followCode, which lets a corrected call
// still confirm it.
SandboxAnswer DeclarationService::saveDataAgain(const QVariantList &a, const std::optional<QVariant> &scripted)
{
    if (scripted)
        return {*scripted, {}, {}};
    const QString uniqueCode = a.value(0).toString();
    const QString digest = a.value(2).toString();
    auto pending = m_store.takePending(digest);
    if (!pending)
        return {QVariant(qint64(-501)), {}, {{u"refusal"_s, u"no declaration waits under this digest"_s}}};
    if (pending->value(u"followCode"_s).toString() != uniqueCode) {
        m_store.keepPending(digest, *pending);
        return {QVariant(qint64(-20)), {}, {{u"refusal"_s, u"uniqueCode is not the waiting declaration's taxpayer"_s}}};
    }
    // The confirming call's own main id, year and unit class are added before the document is
    // stored like a SaveData acceptance.
    pending->insert(u"mainid"_s, QString::number(a.value(3).toLongLong()));
    pending->insert(u"actYear"_s, a.value(4).toInt());
    pending->insert(u"unitNoClass"_s, a.value(5).toString());
    return accept(*pending, u"CallSaveDataAgainNatural"_s);
}
