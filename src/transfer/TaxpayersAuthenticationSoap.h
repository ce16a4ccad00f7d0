#pragma once

#include "transfer/CheckTokenResult.h"
#include "transfer/IsAuthenticatedResult.h"
#include "transfer/SoapProxy.h"

#include <memory>

// The taxpayer authentication service: checks a taxpayer's username and password and returns
// the taxpayer's recorded details. Every parameter is text.
class TaxpayersAuthenticationSoap : public SoapProxy
{
public:
    explicit TaxpayersAuthenticationSoap(std::shared_ptr<SoapTransport> transport = {});

    ServiceResult<IsAuthenticatedResult> IsAuthenticated(const QString &Username, const QString &Password,
        const QString &IP, const QString &AppID, const QString &ServiceID, const QString &ServiceUsername,
        const QString &ServicePassword);
    ServiceResult<QString> IsAuthenticatedSimple(const QString &Username, const QString &Password, const QString &IP,
        const QString &AppID, const QString &ServiceID, const QString &ServiceUsername, const QString &ServicePassword);
    ServiceResult<CheckTokenResult> CheckToken(const QString &Token, const QString &IP, const QString &ServiceID,
        const QString &ServiceUsername, const QString &ServicePassword);
};

// A ready proxy bound to the authentication service's own full address (a setting), unless
// address names another.
std::unique_ptr<TaxpayersAuthenticationSoap> GetAuthenticationService(
    bool useWsdl = false, const QString &address = {}, std::shared_ptr<SoapTransport> transport = {});
