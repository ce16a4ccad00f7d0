#pragma once

#include "transfer/ServiceContracts.h"
#include "transfer/ServiceResult.h"
#include "transfer/SoapTransport.h"

#include <QUrl>
#include <QVariant>

#include <memory>

// What the three service interfaces share: the contract, the binding (endpoint or service
// description), the namespace and the transport, and the one generic call.
class SoapProxy
{
public:
    SoapProxy(const SoapService &contract, std::shared_ptr<SoapTransport> transport);
    virtual ~SoapProxy();

    const SoapService &contract() const { return m_contract; }
    SoapTransport &transport() { return *m_transport; }
    std::shared_ptr<SoapTransport> sharedTransport() const { return m_transport; }

    // The namespace URI of the interface (from the settings unless changed).
    QString nameSpace() const { return m_nameSpace; }
    void setNameSpace(const QString &uri) { m_nameSpace = uri; }

    // Direct binding: requests go to this address.
    void setEndpoint(const QUrl &url) { m_endpoint = url; }
    // Binding through the service description: its location, service and port names. The
    // services describe themselves at their own address, so requests go to the description's
    // address without its query.
    void setWsdlLocation(const QUrl &url, const QString &service, const QString &port);
    QUrl wsdlLocation() const { return m_wsdlLocation; }
    QString wsdlService() const { return m_wsdlService; }
    QString wsdlPort() const { return m_wsdlPort; }

    // Where requests are posted.
    QUrl endpoint() const { return m_endpoint; }

    // Calls an operation of the contract with its arguments in order (see SoapEnvelope for the
    // value types). Never throws: every failure comes back in the result.
    ServiceResult<QVariant> invoke(QStringView operation, const QVariantList &arguments);
    // The same, with the result element read as its bare text whatever its declared type (an
    // absent or nil result reads as the empty text), for answers that must be judged by their
    // text before they are trusted as numbers.
    ServiceResult<QString> invokeForText(QStringView operation, const QVariantList &arguments);

    // The endpoint address of a base address ("scheme://host[:port]", a trailing slash is
    // tolerated) and an endpoint path, without a doubled slash.
    static QString endpointAddress(const QString &baseAddress, const QString &path);

    // Binds as the factories do: an empty address gives the endpoint address (with "?WSDL"
    // when useWsdl); with useWsdl the description is the address, else the endpoint is.
    void bind(const QString &endpointAddress, bool useWsdl, const QString &address);

protected:
    template <typename T> static ServiceResult<T> as(const ServiceResult<QVariant> &r)
    {
        if (!r)
            return ServiceResult<T>::failureOf(r);
        return r->value<T>();
    }

private:
    // Posts operation and reads its answer as answerShape describes it.
    ServiceResult<QVariant> call(
        const SoapOperation &operation, const SoapOperation &answerShape, const QVariantList &arguments);

    const SoapService &m_contract;
    std::shared_ptr<SoapTransport> m_transport;
    QString m_nameSpace;
    QUrl m_endpoint;
    QUrl m_wsdlLocation;
    QString m_wsdlService;
    QString m_wsdlPort;
};
