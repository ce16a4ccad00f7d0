/*
 * Turns a named operation of a service contract into one SOAP request and a typed answer. bind,
 * setWsdlLocation or setEndpoint fix m_endpoint first. Then invoke and invokeForText look the
 * operation up in the contract and hand it to call, which builds the envelope with SoapEnvelope,
 * posts it through the shared SoapTransport and sorts the reply into a value or a classified
 * failure. The contract is held by reference, so it must outlive the proxy.
 */
#include "transfer/SoapProxy.h"

#include "transfer/SoapEnvelope.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

// A null transport is replaced by a fresh one, so m_transport is never null and call can
// dereference it; the namespace starts as the contract's and only setNameSpace changes it.
SoapProxy::SoapProxy(const SoapService &contract, std::shared_ptr<SoapTransport> transport)
    : m_contract(contract)
    , m_transport(transport ? std::move(transport) : std::make_shared<SoapTransport>())
    , m_nameSpace(contract.namespaceUri())
{
}

SoapProxy::~SoapProxy() = default;

void SoapProxy::setWsdlLocation(const QUrl &url, const QString &service, const QString &port)
{
    m_wsdlLocation = url;
    m_wsdlService = service;
    m_wsdlPort = port;
    QUrl endpoint = url;
    endpoint.setQuery(QString());
    m_endpoint = endpoint;
}

QString SoapProxy::endpointAddress(const QString &baseAddress, const QString &path)
{
    QString base = baseAddress.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return path.startsWith(u'/') ? base + path : base + u'/' + path;
}

void SoapProxy::bind(const QString &endpointAddress, bool useWsdl, const QString &address)
{
    QString target = address;
    if (target.isEmpty())
        target = useWsdl ? endpointAddress + u"?WSDL"_s : endpointAddress;
    if (useWsdl)
        setWsdlLocation(QUrl(target), m_contract.serviceName, m_contract.portName);
    else
        setEndpoint(QUrl(target));
}

ServiceResult<QVariant> SoapProxy::invoke(QStringView operationName, const QVariantList &arguments)
{
    const SoapOperation *operation = m_contract.operation(operationName);
    if (!operation)
        return ServiceResult<QVariant>::failure(
            u"%1 is not an operation of %2"_s.arg(operationName, m_contract.interfaceName));
    return call(*operation, *operation, arguments);
}

ServiceResult<QString> SoapProxy::invokeForText(QStringView operationName, const QVariantList &arguments)
{
    const SoapOperation *operation = m_contract.operation(operationName);
    if (!operation)
        return ServiceResult<QString>::failure(
            u"%1 is not an operation of %2"_s.arg(operationName, m_contract.interfaceName));
    SoapOperation asText = *operation;
    // Only the answer shape changes: the request is still written from the real operation, while
    // the result element is read as a string.
    asText.result = XsdType::String;
    return as<QString>(call(*operation, asText, arguments));
}

ServiceResult<QVariant> SoapProxy::call(
    const SoapOperation &operation, const SoapOperation &answerShape, const QVariantList &arguments)
{
    using Result = ServiceResult<QVariant>;
    if (operation.parameters.size() != arguments.size())
        return Result::failure(u"%1 is not an operation of %2"_s.arg(operation.name, m_contract.interfaceName));

    const QByteArray envelope = SoapEnvelope::writeRequest(operation, m_nameSpace, arguments);
    const SoapTransport::Reply reply = m_transport->post(
        m_endpoint, SoapEnvelope::soapAction(m_nameSpace, operation.name), envelope, operation.name);
    if (!reply.error.isEmpty())
        return Result::failure(reply.error, reply.failure, reply.requestSent);
    // Only 200 and 500 can carry a SOAP body; a redirect or a 404 fails here without being parsed.
    if (reply.status != 200 && reply.status != 500)
        return Result::failure(u"HTTP status %1"_s.arg(reply.status), ServiceFailure::HttpError, true);
    Result value = SoapEnvelope::readResponse(reply.body, answerShape, m_nameSpace);
    // A 500 whose body still parses as a normal answer is not taken as success.
    if (value && reply.status != 200)
        return Result::failure(u"HTTP status %1"_s.arg(reply.status), ServiceFailure::HttpError, true);
    if (value)
        return value;
    // The body is read even for a 500 so that a SOAP fault's text reaches the caller as a Fault; a
    // 500 with an unreadable body becomes "HTTP status 500 (...)", while a 200 with one becomes
    // Malformed.
    if (value.error().startsWith(u"SOAP fault"_s))
        return Result::failure(value.error(), ServiceFailure::Fault, true);
    if (reply.status != 200)
        return Result::failure(
            u"HTTP status %1 (%2)"_s.arg(reply.status).arg(value.error()), ServiceFailure::HttpError, true);
    return Result::failure(value.error(), ServiceFailure::Malformed, true);
}
