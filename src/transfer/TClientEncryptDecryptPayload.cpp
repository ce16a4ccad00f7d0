// The payload of a submission and its cipher layers.
#include "transfer/TClientEncryptDecrypt.h"

#include "common/Cp1256.h"
#include "common/Settings.h"
#include "transfer/ClientInformation.h"
#include "transfer/DeclarationPayload.h"
#include "transfer/HybridCipher.h"
#include "transfer/MachineInfo.h"
#include "transfer/Pkcs7Signature.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {

// Machine facts go into the client information as they are; a character the code page lacks
// (an exotic host or user name) must not stop a send, so it becomes "?".
QString codePageSafe(const QString &text)
{
    // Each character is kept when Cp1256 has a byte for it and otherwise becomes "?", so the
    // result always encodes; e.g. a computer name with one CJK character keeps its length, with a
    // "?" in that place.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += Cp1256::byteOfChar(c) >= 0 ? c : QChar(u'?');
    return out;
}

} // namespace

QString TClientEncryptDecrypt::BuildDeclarationPayload(TClientDataSet &estate, TClientDataSet &owners,
    int lastOwnerField, int skipIndex, int lastEstateField, QString *error)
{
    // Forwards unchanged to DeclarationPayload; the default field indexes are the header's.
    return DeclarationPayload::build(estate, owners, lastOwnerField, skipIndex, lastEstateField, error);
}

QString TClientEncryptDecrypt::DataSetToValueList(TClientDataSet &dataSet, int lastField, int mode, int skipIndex)
{
    return DeclarationPayload::valueList(dataSet, lastField, mode, skipIndex);
}

QString TClientEncryptDecrypt::CleanAmountText(const QString &text)
{
    return DeclarationPayload::cleanAmountText(text);
}

bool TClientEncryptDecrypt::HybridEncrypt(
    const QString &text, const QString &keyBlob, QString &cipherText, QString &exportedKey, QString *error) const
{
    qsizetype bad = -1;
    // bad receives the index of the first character without a Windows-1256 byte and is read only
    // when encoding fails.
    const auto bytes = Cp1256::encode(text, &bad);
    if (!bytes) {
        if (error)
            *error = u"character U+%1 at %2 has no Windows-1256 byte"_s.arg(text[bad].unicode(), 4, 16, QChar(u'0'))
                         .arg(bad);
        return false;
    }
    const auto sealed = HybridCipher::encrypt(*bytes, keyBlob, error);
    if (!sealed)
        return false;
    // fromLatin1 maps each byte of the sealed output to one character, unchanged.
    cipherText = QString::fromLatin1(sealed->cipherText);
    exportedKey = QString::fromLatin1(sealed->wrappedKey);
    return true;
}

QString TClientEncryptDecrypt::HashText(const QString &text, int kind)
{
    QCryptographicHash::Algorithm algorithm;
    switch (kind) {
    case 1: algorithm = QCryptographicHash::Md5; break;
    case 2: algorithm = QCryptographicHash::Sha512; break;
    case 3: algorithm = QCryptographicHash::Sha1; break;
    // An unknown kind and a text outside the code page both give an empty string, which a caller
    // cannot tell apart.
    default: return {};
    }
    const auto bytes = Cp1256::encode(text);
    if (!bytes)
        return {};
    // The digest in upper-case hex: 32 characters for MD5, 40 for SHA-1, 128 for SHA-512.
    return QString::fromLatin1(QCryptographicHash::hash(*bytes, algorithm).toHex().toUpper());
}

QString TClientEncryptDecrypt::SignText(const QString &text, const SigningCertificate &certificate, QString *error)
{
    const auto bytes = Cp1256::encode(text);
    if (!bytes) {
        if (error)
            *error = u"the text to sign has a character without a Windows-1256 byte"_s;
        return {};
    }
    // The three bytes EF BB BF go before the Windows-1256 bytes and are part of what is signed.
    const QByteArray content = QByteArrayLiteral("\xEF\xBB\xBF") + *bytes;
    const auto der = Pkcs7Signature::sign(content, certificate, error);
    return der ? QString::fromLatin1(der->toBase64()) : QString();
}

QString TClientEncryptDecrypt::payloadKey() const
{
    // Once set, even to an empty text, the installed key replaces the setting; until then the
    // setting is read on each call.
    return m_payloadKey ? *m_payloadKey : Settings::instance().text(SettingKey::DefaultPayloadKey);
}

QString TClientEncryptDecrypt::ClientInformationText(
    const DeclarationSubmission &s, qsizetype encryptedDataSize, qsizetype exportedKeySize) const
{
    QMap<QString, QString> v;
    v[u"CLIENTVERSION"_s] = MachineInfo::clientVersion();
    v[u"CLIENTIPADDRESS"_s] = MachineInfo::clientIpAddress();
    v[u"ENCRYPTEDDATASIZE"_s] = QString::number(encryptedDataSize);
    v[u"EXPORTEDKEYSIZE"_s] = QString::number(exportedKeySize);
    v[u"MACADDRESS"_s] = GetAdapterMacAddress();
    v[u"OSVERSION"_s] = MachineInfo::osVersion();
    v[u"USERNAME"_s] = MachineInfo::userName();
    v[u"DOMAINNAME"_s] = MachineInfo::domainName();
    v[u"COMPUTERNAME"_s] = MachineInfo::computerName();
    v[u"VOLUMESERIALNUMBER"_s] = MachineInfo::volumeSerialNumber();
    v[u"CLIENTFILESIZE"_s] = QString::number(MachineInfo::clientFileSize());
    v[u"VMCODE"_s] = MachineInfo::vmCode();
    v[u"PHYSICALSERIALNO"_s] = MachineInfo::physicalSerialNo();
    // Only the machine facts entered so far are made code-page safe; the submission fields added
    // below pass through as given.
    for (auto it = v.begin(); it != v.end(); ++it)
        it.value() = codePageSafe(it.value());
    v[u"PRICE"_s] = QString::number(s.price);
    v[u"PREPAYMENT"_s] = QString::number(s.prePayment);
    v[u"PAYMENTSTRING"_s] = s.PAYMENTSTRING;
    v[u"CELLPHONE"_s] = s.CELLPHONE;
    v[u"BRANCHCODE"_s] = s.BRANCHCODE;
    v[u"POSTALCODE"_s] = s.POSTALCODE;
    v[u"OFFICE"_s] = s.OFFICE;
    v[u"PAYMENTOFFICE"_s] = s.PAYMENTOFFICE;
    v[u"TAXTYPE"_s] = s.TAXTYPE;
    v[u"ACTSTARTDATE"_s] = s.ACTSTARTDATE;
    v[u"ACTENDDATE"_s] = s.ACTENDDATE;
    v[u"INTERNALID"_s] = s.INTERNALID;
    // QMap keeps its keys sorted, so fill receives them in alphabetical order rather than the
    // order they were set above.
    return ClientInformation::fill(v);
}
