/*
 * Writes and reads SOAP 1.1 request, response and fault envelopes from the SoapService tables, so
 * the client and the training service share one wire format. The writers open the envelope with
 * the soap, xsi and xsd prefixes and give the operation element the service namespace as its
 * default namespace. Each value is formatted through formatValue. The readers pull-parse strictly:
 * nextTag steps from tag to tag and refuses a DTD, entity references and stray text, while
 * enterBody moves to the first element in the body. The callers then check exact names, order and
 * namespaces before parseValue turns each text into a QVariant.
 */
#include "transfer/SoapEnvelope.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Built from the shared constant, so the namespace that is written and the one that is compared
// are the same string.
const QString kSoapNs = ServiceContracts::kSoapEnvelopeNs.toString();
const QString kXsiNs = u"http://www.w3.org/2001/XMLSchema-instance"_s;
const QString kXsdNs = u"http://www.w3.org/2001/XMLSchema"_s;

bool isComplex(XsdType type)
{
    return type == XsdType::IsAuthenticatedResult || type == XsdType::CheckTokenResult;
}

// The three declarations come before the Envelope start tag, so the writer puts them on Envelope
// itself.
void startEnvelope(QXmlStreamWriter &w)
{
    w.writeStartDocument();
    w.writeNamespace(kSoapNs, u"soap"_s);
    w.writeNamespace(kXsiNs, u"xsi"_s);
    w.writeNamespace(kXsdNs, u"xsd"_s);
    w.writeStartElement(kSoapNs, u"Envelope"_s);
    w.writeStartElement(kSoapNs, u"Body"_s);
}

void endEnvelope(QXmlStreamWriter &w)
{
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
}

bool isNil(const QXmlStreamReader &r)
{
    // Looked up in the xsi namespace only. Both lexical forms of true count; anything else,
    // including a missing attribute, means not nil.
    const QStringView nil = r.attributes().value(kXsiNs, u"nil"_s);
    return nil == u"true" || nil == u"1";
}

// Moves to the next start or end element, refusing a DTD and any non-blank text in between.
// Returns false on a malformed document (error set).
bool nextTag(QXmlStreamReader &r, QString *error)
{
    // The loop ends only by returning. If the input runs out first, the result is either the
    // reader's own error or "ends early".
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement: return true;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            *error = u"the document declares a DTD or entities, which are not accepted"_s;
            return false;
        case QXmlStreamReader::Characters:
            // Whitespace between tags is skipped; any other text fails, and the message quotes at
            // most 40 characters of it.
            if (!r.isWhitespace()) {
                *error = u"unexpected text \"%1\""_s.arg(r.text().left(40));
                return false;
            }
            break;
        case QXmlStreamReader::Invalid: *error = u"malformed XML: %1"_s.arg(r.errorString()); return false;
        default: break; // declaration, comments, processing instructions
        }
    }
    *error = r.hasError() ? u"malformed XML: %1"_s.arg(r.errorString()) : u"the document ends early"_s;
    return false;
}

// Positions the reader on the first element inside soap:Body.
bool enterBody(QXmlStreamReader &r, QString *error)
{
    if (!nextTag(r, error))
        return false;
    if (!r.isStartElement() || r.name() != u"Envelope" || r.namespaceUri() != kSoapNs) {
        *error = u"not a SOAP 1.1 envelope"_s;
        return false;
    }
    // Any number of soap:Header elements are skipped before Body; any other element, or the end of
    // Envelope, fails.
    for (;;) {
        if (!nextTag(r, error))
            return false;
        if (r.isEndElement()) {
            *error = u"the envelope has no body"_s;
            return false;
        }
        if (r.namespaceUri() == kSoapNs && r.name() == u"Header") {
            r.skipCurrentElement();
            continue;
        }
        if (r.namespaceUri() == kSoapNs && r.name() == u"Body")
            break;
        *error = u"unexpected element %1 in the envelope"_s.arg(r.name());
        return false;
    }
    // Steps into Body; a closing tag right away means the body is empty.
    if (!nextTag(r, error))
        return false;
    if (r.isEndElement()) {
        *error = u"the body is empty"_s;
        return false;
    }
    return true;
}

QString readFault(QXmlStreamReader &r)
{
    QString code;
    QString text;
    // faultcode and faultstring are matched by local name in any namespace, and the text of nested
    // elements is included. Other children, such as detail, are skipped. A missing one leaves its
    // part of the message empty, and the fault string is cut to 500 characters.
    while (r.readNextStartElement()) {
        if (r.name() == u"faultcode")
            code = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (r.name() == u"faultstring")
            text = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else
            r.skipCurrentElement();
    }
    return u"SOAP fault %1: %2"_s.arg(code, text.left(500));
}

const QRegularExpression &integerPattern()
{
    // Compiled once. It admits only an optional sign and decimal digits, so texts such as "1.0",
    // "1e3" or "0x1F" are refused before the number conversions run.
    static const QRegularExpression re(u"^[+-]?[0-9]+$"_s);
    return re;
}

} // namespace

QString SoapEnvelope::formatValue(XsdType type, const QVariant &value)
{
    switch (type) {
    case XsdType::String:
    case XsdType::IsAuthenticatedResult:
    case XsdType::CheckTokenResult: return value.toString();
    // Only the low 8 bits are kept: 300 goes out as 44.
    case XsdType::UnsignedByte: return QString::number(value.toUInt() & 0xFF);
    case XsdType::Int: return QString::number(value.toInt());
    case XsdType::Long: return QString::number(value.toLongLong());
    case XsdType::Boolean: return value.toBool() ? u"true"_s : u"false"_s;
    case XsdType::Double: {
        // NaN and the infinities use the XML Schema spellings that parseValue reads back. Other
        // values get the shortest text that round-trips: 1e20 becomes "1e+20", which the exponent
        // part of parseValue's pattern accepts.
        const double d = value.toDouble();
        if (std::isnan(d))
            return u"NaN"_s;
        if (std::isinf(d))
            return d > 0 ? u"INF"_s : u"-INF"_s;
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    }
    return {};
}

std::optional<QVariant> SoapEnvelope::parseValue(XsdType type, QStringView text)
{
    // Text results keep their whitespace; every other type is trimmed first, so " 42 " reads as
    // 42.
    if (type == XsdType::String || isComplex(type))
        return QVariant(text.toString());
    const QString t = text.trimmed().toString();
    bool ok = false;
    switch (type) {
    case XsdType::UnsignedByte: {
        // A minus sign is refused even on zero: "-0" gives nullopt, and so does "256".
        if (!integerPattern().match(t).hasMatch() || t.startsWith(u'-'))
            return std::nullopt;
        const uint v = t.toUInt(&ok);
        if (!ok || v > 255)
            return std::nullopt;
        return QVariant(v);
    }
    case XsdType::Int: {
        if (!integerPattern().match(t).hasMatch())
            return std::nullopt;
        // The pattern has already checked the form, so ok is false only on overflow, for example
        // "2147483648".
        const int v = t.toInt(&ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case XsdType::Long: {
        if (!integerPattern().match(t).hasMatch())
            return std::nullopt;
        const qint64 v = t.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case XsdType::Boolean:
        // Only these four forms are accepted, and case matters: "True" is refused.
        if (t == u"true" || t == u"1")
            return QVariant(true);
        if (t == u"false" || t == u"0")
            return QVariant(false);
        return std::nullopt;
    case XsdType::Double: {
        if (t == u"INF" || t == u"+INF")
            return QVariant(std::numeric_limits<double>::infinity());
        if (t == u"-INF")
            return QVariant(-std::numeric_limits<double>::infinity());
        if (t == u"NaN")
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        // The pattern admits forms such as "1.", ".5" and "2E-3", but not "1e" or "inf".
        static const QRegularExpression re(u"^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
        if (!re.match(t).hasMatch())
            return std::nullopt;
        const double v = t.toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

QByteArray SoapEnvelope::soapAction(const QString &nameSpace, const QString &operation)
{
    // No separator is added. With namespace "urn:x/" and operation "SaveData", the quoted value is
    // urn:x/SaveData.
    return '"' + (nameSpace + operation).toUtf8() + '"';
}

QByteArray SoapEnvelope::writeRequest(
    const SoapOperation &operation, const QString &nameSpace, const QVariantList &arguments)
{
    // Checked in debug builds only. In other builds a missing argument is an invalid QVariant and
    // goes out as empty text, 0 or false.
    Q_ASSERT(arguments.size() == operation.parameters.size());
    QByteArray out;
    QXmlStreamWriter w(&out);
    startEnvelope(w);
    // <Operation xmlns="ns">: the parameter elements, unprefixed, fall into that namespace.
    w.writeStartElement(operation.name);
    w.writeDefaultNamespace(nameSpace);
    for (qsizetype i = 0; i < operation.parameters.size(); ++i) {
        const SoapParameter &p = operation.parameters[i];
        w.writeTextElement(p.name, formatValue(p.type, arguments.value(i)));
    }
    w.writeEndElement();
    endEnvelope(w);
    // Drops a final newline if the writer left one, so the body ends with the closing Envelope
    // tag.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QByteArray SoapEnvelope::writeResponse(const SoapOperation &operation, const QString &nameSpace, const QVariant &result)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    startEnvelope(w);
    // The operation name with Response, and inside it with Result, appended: the shape
    // readResponse looks for.
    w.writeStartElement(operation.name + u"Response"_s);
    w.writeDefaultNamespace(nameSpace);
    const QString resultName = operation.name + u"Result"_s;
    if (isComplex(operation.result)) {
        // A complex result is wrapped as Result, then schema, which is the child readResponse
        // picks out.
        w.writeStartElement(resultName);
        w.writeTextElement(u"schema"_s, result.toString());
        w.writeEndElement();
    } else {
        w.writeTextElement(resultName, formatValue(operation.result, result));
    }
    w.writeEndElement();
    endEnvelope(w);
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QByteArray SoapEnvelope::writeFault(const QString &faultCode, const QString &faultString)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    startEnvelope(w);
    // Only Fault is qualified; faultcode and faultstring carry no namespace, and readFault matches
    // them by local name.
    w.writeStartElement(kSoapNs, u"Fault"_s);
    w.writeTextElement(u"faultcode"_s, faultCode);
    w.writeTextElement(u"faultstring"_s, faultString);
    w.writeEndElement();
    endEnvelope(w);
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

ServiceResult<QVariant> SoapEnvelope::readResponse(
    const QByteArray &body, const SoapOperation &operation, const QString &nameSpace)
{
    using Result = ServiceResult<QVariant>;
    // Checked before any parsing, against the same limit that readRequest uses.
    if (body.size() > kMaxBodySize)
        return Result::failure(u"the answer is too large"_s);
    QXmlStreamReader r(body);
    QString error;
    if (!enterBody(r, &error))
        return Result::failure(error);
    // The fault check comes before the response name check, so a fault answer to any operation
    // reports its code and text.
    if (r.namespaceUri() == kSoapNs && r.name() == u"Fault")
        return Result::failure(readFault(r));
    const QString responseName = operation.name + u"Response"_s;
    if (r.name() != responseName || r.namespaceUri() != nameSpace)
        return Result::failure(u"unexpected answer element {%1}%2"_s.arg(r.namespaceUri(), r.name()));
    if (!nextTag(r, &error))
        return Result::failure(error);
    if (r.isEndElement()) {
        // An ASP.NET service leaves out the result element of a null text.
        if (operation.result == XsdType::String || isComplex(operation.result))
            return QVariant(QString());
        // Any result type other than String and the complex results must be present.
        return Result::failure(u"the answer carries no result"_s);
    }
    if (isComplex(operation.result)) {
        QString schema;
        // Reads the children of the result element; if there is no schema child, the result is an
        // empty string.
        while (r.readNextStartElement()) {
            if (r.name() == u"schema")
                schema = r.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                r.skipCurrentElement();
        }
        if (r.hasError())
            return Result::failure(u"malformed XML: %1"_s.arg(r.errorString()));
        return QVariant(schema);
    }
    // Must be read before readElementText, which moves past the start tag that holds the xsi:nil
    // attribute.
    const bool nil = isNil(r);
    // A child element inside the result is an error instead of being flattened into the text.
    const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError())
        return Result::failure(u"malformed result: %1"_s.arg(r.errorString()));
    if (nil) {
        if (operation.result == XsdType::String)
            return QVariant(QString());
        return Result::failure(u"the answer carries a null result"_s);
    }
    const auto value = parseValue(operation.result, text);
    if (!value)
        return Result::failure(
            u"the result \"%1\" is not a valid %2"_s.arg(text.left(40), xsdTypeName(operation.result)));
    return *value;
}

std::optional<SoapEnvelope::Request> SoapEnvelope::readRequest(
    const QByteArray &body, const SoapService &service, const QString &nameSpace, QString *error)
{
    // Lets callers pass nullptr for error; the messages then go to this local string.
    QString dummy;
    if (!error)
        error = &dummy;
    if (body.size() > kMaxBodySize) {
        *error = u"the request is too large"_s;
        return std::nullopt;
    }
    QXmlStreamReader r(body);
    if (!enterBody(r, error))
        return std::nullopt;
    // The namespace is checked before the lookup, so a known name in the wrong namespace is
    // reported as a namespace error.
    if (r.namespaceUri() != nameSpace) {
        *error = u"the operation element %1 is in namespace \"%2\", expected \"%3\""_s.arg(
            r.name(), r.namespaceUri(), nameSpace);
        return std::nullopt;
    }
    Request request;
    // Points into the service's own table and stays valid as long as service does.
    request.operation = service.operation(r.name());
    if (!request.operation) {
        *error = u"%1 is not an operation of %2"_s.arg(r.name(), service.interfaceName);
        return std::nullopt;
    }
    // Parameters must come in table order, each exactly once: a missing, renamed or reordered
    // element fails at the first mismatch.
    for (const SoapParameter &p : request.operation->parameters) {
        if (!nextTag(r, error))
            return std::nullopt;
        if (r.isEndElement()) {
            *error = u"parameter %1 is missing"_s.arg(p.name);
            return std::nullopt;
        }
        if (r.name() != p.name || r.namespaceUri() != nameSpace) {
            *error = u"expected parameter %1, found {%2}%3"_s.arg(p.name, r.namespaceUri(), r.name());
            return std::nullopt;
        }
        const bool nil = isNil(r);
        const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r.hasError()) {
            *error = u"parameter %1: %2"_s.arg(p.name, r.errorString());
            return std::nullopt;
        }
        if (nil) {
            // Only String parameters may be nil; the argument is then an empty string.
            if (p.type != XsdType::String) {
                *error = u"parameter %1 of type %2 is nil"_s.arg(p.name, xsdTypeName(p.type));
                return std::nullopt;
            }
            request.arguments.append(QVariant(QString()));
            continue;
        }
        const auto value = parseValue(p.type, text);
        if (!value) {
            *error = u"parameter %1: \"%2\" is not a valid %3"_s.arg(p.name, text.left(40), xsdTypeName(p.type));
            return std::nullopt;
        }
        request.arguments.append(*value);
    }
    if (!nextTag(r, error))
        return std::nullopt;
    // Any element after the last listed parameter is refused.
    if (!r.isEndElement()) {
        *error = u"unexpected element %1 after the parameters of %2"_s.arg(r.name(), request.operation->name);
        return std::nullopt;
    }
    // The body holds the operation element alone.
    if (!nextTag(r, error))
        return std::nullopt;
    if (!r.isEndElement()) {
        *error = u"the body holds more than one element"_s;
        return std::nullopt;
    }
    return request;
}
