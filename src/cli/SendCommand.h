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
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
