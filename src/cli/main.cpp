#include "cli/CheckCommand.h"
#include "cli/CliHelp.h"
#include "cli/ExitCode.h"
#include "cli/ExplainCommand.h"
#include "cli/HistoryCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/NewCommand.h"
#include "cli/PrintCommand.h"
#include "cli/RecomputeCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/RowsCommand.h"
#include "cli/SchemaCommand.h"
#include "cli/SendCommand.h"
#include "cli/ShowCommand.h"
#include "common/PrivateFiles.h"
#include "common/Settings.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler previousHandler = nullptr;

// A headless session often has no runtime folder; Qt's notice about it is noise on the error
// stream of a command, which scripts read for the command's own messages.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Every command, one line each, in the order "kelvora-cli --help" lists them.
std::vector<std::unique_ptr<CliCommand>> allCommands()
{
    std::vector<std::unique_ptr<CliCommand>> commands;
    commands.push_back(std::make_unique<SchemaCommand>());
    commands.push_back(std::make_unique<ShowCommand>());
    commands.push_back(std::make_unique<ImportCommand>());
    commands.push_back(std::make_unique<NewCommand>());
    commands.push_back(std::make_unique<ListCommand>());
    commands.push_back(std::make_unique<RowsCommand>());
    commands.push_back(std::make_unique<RecomputeCommand>());
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<ExplainCommand>());
    commands.push_back(std::make_unique<SendCommand>());
    commands.push_back(std::make_unique<PrintCommand>());
    commands.push_back(std::make_unique<HistoryCommand>());
    commands.push_back(std::make_unique<RestoreCommand>());
    return commands;
}

bool asksForHelp(const QStringList &arguments)
{
    return arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    PrivateFiles::usePrivateUmask();
    // Printing draws with fonts, which needs a GUI application; the CLI never opens a window,
    // so it runs on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietHandler);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"kelvora-cli"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVORA_VERSION_STRING));
    QString configFile;
    const QStringList args = Settings::takeConfigOption(QCoreApplication::arguments(), &configFile);
    Settings::useFile(configFile);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto commands = allCommands();
    const ProgramHelp help = CliHelp::programHelp(commands);

    // Options before the command are the program's; everything from the command on is the
    // command's own, with the syntax it always had.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOption(QCommandLineOption(u"config"_s, QString(), u"FILE"_s));
    if (const auto answered
        = ProgramHelpText::handleStandardOptions(parser, args, help, ProgramHelpText::Positional::Allowed))
        return *answered;

    QStringList rest = parser.positionalArguments();
    if (rest.isEmpty()) {
        err << help.usageLine() << Qt::endl
            << ProgramHelpText::wrongUseHint(help.program, u"No command given."_s) << Qt::endl;
        return ExitCode::WrongUse;
    }
    const QString name = rest.takeFirst();
    for (const auto &c : commands) {
        if (c->name() != name)
            continue;
        if (asksForHelp(rest)) {
            out << CliHelp::commandHelp(*c) << Qt::flush;
            return ExitCode::Done;
        }
        return c->execute(rest, out, err);
    }
    err << ProgramHelpText::wrongUseHint(help.program, u"Unknown command '%1'."_s.arg(name)) << Qt::endl;
    return ExitCode::WrongUse;
}
