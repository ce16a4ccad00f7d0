#pragma once

#include "transfer/SoapProxy.h"

#include <memory>

// The declaration service: receives the encrypted declaration and checks permit holders.
// Each method is one SOAP operation with its parameters in wire order; a failure of the
// transport, an HTTP error or a SOAP fault comes back as a failed result.
class TaxDeclarationWebServiceSoap : public SoapProxy
{
public:
    explicit TaxDeclarationWebServiceSoap(std::shared_ptr<SoapTransport> transport = {});

    ServiceResult<qint64> SaveDataActYear(const QString &uniqueCode, quint8 ezharnameType, const QString &encryptedData,
        const QString &hashedData, const QString &exportedKey, int certflag, const QString &extendedInfo, int actYear,
        const QString &param1, const QString &param2);
    ServiceResult<qint64> SaveDataTaxReturns(const QString &uniqueCode, quint8 ezharnameType,
        const QString &encryptedData, const QString &hashedData, const QString &exportedKey, int certflag,
        const QString &extendedInfo, const QString &toDate, const QString &partnerInfo, const QString &followCode,
        qint64 price, qint64 prePayment, quint8 installmentNum, const QString &TIN, const QString &UnitNoCalss);
    ServiceResult<QString> ConnectToWebservice();
    ServiceResult<qint64> SaveData(const QString &uniqueCode, quint8 ezharnameType, const QString &encryptedData,
        const QString &hashedData, const QString &exportedKey, qint64 certflag, const QString &extendedInfo,
        const QString &toDate, const QString &partnerInfo, const QString &followCode, qint64 price, qint64 prePayment,
        quint8 installmentNum, const QString &TIN, const QString &UnitNoCalss, const QString &userpass);
    // SaveData and CallSaveDataAgainNatural with their result read as text: an acceptance may
    // carry more digits than a 64-bit number holds, and an odd answer must not be mistaken
    // for a failure of the network.
    ServiceResult<QString> SaveDataText(const QString &uniqueCode, quint8 ezharnameType, const QString &encryptedData,
        const QString &hashedData, const QString &exportedKey, qint64 certflag, const QString &extendedInfo,
        const QString &toDate, const QString &partnerInfo, const QString &followCode, qint64 price, qint64 prePayment,
        quint8 installmentNum, const QString &TIN, const QString &UnitNoCalss, const QString &userpass);
    ServiceResult<QString> CallSaveDataAgainNaturalText(const QString &uniqueCode, quint8 ezharnameType,
        const QString &encryptedData, qint64 mainid, int actYear, const QString &unitNoClass);
    ServiceResult<qint64> CallSaveDataAgain(
        const QString &uniqueCode, quint8 ezharnameType, const QString &encryptedData, int mainid, int actYear);
    ServiceResult<qint64> CallSaveDataAgainNatural(const QString &uniqueCode, quint8 ezharnameType,
        const QString &encryptedData, qint64 mainid, int actYear, const QString &unitNoClass);
    ServiceResult<bool> ValidateUniqueCode(const QString &uniqueCode, quint8 ezharnameType);
    ServiceResult<bool> Validatepostalcode(const QString &postalcode);
    ServiceResult<QString> VerifyMsg(quint8 ezharnameType, const QString &signedMsg);
    ServiceResult<bool> TestConnection();
    ServiceResult<QString> GetMahaghelDataNatCode(
        const QString &wsusername, const QString &wspassword, int year, const QString &NationalCode);
    ServiceResult<QString> GetMahaghelDataUnique(const QString &wsusername, const QString &wspassword, int year,
        const QString &moadiSeq, const QString &hoze, const QString &kParvand);
    ServiceResult<double> Made131(const QString &wsusername, const QString &wspassword, qint64 income);
    ServiceResult<double> ReverseMade131(const QString &wsusername, const QString &wspassword, qint64 tax);
    ServiceResult<int> IsInCorrectTerm(const QString &uniqueCode, quint8 ezharnameType, int actYear);
    ServiceResult<int> validateAuthorizeduser(
        const QString &taxUserLogin, const QString &taxUserpass, const QString &userMacAdr);
    ServiceResult<int> HasExmptInTime(qint64 traceCode);
};

// A ready proxy. baseAddress: scheme and host without a trailing slash; useWsdl: bind through
// the service description instead of the endpoint; address: a full address that replaces the
// derived one; transport: an existing transport, or a new one when empty.
std::unique_ptr<TaxDeclarationWebServiceSoap> GetTaxDeclarationService(const QString &baseAddress, bool useWsdl = false,
    const QString &address = {}, std::shared_ptr<SoapTransport> transport = {});
