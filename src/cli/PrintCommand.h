#pragma once

#include "cli/CliCommand.h"

// kelvora-cli print FILE -o OUT.pdf: the printed declaration of a declaration file and the
// property-rows file beside it, as PDF, without a screen.
class PrintCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("print"); }
    QString usage() const override { return QStringLiteral("print FILE -o OUT.pdf"); }
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) override;
};
