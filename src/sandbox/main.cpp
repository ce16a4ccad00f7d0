// kelvora-sandbox: a local stand-in for the administration's three web services, for training
// and tests. See docs/sandbox.md.
#include "SandboxServer.h"

#include "cli/ExitCode.h"
#include "common/ProgramHelp.h"
#include "common/PrivateFiles.h"
#include "transfer/DesCipher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Reports a start-up failure on stderr and returns 1, which main() passes on as the exit code.
int fail(const QString &text)
{
    std::fprintf(stderr, "kelvora-sandbox: %s\n", qPrintable(text));
    return 1;
}

// The port of the last run, so that a client settings file written then stays valid.
quint16 rememberedPort(const QString &dataDir)
{
    // A missing or unreadable file gives 0, which main() treats as no remembered port.
    QFile f(dataDir + u"/port"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Text that is not a number converts to 0, and values above 65535 become 0, so a damaged file
    // only means a fresh port.
    const uint port = QString::fromLatin1(f.readAll()).trimmed().toUInt();
    return port < 65536 ? quint16(port) : 0;
}

// Written through QSaveFile so the file holds either the whole number or the old contents. A
// failed write is ignored, since only the default port of the next run depends on it.
void rememberPort(const QString &dataDir, quint16 port)
{
    QSaveFile f(dataDir + u"/port"_s);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QByteArray::number(port) + '\n');
        f.commit();
    }
}

// Built from the same option objects the parser uses, so the help text and the accepted options
// agree.
ProgramHelp sandboxHelp(const QList<QCommandLineOption> &options)
{
    ProgramHelp help;
    help.program = u"kelvora-sandbox"_s;
    help.synopsis = u"[OPTIONS]"_s;
    help.description = u"Training stand-in for the declaration, follow-code and authentication services,\n"
                       "on 127.0.0.1. Runs until it is stopped."_s;
    for (const QCommandLineOption &option : options)
        help.options << ProgramHelpText::optionEntry(option);
    help.options += ProgramHelpText::standardOptions();
    help.exitCodes = {{QString::number(ExitCode::Done), u"stopped"_s},
        {QString::number(ExitCode::Refused), u"could not start: data folder, keys, port or scripted answers"_s},
        {QString::number(ExitCode::WrongUse), u"wrong use: unknown option or argument"_s}};
    return help;
}

} // namespace

int main(int argc, char **argv)
{
    PrivateFiles::usePrivateUmask();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"kelvora-sandbox"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVORA_VERSION_STRING));

    QCommandLineParser parser;
    const QCommandLineOption dataOption(u"data"_s, u"Data folder (keys, registry, declarations, logs)."_s, u"DIR"_s,
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/kelvora-sandbox"_s);
    const QCommandLineOption configOption(
        u"write-client-config"_s, u"Write (or update) a client settings file pointing at this service."_s, u"FILE"_s);
    const QCommandLineOption portOption(u"port"_s, u"TCP port; 0 picks a free one (default: the last one)."_s, u"N"_s);
    const QCommandLineOption scriptOption(
        u"script"_s, u"Scripted answers file (default: DIR/script.txt)."_s, u"FILE"_s);
    const QCommandLineOption answerOption(
        u"answer"_s, u"A scripted answer, \"<Operation|*> <answer> [<times>|*]\"; repeatable."_s, u"ENTRY"_s);
    parser.addOptions({dataOption, configOption, portOption, scriptOption, answerOption});

    const ProgramHelp help = sandboxHelp({dataOption, configOption, portOption, scriptOption, answerOption});
    // Help, version and wrong-use requests return here with their exit codes; positional arguments
    // are refused.
    if (const auto answered = ProgramHelpText::handleStandardOptions(
            parser, QCoreApplication::arguments(), help, ProgramHelpText::Positional::Refused))
        return *answered;

    // A wrong call is refused before anything is written to the data folder.
    uint port = 0;
    // Accepts only 0 to 65535. A value such as 65536 or abc exits with WrongUse before the data
    // folder is touched.
    if (parser.isSet(portOption)) {
        bool ok = false;
        port = parser.value(portOption).toUInt(&ok);
        if (!ok || port > 65535) {
            std::fprintf(stderr, "%s\n",
                qPrintable(ProgramHelpText::wrongUseHint(help.program, u"--port takes a number from 0 to 65535."_s)));
            return ExitCode::WrongUse;
        }
    }

    DesCipher::ensureProviders();
    const QString dataDir = parser.value(dataOption);
    SandboxServer server(dataDir);
    QString error;
    if (!server.open(&error))
        return fail(error);
    // --answer entries are added after the script file is set. The first bad entry stops the
    // sandbox with exit code 1.
    server.script().setFile(parser.isSet(scriptOption) ? parser.value(scriptOption) : dataDir + u"/script.txt"_s);
    for (const QString &entry : parser.values(answerOption)) {
        if (!server.script().addOption(entry, &error))
            return fail(error);
    }

    bool listening = false;
    // An explicit port is used as given, with no fallback. Otherwise the remembered port is tried
    // first, and if it is busy or none is remembered, listen(0) picks a free one.
    if (parser.isSet(portOption)) {
        listening = server.listen(quint16(port), &error);
    } else {
        const quint16 last = rememberedPort(dataDir);
        listening = (last != 0 && server.listen(last, &error)) || server.listen(0, &error);
    }
    if (!listening)
        return fail(u"cannot listen on 127.0.0.1: "_s + error);
    // Saved after every successful bind, so the next run without --port tries the same port and an
    // existing client settings file keeps working.
    rememberPort(dataDir, server.port());

    // Written after listening so that the file holds the actual bound port.
    if (parser.isSet(configOption) && !server.writeClientConfig(parser.value(configOption), &error))
        return fail(error);
    std::printf("kelvora-sandbox: listening on %s\n", qPrintable(server.baseAddress()));
    // Flushed so that a process reading stdout sees this line while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
