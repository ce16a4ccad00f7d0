#pragma once

#include <QStringList>
#include <QTextStream>

// One subcommand of kelvora-cli. Output goes to out, messages (Persian) to err.
class CliCommand
{
public:
    virtual ~CliCommand() = default;
    virtual QString name() const = 0;
    virtual QString usage() const = 0;
    // Returns the process exit code.
    virtual int run(const QStringList &arguments, QTextStream &out, QTextStream &err) = 0;
};
