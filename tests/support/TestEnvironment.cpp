/*
 * Sets up a throwaway home for a test: XDG data and config folders and the settings file under a
 * temporary folder, with ExeDir at its exe subfolder. runCli starts the command-line program
 * against that settings file, and fileMode reads permission bits.
 */
#include "support/TestEnvironment.h"

#include "common/Settings.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

TestEnvironment::TestEnvironment()
{
    QDir(m_dir.path()).mkpath(u"data"_s);
    QDir(m_dir.path()).mkpath(u"config"_s);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"data"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)));
    // The settings file is switched before ExeDir is written, so the value is saved into this
    // environment's file.
    Settings::useFile(configFile());
    Settings::instance().setValue(SettingKey::ExeDir, exeDir());
    Settings::instance().save();
}

TestEnvironment::~TestEnvironment()
{
    Settings::useFile(QString());
}

QString TestEnvironment::configFile() const
{
    return m_dir.filePath(u"config/kelvora.conf"_s);
}

QString TestEnvironment::exeDir() const
{
    return m_dir.filePath(u"exe"_s) + u'/';
}

QString TestEnvironment::dataDir() const
{
    return exeDir() + u"TSTFILES/Kelvora/"_s;
}

void TestEnvironment::makeDataDir() const
{
    QDir().mkpath(dataDir());
}

int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Keeps the permission, setuid, setgid and sticky bits: a regular file with mode 0100600 gives
    // 0600.
    return int(st.st_mode & 07777);
}

int runCli(const TestEnvironment &env, const QStringList &arguments, QByteArray *out, QByteArray *err,
           const QByteArray &input)
{
    QProcess p;
    p.setProgram(QStringLiteral(KELVORA_CLI_PATH));
    p.setArguments(QStringList{u"--config"_s, env.configFile()} + arguments);
    p.start();
    if (!p.waitForStarted())
        return -1;
    if (!input.isEmpty())
        p.write(input);
    // stdin is closed even without input, so the program sees the end of input at once.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    // A crash gives -1, as do a start failure and a run longer than 60 seconds.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
