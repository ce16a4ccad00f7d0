#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a built program without a settings file of its own: what it printed and how it
// ended. exitCode is -1 when it did not start, crashed or hung.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built program of that name: "kelvora", "kelvora-cli" or "kelvora-sandbox".
inline QString programPath(const QString &program)
{
    if (program == QLatin1String("kelvora-cli"))
        return QStringLiteral(KELVORA_CLI_PATH);
    if (program == QLatin1String("kelvora"))
        return QStringLiteral(KELVORA_GUI_PATH);
    return QStringLiteral(KELVORA_SANDBOX_PATH);
}

inline ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.closeWriteChannel();
    ProgramRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}
