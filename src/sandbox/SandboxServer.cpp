/*
 * Runs the local SOAP training server. open() prepares the data folder, keys, registry and
 * declaration store, then builds the three services. listen() binds to localhost, and accept()
 * wraps each socket in an HttpConnection whose requestReady signal reaches handle(). handle()
 * picks a service by exact path and rejects wrong methods, content types, SOAP actions and
 * envelopes. It then takes the scripted answer for the operation before asking the service. Every
 * outcome, refusals included, is appended to the request log as one JSON object; without a
 * successful open() the service list stays empty and every path gets 404.
 */
#include "SandboxServer.h"

#include "AuthenticationService.h"
#include "DeclarationService.h"
#include "FollowCodeService.h"
#include "HttpConnection.h"

#include "transfer/SoapEnvelope.h"

#include <QDir>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Parameters whose values never reach a log.
bool isSecretParameter(const QString &name)
{
    // Names are matched exactly and case-sensitively, which is why both Password and PassWord are
    // listed; a name that differs only in case is logged in full.
    static const QStringList secret {u"ServicePassword"_s, u"ServiceUsername"_s, u"Password"_s, u"PassWord"_s,
        u"taxUserpass"_s, u"wspassword"_s, u"wsusername"_s, u"userpass"_s};
    return secret.contains(name);
}

// Parameters and arguments are paired by position, stopping at the shorter list, so any surplus on
// either side stays out of the log. A secret is logged as an empty string when it was empty and as
// three stars otherwise, so the log still shows whether one was sent. Other values are formatted
// as the envelope writes them and cut to 600 characters plus an ellipsis.
QJsonObject loggedArguments(const SoapOperation &op, const QVariantList &args)
{
    QJsonObject o;
    for (qsizetype i = 0; i < op.parameters.size() && i < args.size(); ++i) {
        const QString &name = op.parameters[i].name;
        if (isSecretParameter(name)) {
            o.insert(name, args[i].toString().isEmpty() ? u""_s : u"***"_s);
            continue;
        }
        QString v = SoapEnvelope::formatValue(op.parameters[i].type, args[i]);
        if (v.size() > 600)
            v = v.left(600) + u"..."_s;
        o.insert(name, v);
    }
    return o;
}

// Every XsdType other than these six scalar types counts as complex.
bool isComplexType(XsdType t)
{
    return t != XsdType::String && t != XsdType::UnsignedByte && t != XsdType::Int && t != XsdType::Long
        && t != XsdType::Boolean && t != XsdType::Double;
}

} // namespace

// Only file names inside dataDir are fixed here; the folder, keys, registry and store are prepared
// by open(). The newConnection slot is connected before any listen() so that no pending socket
// goes unhandled.
SandboxServer::SandboxServer(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
    , m_settings(dataDir + u"/sandbox.conf"_s)
    , m_requests(dataDir + u"/requests.jsonl"_s)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SandboxServer::accept);
}

SandboxServer::~SandboxServer() = default;

// Creates the data folder and narrows it to owner-only access. It then loads or creates the keys,
// the registry and the store in that order, stopping at the first failure with its message in
// *error, so error must point to a string. The services are built last because they take
// references to these members, and each reads its namespace from sandbox.conf.
bool SandboxServer::open(QString *error)
{
    if (!QDir().mkpath(m_dataDir)) {
        *error = u"cannot create %1"_s.arg(m_dataDir);
        return false;
    }
    QFile::setPermissions(m_dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!m_keys.loadOrCreate(m_dataDir, error) || !m_registry.load(m_dataDir, error) || !m_store.open(m_dataDir, error))
        return false;
    m_services.push_back(std::make_unique<DeclarationService>(
        m_settings.text(SettingKey::DeclarationNamespace), m_keys, m_registry, m_store));
    m_services.push_back(
        std::make_unique<FollowCodeService>(m_settings.text(SettingKey::FollowCodeNamespace), m_settings, m_dataDir));
    m_services.push_back(std::make_unique<AuthenticationService>(
        m_settings.text(SettingKey::AuthenticationNamespace), m_settings, m_registry));
    return true;
}

// Binds to the loopback address only. Port 0 lets the system pick a free one, which port() then
// reports.
bool SandboxServer::listen(quint16 port, QString *error)
{
    if (!m_server.listen(QHostAddress::LocalHost, port)) {
        *error = m_server.errorString();
        return false;
    }
    return true;
}

// Built from the bound port, so it is meaningful only after a successful listen(); before that the
// port is 0.
QString SandboxServer::baseAddress() const
{
    return u"http://127.0.0.1:%1"_s.arg(port());
}

// The declaration and management URLs are the bare base address, while the authentication URL gets
// its contract's endpoint path appended. The namespaces are copied from sandbox.conf so that
// client and server form the same SOAP actions. From the key store only the public blobs and the
// outer password are written.
bool SandboxServer::writeClientConfig(const QString &file, QString *error) const
{
    Settings client(file);
    client.setValue(SettingKey::DeclarationServiceUrl, baseAddress());
    client.setValue(SettingKey::ManagementServiceUrl, baseAddress());
    client.setValue(
        SettingKey::AuthenticationServiceUrl, baseAddress() + ServiceContracts::authenticationService().endpointPath);
    client.setValue(SettingKey::DeclarationNamespace, m_settings.text(SettingKey::DeclarationNamespace));
    client.setValue(SettingKey::FollowCodeNamespace, m_settings.text(SettingKey::FollowCodeNamespace));
    client.setValue(SettingKey::AuthenticationNamespace, m_settings.text(SettingKey::AuthenticationNamespace));
    client.setValue(SettingKey::PayloadKey, SandboxKeys::publicBlobBase64(m_keys.payloadKey()));
    client.setValue(SettingKey::DefaultPayloadKey, SandboxKeys::publicBlobBase64(m_keys.defaultPayloadKey()));
    client.setValue(SettingKey::ExtendedInfoKey, SandboxKeys::publicBlobBase64(m_keys.extendedInfoKey()));
    client.setValue(SettingKey::OuterPassword, m_keys.outerPassword());
    if (!client.save()) {
        *error = u"cannot write %1"_s.arg(file);
        return false;
    }
    return true;
}

// Drains every pending connection in one call, because one newConnection signal can stand for
// several sockets. Each HttpConnection is parented to the server.
void SandboxServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *connection = new HttpConnection(socket, this);
        connect(connection, &HttpConnection::requestReady, this, &SandboxServer::handle);
    }
}

void SandboxServer::fault(HttpConnection *connection, QJsonObject &log, const QString &code, const QString &text)
{
    log.insert(u"outcome"_s, u"fault"_s);
    log.insert(u"detail"_s, text);
    m_requests.append(log);
    connection->respond(500, "text/xml; charset=utf-8", SoapEnvelope::writeFault(code, text));
}

void SandboxServer::handle(HttpConnection *connection, const HttpRequest &request)
{
    // The log starts with the path and method so that every early return still records what was
    // asked.
    QJsonObject log {{u"path"_s, QString::fromUtf8(request.path)}, {u"method"_s, QString::fromLatin1(request.method)}};
    SandboxService *service = nullptr;
    // The path must equal a contract's endpoint path byte for byte. The loop does not stop at a
    // match, so if two paths were equal the later service would be chosen.
    for (const auto &s : m_services) {
        if (request.path == s->contract().endpointPath.toUtf8())
            service = s.get();
    }
    if (!service) {
        log.insert(u"outcome"_s, u"http-404"_s);
        m_requests.append(log);
        connection->respond(404, "text/plain; charset=utf-8", "no service at this path\n");
        return;
    }
    // Checked after the path, so an unknown path gets 404 even for a GET.
    if (request.method != "POST") {
        log.insert(u"outcome"_s, u"http-405"_s);
        m_requests.append(log);
        connection->respond(405, "text/plain; charset=utf-8", "SOAP 1.1 requests are POSTed\n");
        return;
    }
    // Compared in lower case, so TEXT/XML passes; anything after the prefix, such as a charset
    // parameter, is ignored.
    if (!request.header("content-type").toLower().startsWith("text/xml")) {
        log.insert(u"outcome"_s, u"http-415"_s);
        m_requests.append(log);
        connection->respond(415, "text/plain; charset=utf-8", "SOAP 1.1 requests are text/xml\n");
        return;
    }
    // One pair of surrounding double quotes is stripped, so "urn:x/Send" with its quotes becomes
    // urn:x/Send. A lone quote is kept.
    QString action = QString::fromUtf8(request.header("soapaction")).trimmed();
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    log.insert(u"soapAction"_s, action);
    const QString ns = service->nameSpace();
    // The action must be the service namespace followed directly by the operation name. With
    // namespace urn:t/, the action urn:t/Send looks up Send; any other prefix finds no operation
    // and gets a soap:Client fault.
    const SoapOperation *byAction
        = action.startsWith(ns) ? service->contract().operation(action.mid(ns.size())) : nullptr;
    if (!byAction) {
        fault(connection, log, u"soap:Client"_s,
            u"Server did not recognize the value of HTTP Header SOAPAction: %1."_s.arg(action));
        return;
    }
    log.insert(u"operation"_s, byAction->name);
    QString error;
    // The envelope is read against the whole contract, so it can name a different operation from
    // the action; that mismatch is refused next.
    const auto parsed = SoapEnvelope::readRequest(request.body, service->contract(), ns, &error);
    if (!parsed) {
        fault(connection, log, u"soap:Client"_s, u"The request does not match the contract: %1"_s.arg(error));
        return;
    }
    if (parsed->operation != byAction) {
        fault(connection, log, u"soap:Client"_s,
            u"The SOAPAction names %1 but the body holds %2."_s.arg(byAction->name, parsed->operation->name));
        return;
    }
    const SoapOperation &op = *parsed->operation;
    // Arguments are logged before the script is consulted, so dropped and hung calls also show
    // what was sent.
    log.insert(u"arguments"_s, loggedArguments(op, parsed->arguments));

    // The answer kind decides the path. Drop, Hang, HttpStatus and Fault end the call here without
    // the service seeing it. Accept, Value and Delay still go through the service.
    const SandboxScript::Answer scripted = m_script.take(op.name);
    if (scripted.kind != SandboxScript::Answer::None)
        log.insert(u"scripted"_s, scripted.describe());
    switch (scripted.kind) {
    case SandboxScript::Answer::Drop:
        log.insert(u"outcome"_s, u"dropped"_s);
        m_requests.append(log);
        connection->drop();
        return;
    case SandboxScript::Answer::Hang:
        log.insert(u"outcome"_s, u"hung"_s);
        m_requests.append(log);
        connection->hang();
        return;
    case SandboxScript::Answer::HttpStatus:
        log.insert(u"outcome"_s, u"http-%1"_s.arg(scripted.status));
        m_requests.append(log);
        connection->respond(scripted.status, "text/plain; charset=utf-8", "scripted answer\n");
        return;
    case SandboxScript::Answer::Fault:
        fault(connection, log, u"soap:Server"_s, u"Scripted fault of the training service."_s);
        return;
    default: break;
    }

    // A scripted value that does not fit the result type travels as it is: a malformed answer.
    std::optional<QVariant> value;
    // value stays empty unless a Value answer is scripted. A text that parseValue cannot read as
    // the result type, for example abc for a long result, is kept as the raw string and marks the
    // answer malformed.
    bool malformed = false;
    if (scripted.kind == SandboxScript::Answer::Accept)
        service->scriptAcceptance(scripted.digits);
    if (scripted.kind == SandboxScript::Answer::Value) {
        value = SoapEnvelope::parseValue(op.result, scripted.value);
        if (!value) {
            malformed = true;
            value = QVariant(scripted.value);
        }
    }
    // A malformed answer is all the call gets: the service does nothing with the request.
    const SandboxAnswer answer
        = malformed ? SandboxAnswer {*value, {}, {}} : service->answer(op, parsed->arguments, value);
    // Reset after every call, scripted or not, so a digit count set for one acceptance never
    // carries over to the next request.
    service->scriptAcceptance(0);
    // The service's note keys are merged into the log, replacing any key of the same name that is
    // already there, such as arguments.
    for (auto it = answer.note.begin(); it != answer.note.end(); ++it)
        log.insert(it.key(), it.value());
    // A non-empty fault is sent instead of any value.
    if (!answer.fault.isEmpty()) {
        fault(connection, log, u"soap:Server"_s, answer.fault);
        return;
    }
    // A copy of the operation is changed rather than the contract, so the declared result type is
    // changed only for this one response.
    SoapOperation written = op;
    QVariant result = answer.value;
    if (malformed) {
        written.result = XsdType::String;
        result = *value;
    }
    // A text where a number is declared (an acceptance longer than an xs:long) goes as it is.
    if (result.typeId() == QMetaType::QString && written.result != XsdType::String && !isComplexType(written.result))
        written.result = XsdType::String;
    // The logged result is cut to 600 characters with no ellipsis, unlike the arguments.
    log.insert(u"outcome"_s, u"answered"_s);
    log.insert(u"result"_s, SoapEnvelope::formatValue(written.result, result).left(600));
    // The body is built before any delay, so a delayed answer carries exactly the result that was
    // logged.
    const QByteArray body = SoapEnvelope::writeResponse(written, ns, result);
    // For a delayed answer the log is written when the request arrives, not when the answer
    // leaves, so log order follows arrival.
    if (scripted.kind == SandboxScript::Answer::Delay) {
        log.insert(u"delayedSeconds"_s, scripted.seconds);
        m_requests.append(log);
        // The connection is the timer's context: a client that gave up takes the answer along.
        QTimer::singleShot(std::chrono::seconds(scripted.seconds), connection,
            [connection, body] { connection->respond(200, "text/xml; charset=utf-8", body); });
        return;
    }
    m_requests.append(log);
    connection->respond(200, "text/xml; charset=utf-8", body);
}
