/*
 * Declares the show command; every help text is a fixed string, and syntax and run are defined in
 * ShowCommand.cpp, where run reads the first positional argument as the file to decrypt.
 */
#pragma once

#include "cli/CliCommand.h"

// kelvora-cli show FILE: decrypts any declaration file and prints its fields and records.
class ShowCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("show"); }
    QString usage() const override { return QStringLiteral("show FILE"); }
    QString summary() const override { return QStringLiteral("Decrypt a declaration file and print it as JSON."); }
    QString description() const override
    {
        return QStringLiteral("Decrypts any declaration file (a declaration, its property rows, their working "
                              "copy or the version marker) and prints its fields and records as JSON, the form "
                              "that import reads back.");
    }
    // The example redirects standard output, since run writes only the JSON there and sends any
    // read error to the error stream.
    QString example() const override { return QStringLiteral("show 11234.TST > 11234.json"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
