#pragma once

#include "common/Settings.h"

#include <QList>
#include <QString>

// The wire types of the services' parameters and results (XML Schema names in xsdTypeName).
enum class XsdType {
    String, // xs:string   (text)
    UnsignedByte, // xs:unsignedByte (Byte)
    Int, // xs:int      (Integer)
    Long, // xs:long     (Int64)
    Boolean, // xs:boolean
    Double, // xs:double
    IsAuthenticatedResult, // complex result with one text property "schema"
    CheckTokenResult, // complex result with one text property "schema"
};

QString xsdTypeName(XsdType type);

struct SoapParameter {
    QString name; // element name, case-sensitive, sent exactly so
    XsdType type;
};

struct SoapOperation {
    QString name;
    QList<SoapParameter> parameters; // in wire order
    XsdType result;
};

// One service contract: its names, endpoint path, namespace setting and operations. Both the
// client proxies and the training service are driven by these tables, so a request that one
// writes is exactly what the other expects.
struct SoapService {
    QString interfaceName;
    QString serviceName;
    QString portName;
    QString endpointPath; // appended to the base address
    SettingKey namespaceKey; // the namespace URI is configuration
    QList<SoapOperation> operations;

    const SoapOperation *operation(QStringView name) const;
    // The namespace URI in force (from the settings of this run).
    QString namespaceUri() const;
};

namespace ServiceContracts {

// TaxDeclarationWebServiceSoap: 17 operations.
const SoapService &taxDeclarationService();
// txr98Soap (the follow-code service): 5 operations.
const SoapService &followCodeService();
// TaxpayersAuthenticationSoap: 3 operations.
const SoapService &authenticationService();

const QList<const SoapService *> &allServices();

// The SOAP 1.1 envelope namespace.
inline constexpr QStringView kSoapEnvelopeNs = u"http://schemas.xmlsoap.org/soap/envelope/";

} // namespace ServiceContracts
