/*
 * Declares the import command's help texts and its run, which turns the JSON that show prints back
 * into one encrypted declaration file named by the required -o option.
 */
#pragma once

#include "cli/CliCommand.h"

// kelvora-cli import JSON -o FILE: writes a declaration file from the JSON form of "show".
class ImportCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("import"); }
    QString usage() const override { return QStringLiteral("import JSON -o FILE"); }
    QString summary() const override
    {
        return QStringLiteral("Write a declaration file from the JSON that show prints.");
    }
    QString description() const override
    {
        // run keeps this promise by finishing every check on the JSON before it takes the lock or
        // saves.
        return QStringLiteral("Reads the JSON form that show prints and writes it, encrypted, as the "
                              "declaration file FILE. Nothing is written when the JSON does not fit the file's "
                              "layout.");
    }
    QString example() const override { return QStringLiteral("import 11234.json -o 11234.TST"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
