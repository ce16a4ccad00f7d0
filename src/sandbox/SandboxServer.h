#pragma once

#include "DeclarationStore.h"
#include "SandboxKeys.h"
#include "SandboxLog.h"
#include "SandboxScript.h"
#include "TaxpayerRegistry.h"

#include "common/Settings.h"

#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

class HttpConnection;
class SandboxService;
struct HttpRequest;

// The training administration on 127.0.0.1: routes each POST by its path to one of the three
// services, checks the SOAP action, the content type and the envelope against the contract,
// applies scripted answers, and logs every request (without passwords) in requests.jsonl.
class SandboxServer : public QObject
{
    Q_OBJECT
public:
    // dataDir holds the keys, the registry, the stored declarations, the logs and the
    // service's own settings (sandbox.conf: namespaces and the credentials it expects).
    explicit SandboxServer(const QString &dataDir, QObject *parent = nullptr);
    ~SandboxServer() override;

    bool open(QString *error);
    bool listen(quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }
    QString baseAddress() const;

    SandboxScript &script() { return m_script; }
    const SandboxKeys &keys() const { return m_keys; }
    const Settings &settings() const { return m_settings; }

    // Writes (or updates) a client settings file that points the program at this service.
    bool writeClientConfig(const QString &file, QString *error) const;

private:
    void accept();
    void handle(HttpConnection *connection, const HttpRequest &request);
    void fault(HttpConnection *connection, QJsonObject &log, const QString &code, const QString &text);

    QString m_dataDir;
    Settings m_settings;
    SandboxKeys m_keys;
    TaxpayerRegistry m_registry;
    DeclarationStore m_store;
    SandboxScript m_script;
    SandboxLog m_requests;
    std::vector<std::unique_ptr<SandboxService>> m_services;
    QTcpServer m_server;
};
