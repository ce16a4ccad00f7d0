#pragma once

#include "cli/CliCommand.h"

// kelvora-cli list FOLDER --postal CODE: the declarations of one taxpayer folder as the main
// window's list shows them for that postal code, as JSON.
class ListCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("list"); }
    QString usage() const override { return QStringLiteral("list FOLDER --postal CODE"); }
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
