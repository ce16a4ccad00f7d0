#pragma once

#include "cli/CliCommand.h"

// kelvora-cli import JSON -o FILE: writes a declaration file from the JSON form of "show".
class ImportCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("import"); }
    QString usage() const override { return QStringLiteral("import JSON -o FILE"); }
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
