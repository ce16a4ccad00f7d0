#pragma once

#include <QList>
#include <QStringView>

// The lines of table 3 (declared income and tax), shared by the property sheet, which prints
// them for one property row, and the totals sheet, which prints their declaration totals.
struct PrintedLine {
    int number; // the line's number on both sheets; 0 for a caption line
    QStringView prefix; // "add" or "deduct", or empty
    QStringView label;
    QStringView rowField; // field of the property row (empty for a caption line)
    QStringView totalField; // field of the declaration total; empty when the totals sheet omits it
    bool amount = true; // printed grouped; false for the answers and the percent
};

namespace PrintedTable3 {
const QList<PrintedLine> &lines();
} // namespace PrintedTable3
