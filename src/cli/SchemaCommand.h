/*
 * Declares the "schema" command, which takes one layout name and prints that layout's fields. Its
 * help texts name the three layouts it accepts: estate, owner and version.
 */
#pragma once

#include "cli/CliCommand.h"

// kelvora-cli schema estate|owner|version: the field definitions of a layout as JSON.
class SchemaCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("schema"); }
    // The layout is given as a bare positional word, not as an option.
    QString usage() const override { return QStringLiteral("schema estate|owner|version"); }
    QString summary() const override { return QStringLiteral("Print the field definitions of a layout as JSON."); }
    QString description() const override
    {
        return QStringLiteral("Prints, as JSON, the field definitions of one layout: estate (the declaration), "
                              "owner (its property rows) or version (the data folder's version marker): each "
                              "field's name, type and size, in file order.");
    }
    QString example() const override { return QStringLiteral("schema estate"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
