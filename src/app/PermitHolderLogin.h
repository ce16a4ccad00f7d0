#pragma once

#include "app/FlowMessage.h"

#include <QString>

#include <optional>

// What a logged-in permit holder sends with each declaration ("user,password"), in memory only
// and overwritten when forgotten.
class PermitHolderCredentials
{
public:
    PermitHolderCredentials() = default;
    PermitHolderCredentials(QString userName, QString password);
    PermitHolderCredentials(const PermitHolderCredentials &) = default;
    PermitHolderCredentials &operator=(const PermitHolderCredentials &) = default;
    ~PermitHolderCredentials();

    const QString &userName() const { return m_userName; }
    const QString &password() const { return m_password; }
    // Both given: a send carries them.
    bool isComplete() const { return !m_userName.isEmpty() && !m_password.isEmpty(); }
    void clear();

private:
    QString m_userName;
    QString m_password;
};

// The login of a person who files declarations for others. The credentials the service
// accepts are kept in this object for the sends that follow; a refused login leaves the
// credentials of an earlier login as they were.
class PermitHolderLogin
{
public:
    // The message for an empty user name or password (trimmed); nullopt when both are given.
    static std::optional<FlowMessage> CheckInput(const QString &userName, const QString &password);

    struct Outcome {
        bool accepted = false;
        FlowMessage message;
    };

    // The service answered n to the trimmed credentials; errorText is the service client's
    // text for n. A positive n accepts them and keeps them; anything else (0 too) refuses them.
    Outcome Apply(qint64 n, const QString &userName, const QString &password, const QString &errorText);

    const PermitHolderCredentials &credentials() const { return m_credentials; }
    // Leaving the start window or a new login: the sends that follow carry no credentials.
    void forget() { m_credentials.clear(); }

private:
    PermitHolderCredentials m_credentials;
};
