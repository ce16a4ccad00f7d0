#pragma once

#include "app/TransferFlow.h"
#include "cli/CliCommand.h"

// kelvora-cli send FILE [--pfx FILE | --pkcs11 URI] [--resend-unknown]: sends a declaration as
// the main window's send commands do, signed with the certificate of a PKCS #12 file or a
// token (its password or PIN is read from standard input) or unsigned. Exit codes
// (cli/ExitCode.h): 0 accepted, the trace code printed; 1 refused by the service or not
// sendable (missing items, an earlier trace code, a certificate of another person, no
// connection: nothing was sent); 2 wrong use; 3 the service asked for a pause, and every send
// of the declaration until it ends is refused here, with the time to wait; 4 the outcome is
// unknown (the request left without an answer), and the next send is refused with 4 until
// --resend-unknown confirms that filing twice is accepted.
class SendCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("send"); }
    QString usage() const override
    {
        return QStringLiteral("send FILE... | --all FOLDER [--pfx FILE | --pkcs11 URI] [--resend-unknown] [--json]");
    }
    QString summary() const override { return QStringLiteral("Send a declaration to the service of the settings."); }
    QString description() const override
    {
        return QStringLiteral("Sends a declaration as the main window's send commands do, signed with the "
                              "certificate of a PKCS #12 file (--pfx) or a token (--pkcs11, a PKCS #11 URI), or "
                              "unsigned. The certificate's password or the token's PIN is read from the next "
                              "line of standard input, never from the command line. Prints the trace code on "
                              "acceptance; otherwise says what stood in the way. A declaration whose last send has an "
                              "unknown outcome is refused (exit 4) unless --resend-unknown is given. With several "
                              "files, or --all FOLDER (every unsent declaration under it), they are sent one after "
                              "the other until one is answered with try later or an unknown outcome, each one's "
                              "messages go to the error stream and a summary table (declaration, taxpayer, "
                              "outcome, trace code) to the output, as JSON with --json; the exit code is the worst "
                              "one. A certificate's password or PIN is then read once for each declaration.");
    }
    QString example() const override { return QStringLiteral("send 11234.TST --pfx my-certificate.pfx"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;

private:
    int runOne(const QString &file, const CommandArguments &arguments, QTextStream &out, QTextStream &err);
    static int report(const TransferFlow::Result &result, QTextStream &out, QTextStream &err);
};
