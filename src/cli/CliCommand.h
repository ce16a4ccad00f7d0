#pragma once

#include <QStringList>
#include <QTextStream>

// One subcommand of kelvora-cli. Output goes to out, messages (Persian) to err.
// Its help lives here too, so that "kelvora-cli --help", "kelvora-cli COMMAND --help" and the
// manual page (checked against both by a test) describe every command from one place.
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
    // Returns the process exit code.
    virtual int run(const QStringList &arguments, QTextStream &out, QTextStream &err) = 0;
};
