#pragma once

#include "cli/CliCommand.h"

// kelvora-cli explain FILE [--row N] [--line L]: how each computed line of table 3 was
// reached, row by row, and each computed figure of the declaration (the column totals, tables
// 1 and 4, section B), with the declaration's own numbers, as the entry form shows it on a
// figure's help. The declaration is computed in memory only; nothing is written.
class ExplainCommand final : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("explain"); }
    QString usage() const override { return QStringLiteral("explain FILE [--row N] [--line L]"); }
    QString summary() const override { return QStringLiteral("Show how the computed amounts were reached."); }
    QString description() const override
    {
        return QStringLiteral("Computes the declaration again in memory, as entering every property row would, "
                              "and prints for each row how every computed line of table 3 (f, h, j, k, m, n, p, q, "
                              "t, u, v, w3, x, z1, z3) was reached with the declaration's own numbers, for example "
                              "\"n = f - m = 600,000,000 - 0 = 600,000,000\", then each computed figure of the "
                              "declaration as a whole: the column totals of table 3 (IRentPriceSumS, "
                              "ITaxS, ...), the total of table 1 (ExemptSum), the accepted amounts and totals of "
                              "table 4 (HelpAcceptable1, HelpAcceptableS, ...) and section B (CRemainingPayableTax, "
                              "...). An area exemption (j, k) shows how the cap was shared among the rows in their "
                              "priority, and a figure that a cap or a rule limited says by what. --row N shows row N "
                              "only (counted from 1); --line L the line L of the rows, or, given a field name such "
                              "as ExemptSum, that figure of the declaration only. Nothing is written.");
    }
    QString example() const override { return QStringLiteral("explain 11234.TST --row 1 --line q"); }
    CommandSyntax syntax() const override;
    int run(const CommandArguments &arguments, QTextStream &out, QTextStream &err) override;
};
