#pragma once

#include "cli/CliCommand.h"

// kelvora-cli send FILE [--pfx FILE | --pkcs11 URI]: sends a declaration as the main window's
// send commands do, signed with the certificate of a PKCS #12 file or a token (its password or
// PIN is read from standard input) or unsigned. Prints the trace code (exit 0), or what stood
// in the way: the numbered error with its text, the missing items, an earlier trace code
// (exit 1).
class SendCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("send"); }
    QString usage() const override { return QStringLiteral("send FILE [--pfx FILE | --pkcs11 URI]"); }
    QString summary() const override { return QStringLiteral("Send a declaration to the service of the settings."); }
    QString description() const override
    {
        return QStringLiteral("Sends a declaration as the main window's send commands do, signed with the "
                              "certificate of a PKCS #12 file (--pfx) or a token (--pkcs11, a PKCS #11 URI), or "
                              "unsigned. The certificate's password or the token's PIN is read from the next "
                              "line of standard input, never from the command line. Prints the trace code on "
                              "acceptance; otherwise says what stood in the way.");
    }
    QString example() const override { return QStringLiteral("send 11234.TST --pfx my-certificate.pfx"); }
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
