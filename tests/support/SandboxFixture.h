#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Starts the real kelvora-sandbox on a free port of 127.0.0.1 with a private data folder, for
// one test (or one test class). The process ends with the object.
class SandboxFixture
{
public:
    SandboxFixture();
    ~SandboxFixture();
    SandboxFixture(const SandboxFixture &) = delete;
    SandboxFixture &operator=(const SandboxFixture &) = delete;

    // Starts the service and waits until it listens; false with error() on failure.
    bool start(const QStringList &extraArguments = {});
    void stop();
    QString error() const { return m_error; }

    QString dataDir() const;
    QString clientConfig() const;
    quint16 port() const { return m_port; }
    QString baseAddress() const;

    // Copies the client settings the service wrote (addresses, namespaces, keys) into the
    // settings of this run (Settings::instance()) and saves them.
    void applyClientSettings() const;

    // Scripts the next answers (see SandboxScript for the line format); replaces earlier ones.
    void script(const QStringList &lines) const;

    // What reached the service, oldest first.
    QList<QJsonObject> requests() const;
    QList<QJsonObject> requests(const QString &operation) const;
    QList<QJsonObject> errorReports() const;
    QList<QJsonObject> declarations() const;
    // Forgets the logged requests (the next calls start a fresh log).
    void clearLogs() const;

    // PEM file of one of the service's private keys ("payload", "default-payload",
    // "extended-info").
    QString privateKeyFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
