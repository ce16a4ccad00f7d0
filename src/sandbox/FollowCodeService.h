#pragma once

#include "SandboxLog.h"
#include "SandboxService.h"

class Settings;

// Plays txr98: records ErrorLog reports in errorlog.jsonl (answering "1", or "-1" when the
// service credentials are wrong); the other operations get neutral answers.
class FollowCodeService : public SandboxService
{
public:
    FollowCodeService(QString nameSpace, const Settings &settings, const QString &dataDir);

    SandboxAnswer answer(const SoapOperation &operation, const QVariantList &arguments,
        const std::optional<QVariant> &scripted) override;

private:
    const Settings &m_settings;
    SandboxLog m_errorLog;
};
