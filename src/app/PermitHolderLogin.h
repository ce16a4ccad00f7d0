#pragma once

#include "app/FlowMessage.h"

#include <QString>

#include <optional>

// The login of a person who files declarations for others. The credentials the service
// accepts are kept for the transfer in memory only (Un_Global); a refused login leaves the
// credentials of an earlier login as they were.
namespace PermitHolderLogin {

// The message for an empty user name or password (trimmed); nullopt when both are given.
std::optional<FlowMessage> CheckInput(const QString &userName, const QString &password);

struct Outcome {
    bool accepted = false;
    FlowMessage message;
};

// The service answered n to the trimmed credentials; errorText is the service client's text
// for n. A positive n accepts them and stores them; anything else (0 too) refuses them.
Outcome Apply(qint64 n, const QString &userName, const QString &password, const QString &errorText);

} // namespace PermitHolderLogin
