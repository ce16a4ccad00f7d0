/*
 * Proxy for the taxpayer authentication service. Each method sends its text arguments in wire
 * order through invoke. GetAuthenticationService binds to the full address taken from settings and
 * trimmed, rather than joining a base address with the contract's endpoint path.
 */
#include "transfer/TaxpayersAuthenticationSoap.h"

#include "common/Settings.h"

TaxpayersAuthenticationSoap::TaxpayersAuthenticationSoap(std::shared_ptr<SoapTransport> transport)
    : SoapProxy(ServiceContracts::authenticationService(), std::move(transport))
{
}

std::unique_ptr<TaxpayersAuthenticationSoap> GetAuthenticationService(
    bool useWsdl, const QString &address, std::shared_ptr<SoapTransport> transport)
{
    auto proxy = std::make_unique<TaxpayersAuthenticationSoap>(std::move(transport));
    proxy->bind(Settings::instance().text(SettingKey::AuthenticationServiceUrl).trimmed(), useWsdl, address);
    return proxy;
}

ServiceResult<IsAuthenticatedResult> TaxpayersAuthenticationSoap::IsAuthenticated(const QString &Username,
    const QString &Password, const QString &IP, const QString &AppID, const QString &ServiceID,
    const QString &ServiceUsername, const QString &ServicePassword)
{
    const auto r
        = invoke(u"IsAuthenticated", {Username, Password, IP, AppID, ServiceID, ServiceUsername, ServicePassword});
    // A failure keeps only its error text. On success, the structured result is built from the
    // reply converted to text.
    if (!r)
        return ServiceResult<IsAuthenticatedResult>::failure(r.error());
    return IsAuthenticatedResult {r->toString()};
}

ServiceResult<QString> TaxpayersAuthenticationSoap::IsAuthenticatedSimple(const QString &Username,
    const QString &Password, const QString &IP, const QString &AppID, const QString &ServiceID,
    const QString &ServiceUsername, const QString &ServicePassword)
{
    // The reply comes back as plain text, which AuthenticateTaxpayer then normalizes.
    return as<QString>(
        invoke(u"IsAuthenticatedSimple", {Username, Password, IP, AppID, ServiceID, ServiceUsername, ServicePassword}));
}

ServiceResult<CheckTokenResult> TaxpayersAuthenticationSoap::CheckToken(const QString &Token, const QString &IP,
    const QString &ServiceID, const QString &ServiceUsername, const QString &ServicePassword)
{
    const auto r = invoke(u"CheckToken", {Token, IP, ServiceID, ServiceUsername, ServicePassword});
    if (!r)
        return ServiceResult<CheckTokenResult>::failure(r.error());
    // Built the same way as IsAuthenticated: reply text on success, error text forwarded on
    // failure.
    return CheckTokenResult {r->toString()};
}
