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
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
