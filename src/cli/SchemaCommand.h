#pragma once

#include "cli/CliCommand.h"

// kelvora-cli schema estate|owner|version: the field definitions of a layout as JSON.
class SchemaCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("schema"); }
    QString usage() const override { return QStringLiteral("schema estate|owner|version"); }
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
