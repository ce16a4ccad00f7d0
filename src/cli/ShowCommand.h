#pragma once

#include "cli/CliCommand.h"

// kelvora-cli show FILE: decrypts any declaration file and prints its fields and records.
class ShowCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("show"); }
    QString usage() const override { return QStringLiteral("show FILE"); }
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
