#pragma once

#include "data/TClientDataSet.h"

// The working copy of the property rows (qTempOwnerInfo): a mirror of the rows that the
// area exemptions and the per-city rent totals work on. The routines here change it in
// memory only; whoever owns the working file writes it (the form when an edit is left, the
// CLI at the end), as the file is rebuilt from the rows file whenever a declaration opens.

// Rebuilds the working copy from the rows: the first 140 fields of every row, by position
// (everything up to and including RowIdns). With no rows it holds one empty record.
void ProcLoadTemp(const TClientDataSet &rows, TClientDataSet &workingCopy);

// Mirrors the current row of `rows` into its copy (same RowIdns): the place, kind and area
// fields (an emptied area too), the over-three-units exemption (which clears the copy's area exemptions) and the
// remaining payable tax. False when the copy does not exist.
bool procSaveTempFile(const TClientDataSet &rows, TClientDataSet &workingCopy);

// Stores the current row's numeric rent total in its copy. False when the copy does not exist.
bool CopyRentToWorkingCopy(const TClientDataSet &rows, TClientDataSet &workingCopy);

// Edits the stored records of a dataset in place and reloads it afterwards (back in edit
// state), as writing the working file through a view and reading it back does. Only records
// whose values really change are copied.
class WorkingRecords
{
public:
    explicit WorkingRecords(TClientDataSet &dataSet);
    const std::vector<RecordValues> &records() const { return m_records; }
    const QVariant &value(size_t record, int field) const { return m_records[record][field]; }
    void setValue(size_t record, int field, const QVariant &value);
    // Storage position of the record with this RowIdns, or -1.
    int findRowIdns(qint64 rowIdns) const;
    bool changed() const { return m_changed; }
    // Reloads the dataset when anything changed; returns whether it did.
    bool commit();

private:
    TClientDataSet &m_ds;
    std::vector<RecordValues> m_records;
    int m_rowIdns = -1;
    bool m_changed = false;
};
