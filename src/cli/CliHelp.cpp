/*
 * Builds the help texts from what each command says of itself: name and summary for the program's
 * list; usage, description and example for one command. Both share the same exit-code table, so
 * the two helps cannot disagree on it.
 */
#include "cli/CliHelp.h"

#include "cli/ExitCode.h"

using namespace Qt::StringLiterals;

namespace CliHelp {

namespace {

// Turns the numeric code into the text of the table's first column.
HelpEntry code(int value, const QString &meaning)
{
    return {QString::number(value), meaning};
}

} // namespace

QList<HelpEntry> exitCodes()
{
    // Listed in this order rather than by number, so Locked comes last.
    return {code(ExitCode::Done, u"done"_s), code(ExitCode::Refused, u"refused, or a file not readable"_s),
        code(ExitCode::WrongUse, u"wrong use: unknown command or option, missing argument"_s),
        code(ExitCode::TryLater, u"the service is busy: try again later"_s),
        code(ExitCode::OutcomeUnknown, u"a request left but its outcome is not known"_s),
        code(ExitCode::Locked, u"another program holds the declaration's lock"_s)};
}

ProgramHelp programHelp(const std::vector<std::unique_ptr<CliCommand>> &commands)
{
    ProgramHelp help;
    // The program name comes from the one constant in the header rather than the running
    // executable's name.
    help.program = QString::fromUtf16(kProgram);
    help.synopsis = u"[--config FILE] COMMAND [ARGUMENTS]"_s;
    help.description = u"Works on declaration files without a window: shows, imports, lists, checks,\n"
                       "recomputes, prints and sends them. Messages are Persian."_s;
    help.options = {ProgramHelpText::configOption()};
    help.options += ProgramHelpText::standardOptions();
    for (const auto &c : commands)
        help.commands.append({c->name(), c->summary()});
    help.exitCodes = exitCodes();
    help.closing = u"Run 'kelvora-cli COMMAND --help' for what a command does and an example."_s;
    return help;
}

QString commandHelp(const CliCommand &command)
{
    const QString program = QString::fromUtf16(kProgram);
    // %1 appears twice, so the program name leads both the usage line and the example; only the
    // description is rewrapped.
    return u"Usage: %1 [--config FILE] %2\n\n%3\n\nExample:\n  %1 %4\n\nExit codes:\n"_s.arg(
               program, command.usage(), ProgramHelpText::wrapped(command.description()), command.example())
        + ProgramHelpText::columns(exitCodes());
}

} // namespace CliHelp
