#pragma once

#include "cli/CommandArguments.h"

#include <QStringList>
#include <QTextStream>

// One subcommand of kelvora-cli. Output goes to out, messages (Persian) to err.
// Its help lives here too, so that "kelvora-cli --help", "kelvora-cli COMMAND --help" and the
// manual page (checked against both by a test) describe every command from one place. Every
// command declares its syntax and gets its arguments read by the same parser.
class CliCommand
{
public:
    virtual ~CliCommand() = default;
    virtual QString name() const = 0;
    // The command and its arguments, as the usage line shows them: "send FILE [--pfx FILE]".
    virtual QString usage() const = 0;
    // One line for the command list of "kelvora-cli --help".
    virtual QString summary() const = 0;
    // What "kelvora-cli COMMAND --help" says the command does, in a few sentences.
    virtual QString description() const = 0;
    // One call of the command, as a user would type it (without "kelvora-cli").
    virtual QString example() const = 0;
    // The options and number of other arguments the command takes.
    virtual CommandSyntax syntax() const = 0;

    // Reads the arguments against the syntax and runs the command; on wrong use, tells the
    // usage line. Returns the process exit code.
    int execute(const QStringList &arguments, QTextStream &out, QTextStream &err);
    // Runs on arguments that fit the syntax. Returns the process exit code.
    virtual int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) = 0;

protected:
    // Tells the usage line; returns the exit code of wrong use.
    int wrongUse(QTextStream &err) const;
};
