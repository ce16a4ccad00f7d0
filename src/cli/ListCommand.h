#pragma once

#include "cli/CliCommand.h"

// kelvora-cli list FOLDER --postal CODE: the declarations of one taxpayer folder as the main
// window's list shows them for that postal code, as JSON.
class ListCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("list"); }
    QString usage() const override { return QStringLiteral("list FOLDER --postal CODE"); }
    QString summary() const override { return QStringLiteral("List the declarations of a taxpayer folder as JSON."); }
    QString description() const override
    {
        return QStringLiteral("Lists the declarations of one taxpayer folder as the main window lists them for the "
                              "postal code CODE, as JSON.");
    }
    QString example() const override
    {
        return QStringLiteral("list ~/.local/share/kelvora/TSTFILES/Kelvora/1234567890 --postal 1234567890");
    }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
