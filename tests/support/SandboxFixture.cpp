/*
 * Runs kelvora-sandbox as a child process with its data folder and client config inside m_dir, on
 * port 0, and reads the port it reports. Tests then point the application at it through
 * applyClientSettings and give it a script. They read back the request and error logs and the
 * declarations it writes into the data folder. The destructor stops the process.
 */
#include "support/SandboxFixture.h"

#include "common/Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// A missing file gives an empty list and blank lines are skipped. A line that is not a JSON object
// yields an empty object.
QList<QJsonObject> readJsonLines(const QString &path)
{
    QList<QJsonObject> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    }
    return out;
}

} // namespace

SandboxFixture::SandboxFixture() = default;

SandboxFixture::~SandboxFixture()
{
    stop();
}

QString SandboxFixture::dataDir() const
{
    return m_dir.filePath(u"data"_s);
}

QString SandboxFixture::clientConfig() const
{
    return m_dir.filePath(u"client.conf"_s);
}

QString SandboxFixture::baseAddress() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

bool SandboxFixture::start(const QStringList &extraArguments)
{
#ifndef KELVORA_SANDBOX_PATH
    // Without the built sandbox, start always fails with this message.
    m_error = u"kelvora-sandbox is not built"_s;
    return false;
#else
    m_process.setProgram(QStringLiteral(KELVORA_SANDBOX_PATH));
    m_process.setArguments(
        QStringList {u"--data"_s, dataDir(), u"--write-client-config"_s, clientConfig(), u"--port"_s, u"0"_s}
        + extraArguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(30000)) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression ready(u"listening on http://127\\.0\\.0\\.1:(\\d+)"_s);
    QByteArray out;
    // Output is gathered until the ready line shows, because it can arrive in pieces. Thirty
    // seconds without output, or the process ending, stops the wait.
    while (m_process.state() == QProcess::Running) {
        if (!m_process.waitForReadyRead(30000))
            break;
        out += m_process.readAllStandardOutput();
        const auto m = ready.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            // The captured group is the port the sandbox chose for port 0.
            m_port = quint16(m.captured(1).toUInt());
            return true;
        }
    }
    // The message carries everything the sandbox printed on both channels.
    m_error = u"the sandbox did not come up: "_s + QString::fromUtf8(out + m_process.readAllStandardError());
    return false;
#endif
}

void SandboxFixture::stop()
{
    // Asks the process to end, and kills it when it is still running after 10 seconds.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void SandboxFixture::applyClientSettings() const
{
    // Copies the listed keys from the config the sandbox wrote into the application's settings and
    // saves them. That file exists only after a successful start.
    const Settings client(clientConfig());
    Settings &s = Settings::instance();
    for (SettingKey key : {SettingKey::DeclarationServiceUrl, SettingKey::ManagementServiceUrl,
             SettingKey::AuthenticationServiceUrl, SettingKey::DeclarationNamespace, SettingKey::FollowCodeNamespace,
             SettingKey::AuthenticationNamespace, SettingKey::PayloadKey, SettingKey::DefaultPayloadKey,
             SettingKey::ExtendedInfoKey, SettingKey::OuterPassword})
        s.setValue(key, client.value(key));
    s.save();
}

void SandboxFixture::script(const QStringList &lines) const
{
    // QSaveFile replaces the script in one step on commit. If it cannot be opened, nothing is
    // written and nothing is reported.
    QSaveFile f(dataDir() + u"/script.txt"_s);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(lines.join(u'\n').toUtf8() + '\n');
        f.commit();
    }
}

QList<QJsonObject> SandboxFixture::requests() const
{
    return readJsonLines(dataDir() + u"/requests.jsonl"_s);
}

QList<QJsonObject> SandboxFixture::requests(const QString &operation) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &o : requests()) {
        if (o.value(u"operation"_s).toString() == operation)
            out.append(o);
    }
    return out;
}

QList<QJsonObject> SandboxFixture::errorReports() const
{
    return readJsonLines(dataDir() + u"/errorlog.jsonl"_s);
}

QList<QJsonObject> SandboxFixture::declarations() const
{
    QList<QJsonObject> out;
    const QDir dir(dataDir() + u"/declarations"_s);
    // Sorted by modification time, oldest first. Files that cannot be opened are skipped.
    for (const QString &name : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.append(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}

void SandboxFixture::clearLogs() const
{
    QFile::remove(dataDir() + u"/requests.jsonl"_s);
    QFile::remove(dataDir() + u"/errorlog.jsonl"_s);
}

QString SandboxFixture::privateKeyFile(const QString &name) const
{
    return dataDir() + u"/keys/"_s + name + u".pem"_s;
}
