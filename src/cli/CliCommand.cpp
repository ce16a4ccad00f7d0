/*
 * Shared entry of every subcommand: parses arguments against its syntax, answering wrong use with
 * the usage line, otherwise calling run.
 */
#include "cli/CliCommand.h"

#include "cli/ExitCode.h"

using namespace Qt::StringLiterals;

int CliCommand::execute(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const std::optional<CommandArguments> parsed = CommandArguments::parse(syntax(), arguments);
    if (!parsed)
        return wrongUse(err);
    return run(*parsed, out, err);
}

int CliCommand::wrongUse(QTextStream &err) const
{
    err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
    return ExitCode::WrongUse;
}
