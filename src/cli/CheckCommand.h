#pragma once

#include "cli/CliCommand.h"

// kelvora-cli check FILE [--json]: the completeness check a declaration must pass before it
// is sent. Prints the numbered list of what is missing, or with --json each line with the
// page, property row and field it points to; exit code 0 when nothing is missing, 1 otherwise
// (also when the files cannot be read).
class CheckCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("check"); }
    QString usage() const override { return QStringLiteral("check FILE... | --all FOLDER [--json]"); }
    QString summary() const override
    {
        return QStringLiteral("Check that a declaration is complete enough to be sent.");
    }
    QString description() const override
    {
        return QStringLiteral("Runs the completeness check a declaration must pass before it is sent and prints "
                              "the numbered list of what is missing. With one file and --json, prints each line "
                              "as JSON with where the entry form opens for it: its page (the number on the "
                              "form's tab), the property row (its number, id and postal code) and the field. "
                              "The exit code is 0 when nothing is missing, 1 otherwise. With several files, or "
                              "--all FOLDER (every unsent declaration under it), each list goes to the error "
                              "stream and a summary table (declaration, taxpayer, outcome, trace code) to the "
                              "output, as JSON with --json; the exit code is the worst one.");
    }
    QString example() const override { return QStringLiteral("check 11234.TST"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;

private:
    static int runOne(const QString &file, bool json, QTextStream &out, QTextStream &err);
};
