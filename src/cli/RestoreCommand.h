#pragma once

#include "cli/CliCommand.h"

// kelvora-cli restore FILE --at ID: brings back save ID of the declaration's history. The
// restore is itself a save, so the set it replaces goes into the history and can be brought
// back in turn. Refused over a sent declaration.
class RestoreCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString usage() const override { return QStringLiteral("restore FILE --at ID"); }
    QString summary() const override { return QStringLiteral("Bring back an earlier save of a declaration."); }
    QString description() const override
    {
        return QStringLiteral("Brings back save ID of the declaration's history (see history). The restore is "
                              "itself a save: the set it replaces goes into the history and can be brought back "
                              "in turn. A declaration that was already sent is never restored over.");
    }
    QString example() const override { return QStringLiteral("restore 11234.TST --at 3"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
