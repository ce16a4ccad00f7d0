/*
 * Declares the "print" command. run decides between one file and a batch, and the static runOne
 * prints a single declaration to a given PDF path. Being static, runOne can be called from the
 * batch lambda, which captures only the folder. Its return value is the file's exit code, and
 * BatchRun combines these into the worst one.
 */
#pragma once

#include "cli/CliCommand.h"

// kelvora-cli print FILE -o OUT.pdf: the printed declaration of a declaration file and the
// property-rows file beside it, as PDF, without a screen.
class PrintCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("print"); }
    QString usage() const override
    {
        // Three forms: one file to one PDF, listed files to a folder, or every unsent declaration
        // under a folder to a folder.
        return QStringLiteral("print FILE -o OUT.pdf | FILE... -o FOLDER | --all FOLDER -o FOLDER [--json]");
    }
    QString summary() const override { return QStringLiteral("Print a declaration to a PDF file."); }
    QString description() const override
    {
        return QStringLiteral("Writes the printed declaration of a declaration file, with the property-rows "
                              "file beside it, as a PDF file, without a screen. With several files, or --all FOLDER "
                              "(every unsent declaration under it), -o names a folder that gets one PDF per "
                              "declaration, and a summary table (declaration, taxpayer, outcome, trace code) is "
                              "printed, as JSON with --json; the exit code is the worst one.");
    }
    QString example() const override { return QStringLiteral("print 11234.TST -o declaration.pdf"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;

private:
    // Prints input to output and returns ExitCode::Done or ExitCode::Refused, with the reason on
    // err.
    static int runOne(const QString &input, const QString &output, QTextStream &err);
};
