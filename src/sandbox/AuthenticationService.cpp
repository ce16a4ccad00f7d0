/*
 * Answers the authentication service's calls in the sandbox: a scripted answer wins, CheckToken
 * gets an empty string, and the login operations check the calling application's four credentials
 * against the settings before the taxpayer's username and password against the registry.
 */
#include "AuthenticationService.h"

#include "TaxpayerRegistry.h"

#include "common/Settings.h"

using namespace Qt::StringLiterals;

AuthenticationService::AuthenticationService(
    QString nameSpace, const Settings &settings, const TaxpayerRegistry &registry)
    : SandboxService(ServiceContracts::authenticationService(), std::move(nameSpace))
    , m_settings(settings)
    , m_registry(registry)
{
}

SandboxAnswer AuthenticationService::answer(
    const SoapOperation &operation, const QVariantList &a, const std::optional<QVariant> &scripted)
{
    if (scripted)
        return {*scripted, {}, {}};
    if (operation.name == u"CheckToken")
        return {QString(), {}, {}};
    // IsAuthenticated and IsAuthenticatedSimple: Username, Password, IP, AppID, ServiceID,
    // ServiceUsername, ServicePassword.
    const bool appOk = a.value(3).toString() == m_settings.text(SettingKey::AuthAppId)
        && a.value(4).toString() == m_settings.text(SettingKey::AuthServiceId)
        && a.value(5).toString() == m_settings.text(SettingKey::AuthServiceUsername)
        && a.value(6).toString() == m_settings.text(SettingKey::AuthServicePassword);
    // Application credentials are checked first, so a wrong service password yields -2 even for an
    // unknown taxpayer.
    if (!appOk)
        return {u"-2"_s, {}, {{u"refusal"_s, u"wrong application credentials"_s}}};
    const auto text = m_registry.registrationText(a.value(0).toString(), a.value(1).toString());
    if (!text)
        return {u"-1"_s, {}, {{u"refusal"_s, u"unknown username or wrong password"_s}}};
    // On success the caller's IP address is carried alongside the registration text.
    return {*text, {}, {{u"ip"_s, a.value(2).toString()}}};
}
