// The three service contracts on the wire: operation tables, envelopes byte for byte, the
// addresses the factories bind to, and how answers and requests are read.
#include "common/Settings.h"
#include "support/TestCertificates.h"
#include "support/TestEnvironment.h"
#include "transfer/SoapEnvelope.h"
#include "transfer/TaxDeclarationWebServiceSoap.h"
#include "transfer/TaxpayersAuthenticationSoap.h"
#include "transfer/txr98Soap.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <openssl/pem.h>

using namespace Qt::StringLiterals;

namespace {

// The exact bytes every envelope starts with: the XML declaration, the envelope element with its
// soap, xsi and xsd prefixes in this order, and the opening Body. The byte-for-byte comparisons
// below depend on this spacing. The declaration alone is 38 bytes, which is why later rows use
// mid(38) to cut it off.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>";
const QByteArray kTail = "</soap:Body></soap:Envelope>";

// Wraps a body fragment between kHead and kTail; an empty fragment gives an envelope with an empty
// Body.
QByteArray envelope(const QByteArray &body)
{
    return kHead + body + kTail;
}

// A one-request-at-a-time HTTP server that records what the client sent and answers with a
// canned reply: the client's side of the wire, seen from outside.
class RecordingServer : public QObject
{
public:
    // With no server passed in, the member m_plain is used; it is declared before m_server, so it
    // already exists when the constructor connects and listens. Port 0 lets the system pick a free
    // localhost port, read back in base().
    explicit RecordingServer(QTcpServer *server = nullptr)
        : m_server(server ? server : &m_plain)
    {
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &RecordingServer::accept);
        m_server->listen(QHostAddress::LocalHost, 0);
    }
    QString base() const
    {
        return u"%1://127.0.0.1:%2"_s.arg(qobject_cast<QSslServer *>(m_server) ? u"https"_s : u"http"_s)
            .arg(m_server->serverPort());
    }

    // Status line and headers without the closing blank line; accept appends Content-Length and
    // the blank line. Tests replace this to send other statuses.
    QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n";
    QByteArray replyBody;

    // These hold the last complete request; requests counts complete requests, so a connection
    // that never sent one, such as a failed TLS handshake, leaves it at 0.
    QByteArray requestLine;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
    int requests = 0;

private:
    // Each connection gets its own heap buffer, freed together with the socket on disconnect.
    // Bytes pile up until the blank line ending the headers appears, and then until the body
    // reaches Content-Length; before that, each readyRead just returns. Header names are trimmed
    // and lowercased, so lookups use keys such as soapaction. Lines are split on the newline and
    // trimmed, which drops the carriage returns. A missing Content-Length reads as 0, giving an
    // empty body.
    void accept()
    {
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            auto *buffer = new QByteArray;
            connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                delete buffer;
                s->deleteLater();
            });
            connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                *buffer += s->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                QMap<QByteArray, QByteArray> h;
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype c = lines[i].indexOf(':');
                    h.insert(lines[i].left(c).trimmed().toLower(), lines[i].mid(c + 1).trimmed());
                }
                const qsizetype length = h.value("content-length").toLongLong();
                // The body starts 4 bytes past the header end: with the blank line found at index
                // 200 and a Content-Length of 50, the request is complete once the buffer holds
                // 254 bytes.
                if (buffer->size() < end + 4 + length)
                    return;
                requestLine = lines[0].trimmed();
                headers = h;
                body = buffer->mid(end + 4, length);
                ++requests;
                // One reply per connection: its Content-Length is computed from replyBody, and
                // then the server closes the connection.
                s->write(reply + "Content-Length: " + QByteArray::number(replyBody.size()) + "\r\n\r\n" + replyBody);
                s->disconnectFromHost();
            });
        }
    }

    QTcpServer m_plain;
    QTcpServer *m_server;
};

// Renders an operation as name(param:type,...)->result using xsdTypeName, e.g.
// TestConnection()->boolean; an operation with no parameters gives empty parentheses.
QString signature(const SoapOperation &op)
{
    QStringList params;
    for (const SoapParameter &p : op.parameters)
        params << p.name + u':' + xsdTypeName(p.type);
    return op.name + u'(' + params.join(u',') + u")->"_s + xsdTypeName(op.result);
}

} // namespace

// Checks the three SOAP contracts: their operation tables, the exact request bytes sent through
// RecordingServer, the endpoint addresses the factories build, and how SoapEnvelope reads answers
// and requests. init and cleanup give each test function its own TestEnvironment.
class tst_SoapContracts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void operations_data();
    void operations();
    void operationOrder_data();
    void operationOrder();

    void saveDataEnvelopeIsExact();
    void callSaveDataAgainNaturalEnvelope();
    void errorLogEnvelopeUsesTheSharedNamespace();
    void complexResultIsReadFromSchema();

    void endpointAddresses_data();
    void endpointAddresses();

    void responses_data();
    void responses();
    void requests_data();
    void requests();
    void valueForms_data();
    void valueForms();

    void httpFailures_data();
    void httpFailures();
    void refusedConnection();
    void untrustedHttpsPeerIsRefused();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// Each row's tag is the operation name, which operations() looks up directly, so a tag must match
// the contract's spelling exactly. Shared fragments keep the long lists readable. common ends with
// a comma. chopped(1) drops the trailing comma of login or service when it closes the list.
// certflag is long in SaveData but int in SaveDataActYear and SaveDataTaxReturns.
void tst_SoapContracts::operations_data()
{
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<QString>("expected");
    const QString d = u"TaxDeclarationWebServiceSoap"_s;
    const QString f = u"txr98Soap"_s;
    const QString a = u"TaxpayersAuthenticationSoap"_s;
    const QString common = u"uniqueCode:string,ezharnameType:unsignedByte,encryptedData:string,hashedData:string,"
                           "exportedKey:string,"_s;
    const QString tail = u"toDate:string,partnerInfo:string,followCode:string,price:long,prePayment:long,"
                         "installmentNum:unsignedByte,TIN:string,UnitNoCalss:string"_s;
    const QString service = u"ServiceID:string,ServiceUsername:string,ServicePassword:string,"_s;
    const QString login = u"Username:string,Password:string,IP:string,AppID:string,"_s + service;
    QTest::newRow("SaveDataActYear") << d
                                     << u"SaveDataActYear("_s + common
            + u"certflag:int,extendedInfo:string,actYear:int,param1:string,param2:string)->long"_s;
    QTest::newRow("SaveDataTaxReturns") << d
                                        << u"SaveDataTaxReturns("_s + common + u"certflag:int,extendedInfo:string,"_s
            + tail + u")->long"_s;
    QTest::newRow("ConnectToWebservice") << d << u"ConnectToWebservice()->string"_s;
    QTest::newRow("SaveData") << d
                              << u"SaveData("_s + common + u"certflag:long,extendedInfo:string,"_s + tail
            + u",userpass:string)->long"_s;
    QTest::newRow("CallSaveDataAgain")
        << d
        << u"CallSaveDataAgain(uniqueCode:string,ezharnameType:unsignedByte,encryptedData:string,mainid:int,"
           "actYear:int)->long"_s;
    QTest::newRow("CallSaveDataAgainNatural")
        << d
        << u"CallSaveDataAgainNatural(uniqueCode:string,ezharnameType:unsignedByte,encryptedData:string,"
           "mainid:long,actYear:int,unitNoClass:string)->long"_s;
    QTest::newRow("ValidateUniqueCode")
        << d << u"ValidateUniqueCode(uniqueCode:string,ezharnameType:unsignedByte)->boolean"_s;
    QTest::newRow("Validatepostalcode") << d << u"Validatepostalcode(postalcode:string)->boolean"_s;
    QTest::newRow("VerifyMsg") << d << u"VerifyMsg(ezharnameType:unsignedByte,signedMsg:string)->string"_s;
    QTest::newRow("TestConnection") << d << u"TestConnection()->boolean"_s;
    QTest::newRow("GetMahaghelDataNatCode")
        << d << u"GetMahaghelDataNatCode(wsusername:string,wspassword:string,year:int,NationalCode:string)->string"_s;
    QTest::newRow("GetMahaghelDataUnique")
        << d
        << u"GetMahaghelDataUnique(wsusername:string,wspassword:string,year:int,moadiSeq:string,hoze:string,"
           "kParvand:string)->string"_s;
    QTest::newRow("Made131") << d << u"Made131(wsusername:string,wspassword:string,income:long)->double"_s;
    QTest::newRow("ReverseMade131") << d << u"ReverseMade131(wsusername:string,wspassword:string,tax:long)->double"_s;
    QTest::newRow("IsInCorrectTerm")
        << d << u"IsInCorrectTerm(uniqueCode:string,ezharnameType:unsignedByte,actYear:int)->int"_s;
    QTest::newRow("validateAuthorizeduser")
        << d << u"validateAuthorizeduser(taxUserLogin:string,taxUserpass:string,userMacAdr:string)->int"_s;
    QTest::newRow("HasExmptInTime") << d << u"HasExmptInTime(traceCode:long)->int"_s;

    const QString follow = u"Version:string,NetworkType:string,FollowCode:string,NationalID:string,"
                           "PartnerType:string,TaxreturnYear:string,ProvisoinType:string"_s;
    QTest::newRow("IsFollowCodeValid") << f << u"IsFollowCodeValid("_s + service + follow + u")->string"_s;
    QTest::newRow("IsAccountValid") << f
                                    << u"IsAccountValid("_s + service
            + u"Username:string,PassWord:string,Version:string,NetworkType:string,FollowCode:string,"
              "JustLoadData:string)->string"_s;
    QTest::newRow("IsFollowCodeValidV2") << f
                                         << u"IsFollowCodeValidV2("_s + service + follow
            + u",IgnoreStatus:string)->string"_s;
    QTest::newRow("LastMessage") << f
                                 << u"LastMessage(TaxpayerType:string,Version:string,NetworkType:string)->string"_s;
    QTest::newRow("ErrorLog") << f << u"ErrorLog("_s + service + u"FollowCode:string,ErrorMessage:string)->string"_s;

    QTest::newRow("IsAuthenticated") << a << u"IsAuthenticated("_s + login.chopped(1) + u")->IsAuthenticatedResult"_s;
    QTest::newRow("IsAuthenticatedSimple") << a << u"IsAuthenticatedSimple("_s + login.chopped(1) + u")->string"_s;
    QTest::newRow("CheckToken") << a
                                << u"CheckToken(Token:string,IP:string,"_s + service.chopped(1)
            + u")->CheckTokenResult"_s;
}

// The service is found by interfaceName (the last match wins) and the operation by the current
// data tag. The full rendered signature is then compared, so a changed name, type, parameter order
// or result type fails the row.
void tst_SoapContracts::operations()
{
    QFETCH(QString, interfaceName);
    QFETCH(QString, expected);
    const SoapService *service = nullptr;
    for (const SoapService *s : ServiceContracts::allServices()) {
        if (s->interfaceName == interfaceName)
            service = s;
    }
    QVERIFY(service);
    const SoapOperation *op = service->operation(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(op);
    QCOMPARE(signature(*op), expected);
}

void tst_SoapContracts::operationOrder_data()
{
    // The index is the position in ServiceContracts::allServices: 0 is the declaration service, 1
    // the follow-code service and 2 the authentication service. endpointAddresses uses the same
    // numbering.
    QTest::addColumn<int>("service");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("identity"); // service name, port name, endpoint path
    QTest::newRow("declaration") << 0
                                 << QStringList {u"SaveDataActYear"_s, u"SaveDataTaxReturns"_s,
                                        u"ConnectToWebservice"_s, u"SaveData"_s, u"CallSaveDataAgain"_s,
                                        u"CallSaveDataAgainNatural"_s, u"ValidateUniqueCode"_s, u"Validatepostalcode"_s,
                                        u"VerifyMsg"_s, u"TestConnection"_s, u"GetMahaghelDataNatCode"_s,
                                        u"GetMahaghelDataUnique"_s, u"Made131"_s, u"ReverseMade131"_s,
                                        u"IsInCorrectTerm"_s, u"validateAuthorizeduser"_s, u"HasExmptInTime"_s}
                                 << QStringList {u"TaxDeclarationWebService"_s, u"TaxDeclarationWebServiceSoap"_s,
                                        u"/TaxDeclarationWS/TaxDeclarationWebService.asmx"_s};
    QTest::newRow("follow-code") << 1
                                 << QStringList {u"IsFollowCodeValid"_s, u"IsAccountValid"_s, u"IsFollowCodeValidV2"_s,
                                        u"LastMessage"_s, u"ErrorLog"_s}
                                 << QStringList {u"txr98"_s, u"txr98"_s, u"/webservices/txr98.asmx"_s};
    QTest::newRow("authentication") << 2
                                    << QStringList {u"IsAuthenticated"_s, u"IsAuthenticatedSimple"_s, u"CheckToken"_s}
                                    << QStringList {u"TaxpayersAuthentication"_s, u"TaxpayersAuthenticationSoap"_s,
                                           u"/webservices/TaxpayersAuthentication.asmx"_s};
}

void tst_SoapContracts::operationOrder()
{
    QFETCH(int, service);
    QFETCH(QStringList, names);
    QFETCH(QStringList, identity);
    const SoapService &s = *ServiceContracts::allServices().at(service);
    QStringList actual;
    for (const SoapOperation &op : s.operations)
        actual << op.name;
    // The whole list is compared, so order matters and any added or missing operation fails.
    QCOMPARE(actual, names);
    QCOMPARE((QStringList {s.serviceName, s.portName, s.endpointPath}), identity);
}

// The arguments follow the contract's parameter order. An empty QString is written as an empty
// open-and-close element rather than being left out. certflag 9876543210123 needs more than 32
// bits, so the long is written in full. installmentNum 255 is the top of unsignedByte. In
// userpass, the less-than sign and ampersand are escaped while the comma is left alone.
void tst_SoapContracts::saveDataEnvelopeIsExact()
{
    RecordingServer server;
    server.replyBody = envelope("<SaveDataResponse xmlns=\"http://tempuri.org/\"><SaveDataResult>-61</SaveDataResult>"
                                "</SaveDataResponse>");
    auto proxy = GetTaxDeclarationService(server.base());
    const auto r = proxy->SaveData(u"0012345679"_s, 25, u"QUJD"_s, u"AB"_s, u"S0VZ"_s, Q_INT64_C(9876543210123),
        u"RVhU"_s, u"13971229"_s, QString(), u"0012345679"_s, 3, 0, 255, QString(), QString(), u"a,b<c&d"_s);
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QCOMPARE(*r, qint64(-61));
    // The contract's endpoint path is appended to the base, and SOAPAction is the quoted namespace
    // followed by the operation name.
    QCOMPARE(server.requestLine, QByteArray("POST /TaxDeclarationWS/TaxDeclarationWebService.asmx HTTP/1.1"));
    QCOMPARE(server.headers.value("soapaction"), QByteArray("\"http://tempuri.org/SaveData\""));
    QCOMPARE(server.headers.value("content-type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(server.body,
        envelope("<SaveData xmlns=\"http://tempuri.org/\"><uniqueCode>0012345679</uniqueCode>"
                 "<ezharnameType>25</ezharnameType><encryptedData>QUJD</encryptedData><hashedData>AB</hashedData>"
                 "<exportedKey>S0VZ</exportedKey><certflag>9876543210123</certflag><extendedInfo>RVhU</extendedInfo>"
                 "<toDate>13971229</toDate><partnerInfo></partnerInfo><followCode>0012345679</followCode>"
                 "<price>3</price><prePayment>0</prePayment><installmentNum>255</installmentNum><TIN></TIN>"
                 "<UnitNoCalss></UnitNoCalss><userpass>a,b&lt;c&amp;d</userpass></SaveData>"));
}

// mainid -5000000000 lies outside the int range and must be written as a long. The answer
// 1234567890139712291 must come back as the full 64-bit value.
void tst_SoapContracts::callSaveDataAgainNaturalEnvelope()
{
    RecordingServer server;
    server.replyBody = envelope("<CallSaveDataAgainNaturalResponse xmlns=\"http://tempuri.org/\">"
                                "<CallSaveDataAgainNaturalResult>1234567890139712291</CallSaveDataAgainNaturalResult>"
                                "</CallSaveDataAgainNaturalResponse>");
    auto proxy = GetTaxDeclarationService(server.base());
    const auto r = proxy->CallSaveDataAgainNatural(
        u"0012345679"_s, 25, u"ABCDEF"_s, Q_INT64_C(-5000000000), 1397, u"0012345679"_s);
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QCOMPARE(*r, Q_INT64_C(1234567890139712291));
    QCOMPARE(server.headers.value("soapaction"), QByteArray("\"http://tempuri.org/CallSaveDataAgainNatural\""));
    QCOMPARE(server.body,
        envelope("<CallSaveDataAgainNatural xmlns=\"http://tempuri.org/\"><uniqueCode>0012345679"
                 "</uniqueCode><ezharnameType>25</ezharnameType><encryptedData>ABCDEF</encryptedData>"
                 "<mainid>-5000000000</mainid><actYear>1397</actYear><unitNoClass>0012345679"
                 "</unitNoClass></CallSaveDataAgainNatural>"));
}

// The follow-code namespace comes from Settings. Both the SOAPAction header and the operation
// element's xmlns must use the configured value instead of the default namespace.
void tst_SoapContracts::errorLogEnvelopeUsesTheSharedNamespace()
{
    Settings::instance().setValue(SettingKey::FollowCodeNamespace, u"http://example.test/ws/"_s);
    RecordingServer server;
    server.replyBody
        = envelope("<ErrorLogResponse xmlns=\"http://example.test/ws/\"><ErrorLogResult>ok</ErrorLogResult>"
                   "</ErrorLogResponse>");
    // The base ends with a slash, and the request line still shows a single slash before the path.
    auto proxy = GetFollowCodeService(server.base() + u'/');
    const auto r = proxy->ErrorLog(u"1"_s, u"2"_s, u"3"_s, QString(), u"-103:x;y"_s);
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QCOMPARE(*r, u"ok"_s);
    QCOMPARE(server.requestLine, QByteArray("POST /webservices/txr98.asmx HTTP/1.1"));
    QCOMPARE(server.headers.value("soapaction"), QByteArray("\"http://example.test/ws/ErrorLog\""));
    QCOMPARE(server.body,
        envelope("<ErrorLog xmlns=\"http://example.test/ws/\"><ServiceID>1</ServiceID>"
                 "<ServiceUsername>2</ServiceUsername><ServicePassword>3</ServicePassword>"
                 "<FollowCode></FollowCode><ErrorMessage>-103:x;y</ErrorMessage></ErrorLog>"));
}

// The authentication factory takes no base and reads its address from AuthenticationServiceUrl, so
// the setting is written before the proxy is made. The complex result is read by its schema child,
// and the extra Other child is skipped.
void tst_SoapContracts::complexResultIsReadFromSchema()
{
    RecordingServer server;
    Settings::instance().setValue(
        SettingKey::AuthenticationServiceUrl, server.base() + u"/webservices/TaxpayersAuthentication.asmx"_s);
    server.replyBody = envelope("<IsAuthenticatedResponse xmlns=\"http://tempuri.org/\"><IsAuthenticatedResult>"
                                "<Other>ignored</Other><schema>'1','2'</schema></IsAuthenticatedResult>"
                                "</IsAuthenticatedResponse>");
    auto proxy = GetAuthenticationService();
    const auto r = proxy->IsAuthenticated(u"u"_s, u"p"_s, u"ip"_s, u"2"_s, u"s"_s, u"su"_s, u"sp"_s);
    QVERIFY2(r.ok(), qPrintable(r.error()));
    QCOMPARE(r->schema, u"'1','2'"_s);
    QCOMPARE(server.requestLine, QByteArray("POST /webservices/TaxpayersAuthentication.asmx HTTP/1.1"));
}

// Rows cover the address rules. The contract path is appended to the base. A trailing slash on the
// base is dropped before the path is added. A given address replaces base and path entirely. The
// authentication service uses the URL from Settings. Asking for the description adds ?WSDL to the
// endpoint; otherwise wsdlLocation stays empty.
void tst_SoapContracts::endpointAddresses_data()
{
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("wsdl");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("description");
    const QString decl = u"/TaxDeclarationWS/TaxDeclarationWebService.asmx"_s;
    QTest::newRow("direct") << 0 << u"http://tax.example:8080"_s << false << QString()
                            << u"http://tax.example:8080"_s + decl << QString();
    QTest::newRow("trailing slash") << 0 << u"http://tax.example/"_s << false << QString()
                                    << u"http://tax.example"_s + decl << QString();
    QTest::newRow("description") << 0 << u"http://tax.example"_s << true << QString() << u"http://tax.example"_s + decl
                                 << u"http://tax.example"_s + decl + u"?WSDL"_s;
    QTest::newRow("given address") << 0 << u"http://tax.example"_s << false << u"https://other.example/x.asmx"_s
                                   << u"https://other.example/x.asmx"_s << QString();
    QTest::newRow("follow-code") << 1 << u"http://mgmt.example"_s << false << QString()
                                 << u"http://mgmt.example/webservices/txr98.asmx"_s << QString();
    QTest::newRow("authentication") << 2 << QString() << false << QString()
                                    << u"https://auth.example/webservices/TaxpayersAuthentication.asmx"_s << QString();
    QTest::newRow("authentication description")
        << 2 << QString() << true << QString() << u"https://auth.example/webservices/TaxpayersAuthentication.asmx"_s
        << u"https://auth.example/webservices/TaxpayersAuthentication.asmx?WSDL"_s;
}

void tst_SoapContracts::endpointAddresses()
{
    QFETCH(int, service);
    QFETCH(QString, base);
    QFETCH(bool, wsdl);
    QFETCH(QString, address);
    QFETCH(QString, endpoint);
    QFETCH(QString, description);
    // Set before any factory runs, because the authentication rows take their address only from
    // this setting.
    Settings::instance().setValue(
        SettingKey::AuthenticationServiceUrl, u"https://auth.example/webservices/TaxpayersAuthentication.asmx"_s);
    std::unique_ptr<SoapProxy> proxy;
    if (service == 0)
        proxy = GetTaxDeclarationService(base, wsdl, address);
    else if (service == 1)
        proxy = GetFollowCodeService(base, wsdl, address);
    else
        proxy = GetAuthenticationService(wsdl, address);
    QCOMPARE(proxy->endpoint().toString(), endpoint);
    QCOMPARE(proxy->wsdlLocation().toString(), description);
    // When a description is asked for, the WSDL service and port names are the contract's own
    // serviceName and portName.
    if (wsdl) {
        QCOMPARE(proxy->wsdlService(), proxy->contract().serviceName);
        QCOMPARE(proxy->wsdlPort(), proxy->contract().portName);
    }
    // A transport handed in is the one used.
    auto transport = std::make_shared<SoapTransport>();
    // The shared_ptr values are compared, so the proxy must hold the very transport object passed
    // in, not a copy.
    QCOMPARE(GetFollowCodeService(base, false, QString(), transport)->sharedTransport(), transport);
}

void tst_SoapContracts::responses_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariant>("expected"); // invalid: a failure whose text contains error
    QTest::addColumn<QString>("error");
    // Builds an envelope around an element named after the operation with Response appended, in
    // the default namespace, holding inner.
    auto answer = [](const char *op, const QByteArray &inner) {
        return envelope("<" + QByteArray(op) + "Response xmlns=\"http://tempuri.org/\">" + inner + "</" + QByteArray(op)
            + "Response>");
    };
    // Whitespace around a number is trimmed, and the largest qint64 is accepted. One more,
    // 9223372036854775808, is rejected as out of range.
    QTest::newRow("long") << u"SaveData"_s
                          << answer("SaveData", "<SaveDataResult> 9223372036854775807 </SaveDataResult>")
                          << QVariant(Q_INT64_C(9223372036854775807)) << QString();
    QTest::newRow("long out of range") << u"SaveData"_s
                                       << answer("SaveData", "<SaveDataResult>9223372036854775808</SaveDataResult>")
                                       << QVariant() << u"is not a valid long"_s;
    QTest::newRow("long with text") << u"SaveData"_s << answer("SaveData", "<SaveDataResult>12a</SaveDataResult>")
                                    << QVariant() << u"is not a valid long"_s;
    // A long result that is absent or nil is a failure, while a string result that is left out
    // reads as a null QString with no error.
    QTest::newRow("no result for a long")
        << u"SaveData"_s << answer("SaveData", "") << QVariant() << u"carries no result"_s;
    QTest::newRow("nil long") << u"SaveData"_s
                              << answer("SaveData",
                                     "<SaveDataResult xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                     "i:nil=\"true\"/>")
                              << QVariant() << u"null result"_s;
    QTest::newRow("int") << u"validateAuthorizeduser"_s
                         << answer("validateAuthorizeduser",
                                "<validateAuthorizeduserResult>-31</validateAuthorizeduserResult>")
                         << QVariant(-31) << QString();
    QTest::newRow("boolean") << u"TestConnection"_s
                             << answer("TestConnection", "<TestConnectionResult>1</TestConnectionResult>")
                             << QVariant(true) << QString();
    // Doubles accept the XSD spellings, so -INF becomes negative infinity.
    QTest::newRow("double") << u"Made131"_s << answer("Made131", "<Made131Result>-INF</Made131Result>")
                            << QVariant(-std::numeric_limits<double>::infinity()) << QString();
    QTest::newRow("text with markup") << u"ErrorLog"_s
                                      << answer("ErrorLog", "<ErrorLogResult>a &lt;b&gt; &amp; c</ErrorLogResult>")
                                      << QVariant(u"a <b> & c"_s) << QString();
    QTest::newRow("text left out") << u"ErrorLog"_s << answer("ErrorLog", "") << QVariant(QString()) << QString();
    QTest::newRow("header is skipped") << u"ErrorLog"_s
                                       << QByteArray(kHead).replace(
                                              "<soap:Body>", "<soap:Header><x>1</x></soap:Header><soap:Body>")
            + "<ErrorLogResponse xmlns=\"http://tempuri.org/\"><ErrorLogResult>1</ErrorLogResult></ErrorLogResponse>"
            + kTail << QVariant(u"1"_s) << QString();
    // A Fault in the Body becomes a failure whose text joins faultcode and faultstring, e.g.
    // soap:Server followed by its message.
    QTest::newRow("fault") << u"SaveData"_s
                           << envelope(
                                  "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Object reference not set"
                                  "</faultstring></soap:Fault>")
                           << QVariant() << u"SOAP fault soap:Server: Object reference not set"_s;
    // The answer element must match both the operation's name and the namespace. A sibling
    // operation's answer or another namespace fails, and the error names the element as
    // {namespace}local.
    QTest::newRow("other operation's answer")
        << u"SaveData"_s << answer("SaveDataActYear", "<SaveDataActYearResult>1</SaveDataActYearResult>") << QVariant()
        << u"unexpected answer element"_s;
    QTest::newRow("other namespace")
        << u"SaveData"_s
        << envelope("<SaveDataResponse xmlns=\"urn:other\"><SaveDataResult>1</SaveDataResult></SaveDataResponse>")
        << QVariant() << u"unexpected answer element {urn:other}SaveDataResponse"_s;
    // The XML declaration is swapped for one carrying a DOCTYPE with an entity. Any document with
    // a DTD must be refused with an error that mentions DTD.
    QTest::newRow("entity declarations")
        << u"ErrorLog"_s
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>") + kHead.mid(38)
            + "<ErrorLogResponse xmlns=\"http://tempuri.org/\"><ErrorLogResult>&x;</ErrorLogResult>"
            + "</ErrorLogResponse>" + kTail
        << QVariant() << u"DTD"_s;
    // A SOAP 1.2 envelope and an HTML page fail the same way, since neither is a SOAP 1.1
    // envelope. Truncated XML is reported as malformed instead.
    QTest::newRow("SOAP 1.2 envelope") << u"ErrorLog"_s
                                       << QByteArray(
                                              "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"/>")
                                       << QVariant() << u"not a SOAP 1.1 envelope"_s;
    QTest::newRow("not XML") << u"ErrorLog"_s << QByteArray("<html><body>Bad gateway") << QVariant()
                             << u"not a SOAP 1.1 envelope"_s;
    QTest::newRow("cut short") << u"ErrorLog"_s << kHead + "<ErrorLogResponse xmlns=\"http://tempuri.org/\"><ErrorLo"
                               << QVariant() << u"malformed"_s;
    QTest::newRow("empty body") << u"ErrorLog"_s << envelope("") << QVariant() << u"the body is empty"_s;
}

// The operation is looked up across all services and the first match is kept; ErrorLog is only on
// the follow-code service. readResponse gets the default namespace explicitly. The error rows
// check only that the expected text appears somewhere in the message.
void tst_SoapContracts::responses()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, body);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);
    const SoapOperation *op = nullptr;
    for (const SoapService *s : ServiceContracts::allServices()) {
        if (!op)
            op = s->operation(operation);
    }
    QVERIFY(op);
    const auto r = SoapEnvelope::readResponse(body, *op, u"http://tempuri.org/"_s);
    if (expected.isValid()) {
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QCOMPARE(*r, expected);
    } else {
        QVERIFY(!r.ok());
        QVERIFY2(r.error().contains(error), qPrintable(r.error()));
    }
}

void tst_SoapContracts::requests_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // empty: accepted
    const SoapOperation &saveData = *ServiceContracts::taxDeclarationService().operation(u"SaveData");
    // Sixteen values in SaveData's parameter order. price is 1 and ezharnameType is 25, so the
    // later rows can edit them by plain text replacement.
    const QVariantList args {u"u"_s, 25u, u"e"_s, u"h"_s, u"k"_s, qint64(0), u"x"_s, u"13971229"_s, QString(), u"f"_s,
        qint64(1), qint64(0), 0u, QString(), QString(), QString()};
    // A request written by writeRequest must read back cleanly; every failing row is a small text
    // edit of these bytes.
    const QByteArray good = SoapEnvelope::writeRequest(saveData, u"http://tempuri.org/"_s, args);
    QTest::newRow("as written") << good << QString();
    // A prefixed operation element is accepted when it is in the right namespace.
    QTest::newRow("prefixed elements") << envelope(
        "<t:TestConnection xmlns:t=\"http://tempuri.org/\"></t:TestConnection>")
                                       << QString();
    // Parameters are matched by exact name in contract order, so the spelling UnitNoClass is
    // rejected where UnitNoCalss is expected. Swapping two parameters fails on the first one out
    // of place.
    QTest::newRow("misspelt the other way") << QByteArray(good).replace(
        "UnitNoCalss>", "UnitNoClass>") << u"expected parameter UnitNoCalss, found {http://tempuri.org/}UnitNoClass"_s;
    QTest::newRow("swapped") << QByteArray(good).replace(
        "<toDate>13971229</toDate><partnerInfo></partnerInfo>", "<partnerInfo></partnerInfo><toDate>13971229</toDate>")
                             << u"expected parameter toDate"_s;
    QTest::newRow("missing") << QByteArray(good).replace("<userpass></userpass>", "")
                             << u"parameter userpass is missing"_s;
    QTest::newRow("extra") << QByteArray(good).replace("<userpass></userpass>", "<userpass></userpass><more/>")
                           << u"unexpected element more"_s;
    // Values are checked against their types: 256 is past unsignedByte and 1.5 is not a long.
    // Child markup inside a string parameter is also refused.
    QTest::newRow("byte out of range") << QByteArray(good).replace(">25<", ">256<")
                                       << u"parameter ezharnameType: \"256\" is not a valid unsignedByte"_s;
    QTest::newRow("fraction for a long") << QByteArray(good).replace("<price>1</price>", "<price>1.5</price>")
                                         << u"parameter price: \"1.5\" is not a valid long"_s;
    QTest::newRow("nested markup") << QByteArray(good).replace("<TIN></TIN>", "<TIN><b/></TIN>") << u"parameter TIN"_s;
    // Moving the namespace onto a t prefix leaves the children in no namespace, reported as
    // {}uniqueCode. Each parameter must therefore share the operation's namespace.
    QTest::newRow("unqualified parameters") << QByteArray(good)
                                                   .replace("<SaveData xmlns=\"http://tempuri.org/\"><uniqueCode>",
                                                       "<t:SaveData xmlns:t=\"http://tempuri.org/\"><uniqueCode>")
                                                   .replace("</SaveData>", "</t:SaveData>")
                                            << u"expected parameter uniqueCode, found {}uniqueCode"_s;
    QTest::newRow("other namespace") << QByteArray(good).replace("http://tempuri.org/", "urn:x")
                                     << u"is in namespace \"urn:x\""_s;
    // An element that is not an operation of the contract is refused, and so is a Body holding
    // more than one element.
    QTest::newRow("not an operation") << envelope("<Hack xmlns=\"http://tempuri.org/\"/>")
                                      << u"Hack is not an operation of TaxDeclarationWebServiceSoap"_s;
    QTest::newRow("two operations") << envelope(
        "<TestConnection xmlns=\"http://tempuri.org/\"/><TestConnection xmlns=\"http://tempuri.org/\"/>")
                                    << u"more than one element"_s;
    // mid(38) drops the written XML declaration, so the DOCTYPE begins the document.
    QTest::newRow("DTD") << QByteArray("<!DOCTYPE x [<!ENTITY a \"b\">]>") + good.mid(38) << u"DTD"_s;
}

void tst_SoapContracts::requests()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QString why;
    // readRequest gives an empty optional on refusal and writes its reason into why. Only a
    // substring of that reason is checked.
    const auto r
        = SoapEnvelope::readRequest(body, ServiceContracts::taxDeclarationService(), u"http://tempuri.org/"_s, &why);
    if (error.isEmpty()) {
        QVERIFY2(r.has_value(), qPrintable(why));
    } else {
        QVERIFY(!r.has_value());
        QVERIFY2(why.contains(error), qPrintable(why));
    }
}

// Each row is a round trip: the value formats to the given text, and parsing that text gives back
// an equal QVariant.
void tst_SoapContracts::valueForms_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("byte") << int(XsdType::UnsignedByte) << QVariant(255u) << u"255"_s;
    // The minimums are written as max minus one because the literal 2147483648 (and likewise
    // 9223372036854775808) does not fit the signed type it would negate.
    QTest::newRow("int") << int(XsdType::Int) << QVariant(-2147483647 - 1) << u"-2147483648"_s;
    QTest::newRow("long") << int(XsdType::Long) << QVariant(Q_INT64_C(-9223372036854775807) - 1)
                          << u"-9223372036854775808"_s;
    QTest::newRow("true") << int(XsdType::Boolean) << QVariant(true) << u"true"_s;
    QTest::newRow("false") << int(XsdType::Boolean) << QVariant(false) << u"false"_s;
    QTest::newRow("double") << int(XsdType::Double) << QVariant(0.1) << u"0.1"_s;
    // Large doubles use exponent form, 1.5e+300, and infinity is written INF.
    QTest::newRow("large double") << int(XsdType::Double) << QVariant(1.5e300) << u"1.5e+300"_s;
    QTest::newRow("infinity") << int(XsdType::Double) << QVariant(std::numeric_limits<double>::infinity()) << u"INF"_s;
    QTest::newRow("text") << int(XsdType::String) << QVariant(u" a b "_s) << u" a b "_s;
}

void tst_SoapContracts::valueForms()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(SoapEnvelope::formatValue(XsdType(type), value), text);
    const auto back = SoapEnvelope::parseValue(XsdType(type), text);
    QVERIFY(back.has_value());
    QCOMPARE(*back, value);
}

// The reply lines carry no Content-Length or closing blank line, since RecordingServer appends
// both.
void tst_SoapContracts::httpFailures_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("replyBody");
    QTest::addColumn<QString>("error");
    // A redirect is reported as a failure and never followed; requests staying at 1 shows that no
    // second request went out.
    QTest::newRow("redirect is not followed")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://elsewhere.example/\r\nConnection: close\r\n")
        << QByteArray() << u"HTTP status 302"_s;
    // A 500 with a non-SOAP body reports the status together with the parse reason in parentheses.
    QTest::newRow("server error page") << QByteArray(
        "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nConnection: close\r\n")
                                       << QByteArray("<html>oops</html>")
                                       << u"HTTP status 500 (not a SOAP 1.1 envelope)"_s;
    // A 500 carrying a Fault reports the fault text. A 500 carrying a normal answer is still a
    // failure that reports the status.
    QTest::newRow("fault with 500")
        << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml\r\nConnection: close\r\n")
        << envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>bad</faultstring></soap:Fault>")
        << u"SOAP fault soap:Client: bad"_s;
    QTest::newRow("answer with 500")
        << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml\r\nConnection: close\r\n")
        << envelope("<TestConnectionResponse xmlns=\"http://tempuri.org/\"><TestConnectionResult>true"
                    "</TestConnectionResult></TestConnectionResponse>")
        << u"HTTP status 500"_s;
}

void tst_SoapContracts::httpFailures()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, replyBody);
    QFETCH(QString, error);
    RecordingServer server;
    server.reply = reply;
    server.replyBody = replyBody;
    const auto r = GetTaxDeclarationService(server.base())->TestConnection();
    QVERIFY(!r.ok());
    QCOMPARE(r.error(), error);
    QCOMPARE(server.requests, 1);
}

void tst_SoapContracts::refusedConnection()
{
    // Listening and then closing frees a port known to have no listener, so connecting to it is
    // refused; the message is matched without regard to case.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    const auto r = GetTaxDeclarationService(u"http://127.0.0.1:%1"_s.arg(port))->TestConnection();
    QVERIFY(!r.ok());
    QVERIFY2(r.error().contains(u"refused"_s, Qt::CaseInsensitive), qPrintable(r.error()));
}

void tst_SoapContracts::untrustedHttpsPeerIsRefused()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    const SigningCertificate self = TestCertificates::make(u"127.0.0.1"_s, QString());
    ossl::Bio keyPem(BIO_new(BIO_s_mem()));
    ossl::Bio certPem(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(keyPem.get(), self.key(), nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_X509(certPem.get(), self.certificate());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(ossl::bioBytes(certPem.get())));
    // The key is read as RSA, so this relies on TestCertificates::make producing an RSA key.
    tls.setPrivateKey(QSslKey(ossl::bioBytes(keyPem.get()), QSsl::Rsa));
    QSslServer ssl;
    ssl.setSslConfiguration(tls);
    RecordingServer server(&ssl);
    server.replyBody = envelope("<TestConnectionResponse xmlns=\"http://tempuri.org/\"><TestConnectionResult>true"
                                "</TestConnectionResult></TestConnectionResponse>");
    // The client must refuse this peer during the TLS handshake, so the call fails and the server
    // records no complete request.
    const auto r = GetTaxDeclarationService(server.base())->TestConnection();
    QVERIFY(!r.ok());
    QCOMPARE(server.requests, 0); // nothing was sent to a peer that could not be verified
}

QTEST_GUILESS_MAIN(tst_SoapContracts)
#include "tst_SoapContracts.moc"
