#pragma once

#include "SandboxService.h"

class Settings;
class TaxpayerRegistry;

// Plays TaxpayersAuthentication from the registry of test taxpayers: the registration text for
// a known username and password, "-1" otherwise, "-2" when the calling application's
// credentials are wrong.
class AuthenticationService : public SandboxService
{
public:
    AuthenticationService(QString nameSpace, const Settings &settings, const TaxpayerRegistry &registry);

    SandboxAnswer answer(const SoapOperation &operation, const QVariantList &arguments,
        const std::optional<QVariant> &scripted) override;

private:
    const Settings &m_settings;
    const TaxpayerRegistry &m_registry;
};
