#pragma once

#include "transfer/ServiceContracts.h"
#include "transfer/ServiceResult.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

#include <optional>

// SOAP 1.1 document/literal envelopes for the service contracts. The operation element carries
// the service namespace as its default namespace, so its parameter elements are in that
// namespace too. Reading never resolves entities: a document with a DTD is refused.
//
// Values travel as QVariant: String QString, UnsignedByte uint (0-255), Int int, Long qint64,
// Boolean bool, Double double, and the two complex results as the QString of their "schema".
class SoapEnvelope
{
public:
    // A request as the client sends it.
    static QByteArray writeRequest(
        const SoapOperation &operation, const QString &nameSpace, const QVariantList &arguments);
    // A successful answer as the service sends it.
    static QByteArray writeResponse(const SoapOperation &operation, const QString &nameSpace, const QVariant &result);
    // A SOAP fault ("soap:Client" or "soap:Server").
    static QByteArray writeFault(const QString &faultCode, const QString &faultString);

    // Reads an answer body (HTTP 200 or a fault with 500): the value of the response element's
    // single child, or a failure that says why.
    static ServiceResult<QVariant> readResponse(
        const QByteArray &body, const SoapOperation &operation, const QString &nameSpace);

    struct Request {
        const SoapOperation *operation = nullptr;
        QVariantList arguments;
    };
    // Reads a request strictly: the operation element must be one of the service's, in its
    // namespace, with exactly its parameter elements, in order, each a valid value of its type.
    static std::optional<Request> readRequest(
        const QByteArray &body, const SoapService &service, const QString &nameSpace, QString *error);

    // The lexical form of a value of a simple type, and back (nullopt: not a valid value).
    static QString formatValue(XsdType type, const QVariant &value);
    static std::optional<QVariant> parseValue(XsdType type, QStringView text);

    // The SOAPAction header value: the namespace followed by the operation name, quoted.
    static QByteArray soapAction(const QString &nameSpace, const QString &operation);

    // Largest body either side accepts.
    static constexpr qint64 kMaxBodySize = 32 * 1024 * 1024;
};
