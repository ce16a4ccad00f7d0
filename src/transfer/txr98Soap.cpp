/*
 * Proxy for the follow-code service of the management host. The factory joins a base address with
 * the contract's endpoint path and binds it, the same way as for the declaration service. Each
 * method sends text arguments in wire order and reads the reply as text; most lead with the
 * service ID, username and password. logServiceError reaches ErrorLog with a fresh transport whose
 * time-out is what remains of its deadline.
 */
#include "transfer/txr98Soap.h"

txr98Soap::txr98Soap(std::shared_ptr<SoapTransport> transport)
    : SoapProxy(ServiceContracts::followCodeService(), std::move(transport))
{
}

std::unique_ptr<txr98Soap> GetFollowCodeService(
    const QString &baseAddress, bool useWsdl, const QString &address, std::shared_ptr<SoapTransport> transport)
{
    auto proxy = std::make_unique<txr98Soap>(std::move(transport));
    // The replacement address and useWsdl are passed on to bind unchanged.
    proxy->bind(SoapProxy::endpointAddress(baseAddress, proxy->contract().endpointPath), useWsdl, address);
    return proxy;
}

ServiceResult<QString> txr98Soap::IsFollowCodeValid(const QString &ServiceID, const QString &ServiceUsername,
    const QString &ServicePassword, const QString &Version, const QString &NetworkType, const QString &FollowCode,
    const QString &NationalID, const QString &PartnerType, const QString &TaxreturnYear, const QString &ProvisoinType)
{
    return as<QString>(invoke(u"IsFollowCodeValid",
        {ServiceID, ServiceUsername, ServicePassword, Version, NetworkType, FollowCode, NationalID, PartnerType,
            TaxreturnYear, ProvisoinType}));
}

ServiceResult<QString> txr98Soap::IsAccountValid(const QString &ServiceID, const QString &ServiceUsername,
    const QString &ServicePassword, const QString &Username, const QString &PassWord, const QString &Version,
    const QString &NetworkType, const QString &FollowCode, const QString &JustLoadData)
{
    return as<QString>(invoke(u"IsAccountValid",
        {ServiceID, ServiceUsername, ServicePassword, Username, PassWord, Version, NetworkType, FollowCode,
            JustLoadData}));
}

ServiceResult<QString> txr98Soap::IsFollowCodeValidV2(const QString &ServiceID, const QString &ServiceUsername,
    const QString &ServicePassword, const QString &Version, const QString &NetworkType, const QString &FollowCode,
    const QString &NationalID, const QString &PartnerType, const QString &TaxreturnYear, const QString &ProvisoinType,
    const QString &IgnoreStatus)
{
    // Same arguments as IsFollowCodeValid, with IgnoreStatus appended last.
    return as<QString>(invoke(u"IsFollowCodeValidV2",
        {ServiceID, ServiceUsername, ServicePassword, Version, NetworkType, FollowCode, NationalID, PartnerType,
            TaxreturnYear, ProvisoinType, IgnoreStatus}));
}

ServiceResult<QString> txr98Soap::LastMessage(
    const QString &TaxpayerType, const QString &Version, const QString &NetworkType)
{
    // Takes three texts and no service credentials.
    return as<QString>(invoke(u"LastMessage", {TaxpayerType, Version, NetworkType}));
}

ServiceResult<QString> txr98Soap::ErrorLog(const QString &ServiceID, const QString &ServiceUsername,
    const QString &ServicePassword, const QString &FollowCode, const QString &ErrorMessage)
{
    // The credentials come from the error-log settings. The reply text is what LogServiceError
    // returns on success.
    return as<QString>(invoke(u"ErrorLog", {ServiceID, ServiceUsername, ServicePassword, FollowCode, ErrorMessage}));
}
