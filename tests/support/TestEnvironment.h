#pragma once

#include <QString>
#include <QTemporaryDir>

// A private home for one test: XDG folders, ExeDir and the settings file all point into a
// temporary folder that disappears with the object.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    QString configFile() const;
    QString exeDir() const;     // with a trailing separator
    QString dataDir() const;    // ExeDir + "TSTFILES/Kelvora/"
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // Creates the data folder, as the first new declaration would.
    void makeDataDir() const;

private:
    QTemporaryDir m_dir;
};

// The permission bits of a file or folder (for example 0600), -1 when it does not exist.
int fileMode(const QString &path);

// Runs kelvora-cli with the test's settings; returns the exit code, fills stdout and stderr.
int runCli(const TestEnvironment &env, const QStringList &arguments, QByteArray *out = nullptr,
           QByteArray *err = nullptr, const QByteArray &input = {});
