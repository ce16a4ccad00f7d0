#pragma once

#include "transfer/ServiceContracts.h"

#include <QJsonObject>
#include <QVariant>
#include <QVariantList>

#include <optional>

// What one of the three training services answers to a request that the server has already
// checked against the contract.
struct SandboxAnswer {
    QVariant value; // the result (of the operation's result type)
    QString fault; // when not empty: answer with a SOAP fault instead
    QJsonObject note; // what to add to the request log
};

class SandboxService
{
public:
    explicit SandboxService(const SoapService &contract, QString nameSpace)
        : m_contract(contract)
        , m_nameSpace(std::move(nameSpace))
    {
    }
    virtual ~SandboxService() = default;

    const SoapService &contract() const { return m_contract; }
    QString nameSpace() const { return m_nameSpace; }

    // scripted: a result a script imposes for this call (already in the result's type);
    // the service may still do its work (decode, keep a pending declaration) before it.
    virtual SandboxAnswer answer(
        const SoapOperation &operation, const QVariantList &arguments, const std::optional<QVariant> &scripted)
        = 0;

    // The next acceptance answers a result of this many digits (0: the usual 19).
    virtual void scriptAcceptance(int digits) { (void)digits; }

    // The neutral result of an operation the training service does not play.
    static QVariant neutralValue(XsdType type);

private:
    const SoapService &m_contract;
    QString m_nameSpace;
};
