/*
 * Declares the "rows" command with its three actions, import, export and template. Its syntax
 * accepts -o/--output with one to three positional arguments, and run checks the exact shape each
 * action needs. The description promises that a refused row leaves the declaration unwritten, and
 * that an import is a single save that restore can undo.
 */
#pragma once

#include "cli/CliCommand.h"

// kelvora-cli rows: the property rows of a declaration from and to a spreadsheet (CSV or XLSX).
class RowsCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("rows"); }
    QString usage() const override
    {
        // The action word is the first positional argument. The declaration and the sheet follow
        // it, and for export and template the file to write is given with -o.
        return QStringLiteral("rows (import DECLARATION FILE | export DECLARATION -o FILE | template -o FILE)");
    }
    QString summary() const override
    {
        return QStringLiteral("Fill a declaration's property rows from a spreadsheet, or write them to one.");
    }
    QString description() const override
    {
        return QStringLiteral(
            "import replaces the property rows of a declaration with the rows of a CSV (UTF-8 or Windows-1256) "
            "or XLSX file (its first sheet), one column per field headed by its Persian label or field name. "
            "Every row goes through the rules of the entry form and the declaration is recomputed; when any "
            "row is refused, every problem is listed as row, column and message and nothing is written. The "
            "import is one save that history and restore can undo. export writes the rows in the same "
            "columns; template writes the empty columns with an explanation of each (a second sheet, or "
            "comment lines in a CSV file).");
    }
    QString example() const override { return QStringLiteral("rows import 11234.TST properties.xlsx"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
