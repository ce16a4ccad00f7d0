/*
 * Describes and reads the command line of the windowed program. help() builds the synopsis,
 * options and exit codes shown for --help. read() first takes --config out through
 * Settings::takeConfigOption. It then registers config and the options Qt handles itself, so that
 * these are not refused as unknown. ProgramHelpText::handleStandardOptions answers help, version
 * and wrong use, and refuses any positional argument.
 */
#include "app/ProgramArguments.h"

#include "cli/ExitCode.h"
#include "common/Settings.h"

using namespace Qt::StringLiterals;

namespace ProgramArguments {

namespace {

// Qt reads these itself when the application starts; they are accepted but not listed.
void addQtOptions(QCommandLineParser &parser)
{
    for (const QString &name :
        {u"platform"_s, u"platformpluginpath"_s, u"platformtheme"_s, u"plugin"_s, u"style"_s, u"stylesheet"_s,
            u"qwindowgeometry"_s, u"qwindowtitle"_s, u"qwindowicon"_s, u"display"_s, u"geometry"_s, u"session"_s}) {
        // Each of these options takes a value, so the word after it is consumed instead of being
        // refused as a positional argument.
        QCommandLineOption option(name, QString(), u"VALUE"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // reverse is the only accepted Qt option that takes no value.
    QCommandLineOption reverse(u"reverse"_s);
    reverse.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(reverse);
}

} // namespace

ProgramHelp help()
{
    ProgramHelp help;
    help.program = u"kelvora"_s;
    help.synopsis = u"[--config FILE]"_s;
    help.description = u"Prepares, checks, prints, stores encrypted and sends the declaration of tax on\n"
                       "income from renting out real estate. Its windows are Persian."_s;
    help.options = {ProgramHelpText::configOption()};
    help.options += ProgramHelpText::standardOptions();
    help.exitCodes = {{QString::number(ExitCode::Done), u"the program was closed"_s},
        {QString::number(ExitCode::Refused), u"the program already runs on the same data folder"_s},
        {QString::number(ExitCode::WrongUse), u"wrong use: unknown option or argument"_s}};
    return help;
}

std::optional<int> read(const QStringList &arguments, QString *configFile)
{
    const QStringList rest = Settings::takeConfigOption(arguments, configFile);
    QCommandLineParser parser;
    // Single-dash words are read as long options, so Qt's "-style fusion" form is accepted like
    // "--style fusion".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(u"config"_s, QString(), u"FILE"_s));
    addQtOptions(parser);
    return ProgramHelpText::handleStandardOptions(parser, rest, help(), ProgramHelpText::Positional::Refused);
}

} // namespace ProgramArguments
