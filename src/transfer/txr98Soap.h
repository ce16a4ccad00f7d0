/*
 * Declares the follow-code proxy and its factory. Each method is one SOAP operation whose
 * parameters are listed in wire order and whose reply is text.
 */
#pragma once

#include "transfer/SoapProxy.h"

#include <memory>

// The follow-code service of the management host; the program uses its error log only.
// Every parameter is text.
class txr98Soap : public SoapProxy
{
public:
    explicit txr98Soap(std::shared_ptr<SoapTransport> transport = {});

    ServiceResult<QString> IsFollowCodeValid(const QString &ServiceID, const QString &ServiceUsername,
        const QString &ServicePassword, const QString &Version, const QString &NetworkType, const QString &FollowCode,
        const QString &NationalID, const QString &PartnerType, const QString &TaxreturnYear,
        const QString &ProvisoinType);
    ServiceResult<QString> IsAccountValid(const QString &ServiceID, const QString &ServiceUsername,
        const QString &ServicePassword, const QString &Username, const QString &PassWord, const QString &Version,
        const QString &NetworkType, const QString &FollowCode, const QString &JustLoadData);
    // Repeats IsFollowCodeValid's parameters and adds IgnoreStatus at the end.
    ServiceResult<QString> IsFollowCodeValidV2(const QString &ServiceID, const QString &ServiceUsername,
        const QString &ServicePassword, const QString &Version, const QString &NetworkType, const QString &FollowCode,
        const QString &NationalID, const QString &PartnerType, const QString &TaxreturnYear,
        const QString &ProvisoinType, const QString &IgnoreStatus);
    // The only operation here without service credentials.
    ServiceResult<QString> LastMessage(const QString &TaxpayerType, const QString &Version, const QString &NetworkType);
    // Reports from SaveDeclarationAgain, ValidateAuthorizedUser and AuthenticateTaxpayer pass an
    // empty FollowCode; only SendDeclaration's reports fill it in.
    ServiceResult<QString> ErrorLog(const QString &ServiceID, const QString &ServiceUsername,
        const QString &ServicePassword, const QString &FollowCode, const QString &ErrorMessage);
};

// A ready proxy; the arguments as for GetTaxDeclarationService.
std::unique_ptr<txr98Soap> GetFollowCodeService(const QString &baseAddress, bool useWsdl = false,
    const QString &address = {}, std::shared_ptr<SoapTransport> transport = {});
