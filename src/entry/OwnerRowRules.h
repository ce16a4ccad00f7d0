#pragma once

#include "data/TClientDataSet.h"

#include <QString>

// The rules of the property rows that need no screen: how many rows a declaration may hold,
// which row may be deleted, and how a confirmed postal code turns a row into a duplicate of the
// row that first used the code.

// A declaration holds at most this many property rows.
inline constexpr int MaxOwnerRows = 402;

// "جديد" may start a row while the rows are fewer than the limit.
inline bool CanStartNewRow(int rowCount)
{
    return rowCount < MaxOwnerRows;
}

enum class RowDeletion {
    NoRows, // nothing to delete
    FirstRow, // the declaration's first row stays (silently)
    PrimaryWithDuplicates, // other rows still use its postal code: refused with a message
    Ask, // the user confirms
};

// What deleting the current row of `rows` leads to.
RowDeletion DecideRowDeletion(const TClientDataSet &rows);

// The refusal shown when a primary row still has rows with its postal code.
QString PrimaryRowDeletionMessage(const QString &postNumber);

// The row that first used a postal code: the primary row with the smallest RowIdns among the
// records of `dataSet` holding `postNumber`, leaving out the record `ownRowIdns` (a row is never
// its own primary). 0 when there is none.
qint64 FindPostalCodePrimary(const TClientDataSet &dataSet, const QString &postNumber, qint64 ownRowIdns);

struct PostalCodeResult {
    bool duplicate = false;
    qint64 primaryRowIdns = 0;
};

// Writes a confirmed postal code into the current row of `rows` (left in edit state, nothing
// saved). The row is a duplicate when another row of the working copy is the primary row of the
// code: it then takes the primary's address, plaques and share type, an area of 0 and the
// duplicate markers, and the primary (looked up in `rows`) is marked as having duplicates.
// Otherwise the row is (again) a primary row. The row itself never counts, so confirming the
// code a row already has changes nothing about it.
PostalCodeResult ApplyConfirmedPostalCode(
    TClientDataSet &rows, const TClientDataSet &workingCopy, const QString &postNumber);
