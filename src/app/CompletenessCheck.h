#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class TClientDataSet;

// Where a line of the check sends the user: a page of the entry form, perhaps a property row,
// and the field to correct. Empty page and field when the line names no place.
struct CheckLocation {
    QString page; // the number on the form's tab, "1" .. "7"
    QString field; // in the declaration record, or in the row when rowNumber > 0
    int rowNumber = 0; // 1-based position of the property row; 0: the declaration record
    QVariant rowId; // the row's RowIdns
    QString postalCode; // the row's postal code
    bool inRow() const { return rowNumber > 0; }
};

// One line as the user reads it, with its number (an advice line repeats the number of the
// line it belongs to) and its place.
struct CheckLine {
    int number = 0;
    QString text;
    CheckLocation where;
};

// What the check found: the lines of the list as the main window shows them, numbered
// "n - text". One numbered line can be followed by an unnumbered advice line and an empty
// line, so lines.size() may exceed count. items holds the same lines without the empty one.
struct CompletenessResult {
    QStringList lines;
    QList<CheckLine> items;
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
    // The same on a copy of the rows, in their order: a window that shows one of the rows
    // keeps it where it is.
    static CompletenessResult checkLeavingRows(const TClientDataSet &qEstate, const TClientDataSet &qOwnerInfo);
};
