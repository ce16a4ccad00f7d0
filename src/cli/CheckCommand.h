#pragma once

#include "cli/CliCommand.h"

// kelvora-cli check FILE: the completeness check a declaration must pass before it is sent.
// Prints the numbered list of what is missing; exit code 0 when nothing is, 1 otherwise
// (also when the files cannot be read).
class CheckCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("check"); }
    QString usage() const override { return QStringLiteral("check FILE"); }
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
