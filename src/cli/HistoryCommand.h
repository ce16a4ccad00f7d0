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
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
