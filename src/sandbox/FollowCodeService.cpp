/*
 * Handles the follow-code service. Only ErrorLog does real work: it logs each report together with
 * whether the three service credentials match the settings, even when a script overrides the
 * answer. The other operations answer the scripted value or a neutral one.
 */
#include "FollowCodeService.h"

#include "common/Settings.h"

using namespace Qt::StringLiterals;

FollowCodeService::FollowCodeService(QString nameSpace, const Settings &settings, const QString &dataDir)
    : SandboxService(ServiceContracts::followCodeService(), std::move(nameSpace))
    , m_settings(settings)
    , m_errorLog(dataDir + u"/errorlog.jsonl"_s)
{
}

SandboxAnswer FollowCodeService::answer(
    const SoapOperation &operation, const QVariantList &a, const std::optional<QVariant> &scripted)
{
    if (operation.name != u"ErrorLog")
        return {scripted ? *scripted : neutralValue(operation.result), {}, {}};
    const bool credentialsOk = a.value(0).toString() == m_settings.text(SettingKey::ErrorLogServiceId)
        && a.value(1).toString() == m_settings.text(SettingKey::ErrorLogServiceUsername)
        && a.value(2).toString() == m_settings.text(SettingKey::ErrorLogServicePassword);
    // Only whether the credentials matched is logged, never the credentials themselves.
    m_errorLog.append({{u"followCode"_s, a.value(3).toString()}, {u"errorMessage"_s, a.value(4).toString()},
        {u"credentialsOk"_s, credentialsOk}});
    if (scripted)
        return {*scripted, {}, {}};
    return {credentialsOk ? u"1"_s : u"-1"_s, {}, {{u"credentialsOk"_s, credentialsOk}}};
}
