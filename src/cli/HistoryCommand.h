#pragma once

#include "cli/CliCommand.h"

// kelvora-cli history FILE: the earlier saves of a declaration kept in its history, newest
// first, each with its id, the time it was saved and how its totals differ from the save
// before it (JSON).
class HistoryCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("history"); }
    QString usage() const override { return QStringLiteral("history FILE"); }
    QString summary() const override { return QStringLiteral("List the earlier saves kept of a declaration."); }
    QString description() const override
    {
        return QStringLiteral("Lists the saves kept in the declaration's history, newest first, as JSON: each "
                              "with its id, the time it was saved and the totals that differ from the save "
                              "before it. The history keeps the last 30 saves and one a day for 30 days.");
    }
    QString example() const override { return QStringLiteral("history 11234.TST"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
