/*
 * Turns each operation of the declaration service into one SOAP call. Arguments are packed into a
 * variant list in wire order and sent by operation name through invoke; the reply is converted to
 * the declared type by as<T>, or kept as text by invokeForText. GetTaxDeclarationService builds
 * the proxy on the given transport, derives the endpoint from the base address and the contract's
 * endpoint path, and binds it before returning it. Every byte-sized argument passes through b() on
 * its way into the list.
 */
#include "transfer/TaxDeclarationWebServiceSoap.h"

using namespace Qt::StringLiterals;

namespace {
// Widens a byte to uint before wrapping it, so declaration types and instalment counts enter the
// variant list as unsigned integers.
QVariant b(quint8 v)
{
    return QVariant(uint(v));
}
} // namespace

TaxDeclarationWebServiceSoap::TaxDeclarationWebServiceSoap(std::shared_ptr<SoapTransport> transport)
    : SoapProxy(ServiceContracts::taxDeclarationService(), std::move(transport))
{
}

std::unique_ptr<TaxDeclarationWebServiceSoap> GetTaxDeclarationService(
    const QString &baseAddress, bool useWsdl, const QString &address, std::shared_ptr<SoapTransport> transport)
{
    // The proxy is made before binding because the endpoint path comes from its contract.
    auto proxy = std::make_unique<TaxDeclarationWebServiceSoap>(std::move(transport));
    // The derived endpoint is passed together with useWsdl and the optional replacement address,
    // all three handled by bind.
    proxy->bind(SoapProxy::endpointAddress(baseAddress, proxy->contract().endpointPath), useWsdl, address);
    return proxy;
}

ServiceResult<qint64> TaxDeclarationWebServiceSoap::SaveDataActYear(const QString &uniqueCode, quint8 ezharnameType,
    const QString &encryptedData, const QString &hashedData, const QString &exportedKey, int certflag,
    const QString &extendedInfo, int actYear, const QString &param1, const QString &param2)
{
    // certflag is an int here but a qint64 in SaveData, and each variant keeps its parameter's C++
    // type.
    return as<qint64>(invoke(u"SaveDataActYear",
        {uniqueCode, b(ezharnameType), encryptedData, hashedData, exportedKey, certflag, extendedInfo, actYear, param1,
            param2}));
}

ServiceResult<qint64> TaxDeclarationWebServiceSoap::SaveDataTaxReturns(const QString &uniqueCode, quint8 ezharnameType,
    const QString &encryptedData, const QString &hashedData, const QString &exportedKey, int certflag,
    const QString &extendedInfo, const QString &toDate, const QString &partnerInfo, const QString &followCode,
    qint64 price, qint64 prePayment, quint8 installmentNum, const QString &TIN, const QString &UnitNoCalss)
{
    // Fifteen arguments: the same order as SaveData up to UnitNoCalss, with no userpass.
    return as<qint64>(invoke(u"SaveDataTaxReturns",
        {uniqueCode, b(ezharnameType), encryptedData, hashedData, exportedKey, certflag, extendedInfo, toDate,
            partnerInfo, followCode, price, prePayment, b(installmentNum), TIN, UnitNoCalss}));
}

ServiceResult<QString> TaxDeclarationWebServiceSoap::ConnectToWebservice()
{
    // Sent with an empty argument list.
    return as<QString>(invoke(u"ConnectToWebservice", {}));
}

ServiceResult<qint64> TaxDeclarationWebServiceSoap::SaveData(const QString &uniqueCode, quint8 ezharnameType,
    const QString &encryptedData, const QString &hashedData, const QString &exportedKey, qint64 certflag,
    const QString &extendedInfo, const QString &toDate, const QString &partnerInfo, const QString &followCode,
    qint64 price, qint64 prePayment, quint8 installmentNum, const QString &TIN, const QString &UnitNoCalss,
    const QString &userpass)
{
    // Sixteen arguments in wire order, with userpass last after UnitNoCalss.
    return as<qint64>(invoke(u"SaveData",
        {uniqueCode, b(ezharnameType), encryptedData, hashedData, exportedKey, certflag, extendedInfo, toDate,
            partnerInfo, followCode, price, prePayment, b(installmentNum), TIN, UnitNoCalss, userpass}));
}

ServiceResult<QString> TaxDeclarationWebServiceSoap::SaveDataText(const QString &uniqueCode, quint8 ezharnameType,
    const QString &encryptedData, const QString &hashedData, const QString &exportedKey, qint64 certflag,
    const QString &extendedInfo, const QString &toDate, const QString &partnerInfo, const QString &followCode,
    qint64 price, qint64 prePayment, quint8 installmentNum, const QString &TIN, const QString &UnitNoCalss,
    const QString &userpass)
{
    // Calls the same SaveData operation with the same arguments as SaveData; only the reading of
    // the reply differs, so the two lists must change together.
    return invokeForText(u"SaveData",
        {uniqueCode, b(ezharnameType), encryptedData, hashedData, exportedKey, certflag, extendedInfo, toDate,
            partnerInfo, followCode, price, prePayment, b(installmentNum), TIN, UnitNoCalss, userpass});
}

ServiceResult<QString> TaxDeclarationWebServiceSoap::CallSaveDataAgainNaturalText(const QString &uniqueCode,
    quint8 ezharnameType, const QString &encryptedData, qint64 mainid, int actYear, const QString &unitNoClass)
{
    // Same operation and arguments as CallSaveDataAgainNatural, with the reply kept as text.
    // SaveDeclarationAgain passes a hash in the encryptedData slot.
    return invokeForText(
        u"CallSaveDataAgainNatural", {uniqueCode, b(ezharnameType), encryptedData, mainid, actYear, unitNoClass});
}

ServiceResult<qint64> TaxDeclarationWebServiceSoap::CallSaveDataAgain(
    const QString &uniqueCode, quint8 ezharnameType, const QString &encryptedData, int mainid, int actYear)
{
    // mainid is an int here, while both Natural variants take a qint64.
    return as<qint64>(invoke(u"CallSaveDataAgain", {uniqueCode, b(ezharnameType), encryptedData, mainid, actYear}));
}

ServiceResult<qint64> TaxDeclarationWebServiceSoap::CallSaveDataAgainNatural(const QString &uniqueCode,
    quint8 ezharnameType, const QString &encryptedData, qint64 mainid, int actYear, const QString &unitNoClass)
{
    return as<qint64>(invoke(
        u"CallSaveDataAgainNatural", {uniqueCode, b(ezharnameType), encryptedData, mainid, actYear, unitNoClass}));
}

// The declaration type is widened through b() here too, as in every call that carries it.
ServiceResult<bool> TaxDeclarationWebServiceSoap::ValidateUniqueCode(const QString &uniqueCode, quint8 ezharnameType)
{
    return as<bool>(invoke(u"ValidateUniqueCode", {uniqueCode, b(ezharnameType)}));
}

ServiceResult<bool> TaxDeclarationWebServiceSoap::Validatepostalcode(const QString &postalcode)
{
    return as<bool>(invoke(u"Validatepostalcode", {postalcode}));
}

ServiceResult<QString> TaxDeclarationWebServiceSoap::VerifyMsg(quint8 ezharnameType, const QString &signedMsg)
{
    return as<QString>(invoke(u"VerifyMsg", {b(ezharnameType), signedMsg}));
}

ServiceResult<bool> TaxDeclarationWebServiceSoap::TestConnection()
{
    return as<bool>(invoke(u"TestConnection", {}));
}

ServiceResult<QString> TaxDeclarationWebServiceSoap::GetMahaghelDataNatCode(
    const QString &wsusername, const QString &wspassword, int year, const QString &NationalCode)
{
    return as<QString>(invoke(u"GetMahaghelDataNatCode", {wsusername, wspassword, year, NationalCode}));
}

ServiceResult<QString> TaxDeclarationWebServiceSoap::GetMahaghelDataUnique(const QString &wsusername,
    const QString &wspassword, int year, const QString &moadiSeq, const QString &hoze, const QString &kParvand)
{
    return as<QString>(invoke(u"GetMahaghelDataUnique", {wsusername, wspassword, year, moadiSeq, hoze, kParvand}));
}

ServiceResult<double> TaxDeclarationWebServiceSoap::Made131(
    const QString &wsusername, const QString &wspassword, qint64 income)
{
    // Made131 and ReverseMade131 read their reply as a double, not an integer.
    return as<double>(invoke(u"Made131", {wsusername, wspassword, income}));
}

ServiceResult<double> TaxDeclarationWebServiceSoap::ReverseMade131(
    const QString &wsusername, const QString &wspassword, qint64 tax)
{
    return as<double>(invoke(u"ReverseMade131", {wsusername, wspassword, tax}));
}

ServiceResult<int> TaxDeclarationWebServiceSoap::IsInCorrectTerm(
    const QString &uniqueCode, quint8 ezharnameType, int actYear)
{
    return as<int>(invoke(u"IsInCorrectTerm", {uniqueCode, b(ezharnameType), actYear}));
}

ServiceResult<int> TaxDeclarationWebServiceSoap::validateAuthorizeduser(
    const QString &taxUserLogin, const QString &taxUserpass, const QString &userMacAdr)
{
    // ValidateAuthorizedUser fills userMacAdr with disk and volume serials.
    return as<int>(invoke(u"validateAuthorizeduser", {taxUserLogin, taxUserpass, userMacAdr}));
}

ServiceResult<int> TaxDeclarationWebServiceSoap::HasExmptInTime(qint64 traceCode)
{
    return as<int>(invoke(u"HasExmptInTime", {traceCode}));
}
