/*
 * Checks and opens the arguments of a declaration upload as the sandbox receives them, building a
 * JSON document of what it found and a result code. The arguments are read by position, and the
 * checks run in a fixed order: declaration type, the permit holder's login, the two signatures for
 * signed types, the wrapped key and payload with its SHA-512 digest, the client information and
 * last the follow code. The first check that fails ends the decode with its negative code. The
 * helpers above decode turn payload records into JSON, read the template's field names and verify
 * one PKCS#7 signature.
 */
#include "DeclarationDecoder.h"

#include "SandboxKeys.h"
#include "TaxpayerRegistry.h"

#include "common/Cp1256.h"
#include "data/DeclarationLayouts.h"
#include "transfer/ClientInformation.h"
#include "transfer/CryptoApiBlob.h"
#include "transfer/DeclarationPayload.h"
#include "transfer/DesCipher.h"
#include "transfer/HybridCipher.h"
#include "transfer/Pkcs7Signature.h"
#include "transfer/SigningCertificate.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kSha1WithRsa = u"1.2.840.113549.1.1.5"_s;
const QString kSha1 = u"1.3.14.3.2.26"_s;

QJsonValue jsonValue(const DeclarationPayload::Value &v)
{
    return v.isNull() ? QJsonValue() : QJsonValue(v.text);
}

// Values and field names are paired by position; a surplus on either side is dropped, and null
// values become JSON null.
QJsonObject record(const QList<DeclarationPayload::Value> &values, const FieldDefs &fields)
{
    QJsonObject o;
    for (qsizetype i = 0; i < values.size() && i < fields.size(); ++i)
        o.insert(fields[i].name, jsonValue(values[i]));
    return o;
}

QStringList templateNames()
{
    QStringList names;
    // Collects the template's field names in order, each a run of capital letters right before
    // "=<"; the client information must list exactly these.
    static const QRegularExpression re(u"([A-Z]+)=<"_s);
    auto it = re.globalMatch(ClientInformation::templateText());
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

std::optional<QByteArray> base64(const QString &text)
{
    // Strict decoding: any character outside the alphabet gives nothing rather than a partial
    // result, while an empty text decodes to an empty array.
    auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return std::nullopt;
    return *r;
}

struct SignatureCheck {
    QByteArray content;
    QByteArray certificateDer;
    QJsonObject signer;
    bool expired = false;
};

std::optional<SignatureCheck> checkSignature(const QString &base64Text, QString *why)
{
    const auto der = base64(base64Text);
    if (!der || der->isEmpty()) {
        *why = u"not Base64"_s;
        return std::nullopt;
    }
    const auto v = Pkcs7Signature::verify(*der, why);
    if (!v)
        return std::nullopt;
    // Only SHA-1 with RSA is accepted, both as the signature and as the digest algorithm.
    if (v->signatureAlgorithm != kSha1WithRsa || v->digestAlgorithm != kSha1) {
        *why = u"signature algorithm %1 with digest %2, expected sha1WithRSAEncryption"_s.arg(
            v->signatureAlgorithm, v->digestAlgorithm);
        return std::nullopt;
    }
    if (!v->content.startsWith(kBom)) {
        *why = u"the signed content lacks the byte-order mark"_s;
        return std::nullopt;
    }
    SignatureCheck c;
    // The first three bytes are the byte-order mark checked above.
    c.content = v->content.mid(3);
    // i2d_X509 is called twice, first with no buffer to learn the DER length, then to write into
    // the sized array; decode compares these bytes to tell whether two signatures share a signer.
    const int n = i2d_X509(v->signer.get(), nullptr);
    c.certificateDer.resize(n);
    auto *p = reinterpret_cast<unsigned char *>(c.certificateDer.data());
    i2d_X509(v->signer.get(), &p);
    const SigningCertificate cert(nullptr, v->signer.get());
    char subject[512] = {};
    // The one-line subject is cut to fit the 512-byte buffer.
    X509_NAME_oneline(X509_get_subject_name(v->signer.get()), subject, sizeof subject - 1);
    c.signer
        = {{u"subject"_s, QString::fromUtf8(subject)}, {u"serialNumber"_s, cert.subjectAttribute(u"serialNumber"_s)},
            {u"notAfter"_s, v->notAfter.toString(Qt::ISODate)}};
    // A certificate whose end date could not be read is not counted as expired.
    c.expired = v->notAfter.isValid() && v->notAfter < QDateTime::currentDateTimeUtc();
    return c;
}

} // namespace

DeclarationDecoder::DeclarationDecoder(const SandboxKeys &keys, const TaxpayerRegistry &registry, QString outerPassword)
    : m_keys(keys)
    , m_registry(registry)
    , m_outerPassword(std::move(outerPassword))
{
}

DeclarationDecoder::Result DeclarationDecoder::decode(const QVariantList &a) const
{
    Result r;
    // Each refusal records its code and reason and returns a copy of the result, so the document
    // carries every field gathered up to the failing check.
    auto refuse = [&r](qint64 code, const QString &why) {
        r.code = code;
        r.reason = why;
        r.document.insert(u"refusal"_s, why);
        return r;
    };
    const QString uniqueCode = a.value(0).toString();
    const int type = a.value(1).toInt();
    QString encryptedData = a.value(2).toString();
    // The text as sent is kept because for signed types encryptedData is replaced below by the
    // signed content, while the size check on the client information needs the original length.
    const QString sentEncryptedData = encryptedData;
    r.hashedData = a.value(3).toString();
    const QString exportedKey = a.value(4).toString();
    const QString extendedInfo = a.value(6).toString();
    const QString followCode = a.value(9).toString();
    const QString userpass = a.value(15).toString();

    QJsonObject &d = r.document;
    d.insert(u"declarationType"_s, type);
    d.insert(u"followCode"_s, followCode);
    d.insert(u"certflag"_s, QString::number(a.value(5).toLongLong()));
    d.insert(u"toDate"_s, a.value(7).toString());
    d.insert(u"partnerInfo"_s, a.value(8).toString());
    d.insert(u"declarationKind"_s, QString::number(a.value(10).toLongLong()));
    d.insert(u"prePayment"_s, QString::number(a.value(11).toLongLong()));
    d.insert(u"installmentNum"_s, a.value(12).toInt());
    d.insert(u"TIN"_s, a.value(13).toString());
    d.insert(u"UnitNoCalss"_s, a.value(14).toString());
    d.insert(u"hashedData"_s, r.hashedData);
    d.insert(u"permitHolder"_s, userpass.section(u',', 0, 0));

    // Types 11 to 15 are signed, 25 is the only unsigned type, and any other is refused with -30.
    const bool signedType = type >= 11 && type <= 15;
    if (!signedType && type != 25)
        return refuse(-30, u"declaration type %1 is not known"_s.arg(type));
    d.insert(u"signed"_s, signedType);

    // userpass is "user,password": with no comma it is refused as -31; otherwise only a registry
    // verdict of -31 or -33 is refused and any other result passes. An empty userpass skips the
    // check.
    if (!userpass.isEmpty()) {
        const qsizetype comma = userpass.indexOf(u',');
        const int holder
            = comma < 0 ? -31 : m_registry.permitHolderResult(userpass.left(comma), userpass.mid(comma + 1), QString());
        if (holder == -31 || holder == -33)
            return refuse(holder, u"the permit holder's login is refused"_s);
    }

    if (signedType) {
        QString why;
        // uniqueCode must be a signature over nothing but the byte-order mark, and its certificate
        // must match the one that signed encryptedData byte for byte.
        const auto marker = checkSignature(uniqueCode, &why);
        if (!marker)
            return refuse(-21, u"uniqueCode signature: "_s + why);
        if (!marker->content.isEmpty())
            return refuse(-21, u"uniqueCode signature: the signed content is not empty"_s);
        const auto data = checkSignature(encryptedData, &why);
        if (!data)
            return refuse(-22, u"encryptedData signature: "_s + why);
        if (data->certificateDer != marker->certificateDer)
            return refuse(-22, u"the two signatures have different signers"_s);
        // The signer is recorded before the expiry check, so an expiry refusal still shows whose
        // certificate it was.
        d.insert(u"signer"_s, data->signer);
        if (data->expired)
            return refuse(-23, u"the signer's certificate has expired"_s);
        encryptedData = QString::fromLatin1(data->content);
        d.insert(u"uniqueCode"_s, u"(signature)"_s);
    } else {
        d.insert(u"uniqueCode"_s, uniqueCode);
    }

    // The payload: the one-time key opens with the key the main window installs, or with the
    // client's starting key.
    QString why;
    const auto wrapped = base64(exportedKey);
    if (!wrapped)
        return refuse(-95, u"payload: the wrapped key is not Base64"_s);
    // The installed payload key is tried first, then the default one; the document notes which
    // opened the key, and a double failure reports the second attempt's reason.
    std::optional<QByteArray> desKey = CryptoApiBlob::openSimpleBlob(*wrapped, m_keys.payloadKey(), &why);
    d.insert(u"payloadKey"_s, u"PayloadKey"_s);
    if (!desKey) {
        desKey = CryptoApiBlob::openSimpleBlob(*wrapped, m_keys.defaultPayloadKey(), &why);
        d.insert(u"payloadKey"_s, u"DefaultPayloadKey"_s);
    }
    if (!desKey)
        return refuse(-95, u"payload: "_s + why);
    const auto cipher = base64(encryptedData);
    const std::optional<QByteArray> plain = cipher ? DesCipher::decryptRaw(*cipher, *desKey) : std::nullopt;
    if (!plain)
        return refuse(-95, u"payload: the cipher text does not decrypt with the wrapped key"_s);
    // The digest is upper-case hexadecimal of the decrypted bytes and must equal hashedData
    // exactly, so a lower-case digest is refused with -96.
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(*plain, QCryptographicHash::Sha512).toHex().toUpper());
    if (digest != r.hashedData)
        return refuse(-96, u"the SHA-512 digest does not match the payload"_s);
    const QString payload = Cp1256::decode(*plain);
    d.insert(u"payload"_s, payload);
    const auto parsed = DeclarationPayload::parse(payload, kEstateValues, kRowValues, &why);
    if (!parsed)
        return refuse(-95, u"payload: "_s + why);
    d.insert(u"declaration"_s, record(parsed->estate, DeclarationLayouts::estateFields()));
    QJsonArray rows;
    for (const auto &row : parsed->rows)
        rows.append(record(row, DeclarationLayouts::ownerFields()));
    d.insert(u"rows"_s, rows);
    d.insert(u"rowCount"_s, rows.size());

    // The client information: outer password layer, then its own one-time key.
    const auto outer = DesCipher::decrypt(extendedInfo.toLatin1(), m_outerPassword);
    if (!outer || outer->isEmpty())
        return refuse(-90, u"extendedInfo does not decrypt with the outer password"_s);
    // The outer layer must decrypt to exactly two lines, ED= and EK=, each of Base64 characters
    // and each ending in CRLF, with nothing before or after.
    static const QRegularExpression lines(u"^ED=([A-Za-z0-9+/=]+)\r\nEK=([A-Za-z0-9+/=]+)\r\n$"_s);
    const auto m = lines.match(QString::fromLatin1(*outer));
    if (!m.hasMatch())
        return refuse(-90, u"extendedInfo is not the two lines ED= and EK="_s);
    const auto info
        = HybridCipher::decrypt(m.captured(1).toLatin1(), m.captured(2).toLatin1(), m_keys.extendedInfoKey(), &why);
    if (!info)
        return refuse(-90, u"client information: "_s + why);
    const auto pairs = ClientInformation::parse(Cp1256::decode(*info), &why);
    if (!pairs)
        return refuse(-90, u"client information: "_s + why);
    QJsonObject infoObject;
    QStringList names;
    // A repeated name overwrites its value in the object but stays twice in the list, so a
    // duplicate fails the template comparison below.
    for (const auto &p : *pairs) {
        infoObject.insert(p.first, p.second);
        names << p.first;
    }
    d.insert(u"clientInformation"_s, infoObject);
    if (names != templateNames())
        return refuse(-90, u"client information names are not those of the template"_s);
    // The sizes are the character counts of the Base64 texts as sent, written in decimal.
    if (infoObject.value(u"ENCRYPTEDDATASIZE"_s).toString() != QString::number(sentEncryptedData.size())
        || infoObject.value(u"EXPORTEDKEYSIZE"_s).toString() != QString::number(exportedKey.size()))
        return refuse(-90, u"client information sizes do not match what was sent"_s);

    // The taxpayer code the call is filed under must be the declaration's own.
    const QJsonObject decl = d.value(u"declaration"_s).toObject();
    // The follow code must equal the declaration's national code or its foreign national code;
    // only then is the result returned with no refusal.
    if (followCode != decl.value(u"NationalCode"_s).toString()
        && followCode != decl.value(u"OtherNationalityCode"_s).toString())
        return refuse(-20, u"followCode is neither the declaration's national code nor its foreign code"_s);
    return r;
}
