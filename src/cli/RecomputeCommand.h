#pragma once

#include "cli/CliCommand.h"

// kelvora-cli recompute FILE: recomputes a declaration headless, as showing each property row
// in table 3 and entering its amounts again would, refreshes every total and section B, saves
// the declaration's three files and prints the declaration totals as JSON.
class RecomputeCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("recompute"); }
    QString usage() const override { return QStringLiteral("recompute FILE"); }
    QString summary() const override
    {
        return QStringLiteral("Recompute a declaration, save it and print its totals.");
    }
    QString description() const override
    {
        return QStringLiteral("Recomputes a declaration as entering every property row again would, refreshes "
                              "every total, saves the declaration's three files under its lock and prints the "
                              "totals as JSON. A declaration that was already sent is refused.");
    }
    QString example() const override { return QStringLiteral("recompute 11234.TST"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;

    // The rows file and the working file of a declaration's main file, found beside it whatever
    // the letter case of an existing file; new names are written as "MK"/"TM" + name ("MKE"/
    // "TME" + the rest for a name beginning with "E").
    static QString rowsFileOf(const QString &mainFile);
    static QString workingFileOf(const QString &mainFile);
};
