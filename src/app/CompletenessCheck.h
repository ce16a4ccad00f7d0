#pragma once

#include <QStringList>

class TClientDataSet;

// What the check found: the lines of the list as the main window shows them, numbered
// "n - text". One numbered line can be followed by an unnumbered advice line and an empty
// line, so lines.size() may exceed count.
struct CompletenessResult {
    QStringList lines;
    int count = 0; // the last number written; 0 when nothing is missing
    bool complete() const { return count == 0; }
};

// The tests a declaration must pass before it may be sent: mandatory items of the declaration
// record, every property row, consistency across the rows and the column totals.
class CompletenessCheck
{
public:
    // Reads the current record of qEstate and every row of qOwnerInfo, from the first to the
    // last (the rows' cursor is left at the end). Changes no data. An amount text that is no
    // number gives a line of its own naming the field; the tests that need it are skipped.
    static CompletenessResult procControl(const TClientDataSet &qEstate, TClientDataSet &qOwnerInfo);
};
