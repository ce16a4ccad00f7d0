/*
 * Declares the command-line "new" command: every help text is a fixed string returned by its
 * overrides, and the option syntax and the work itself come from the syntax() and run() overrides
 * of the CliCommand interface.
 */
#pragma once

#include "cli/CliCommand.h"

// kelvora-cli new: makes a new declaration as the main window's new-declaration panel does,
// authenticating an Iranian taxpayer (and a permit holder who files for others) against the
// service of the settings. Passwords come from standard input, one a line, never from the
// command line.
class NewCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("new"); }
    QString usage() const override
    {
        // The parentheses mark choices. Exactly one of --national-code and --foreign-code is
        // given, and at most one of --replaces, --corrects and --from-last-year.
        return QStringLiteral("new (--national-code CODE | --foreign-code CODE) [--username USER] "
                              "[--postal-code CODE] [--permit-holder LOGIN] [--replaces TRACE | --corrects TRACE | "
                              "--from-last-year]");
    }
    QString summary() const override { return QStringLiteral("Make a new declaration in the taxpayer's folder."); }
    QString description() const override
    {
        // This text is the whole help for the command: where each password line is read from, the
        // rule that --username must equal --national-code, and which exit codes mean nothing was
        // written.
        return QStringLiteral("Makes a new declaration as the main window's new-declaration panel does and prints "
                              "its main file as JSON. An Iranian taxpayer (--national-code, which is also the "
                              "user name the administration issued; --username, when given, must be the same) "
                              "is authenticated with the password on the first line of standard input, and the "
                              "registered identity fills the declaration. A foreign taxpayer (--foreign-code) "
                              "needs no password and gives the postal code of residence with --postal-code. "
                              "With --permit-holder the permit holder's password is read from the next line "
                              "and the login is checked first. --replaces and --corrects make a replacement or "
                              "corrective declaration of the sent one with that trace code. --from-last-year "
                              "starts an original declaration from the taxpayer's declaration of the previous "
                              "tax year in the data folder: its property rows' lasting facts are copied, "
                              "amounts, periods and answers left empty, and each row is marked until it is "
                              "confirmed in the entry form; without such a declaration nothing is written "
                              "(exit 1). A service that cannot be reached ends with exit 3, nothing written.");
    }
    QString example() const override
    {
        // The password reaches the command by redirecting standard input, and the user name
        // repeats the national code as the description requires.
        return QStringLiteral("new --national-code 0012345679 --username 0012345679 < password.txt");
    }
    // Lists the options and positional limits that are checked before run is called.
    CommandSyntax syntax() const override;
    // Returns the process exit code and writes the declaration JSON to out and every message to
    // err.
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
