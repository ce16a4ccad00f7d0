#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TClientDataSet;
class TdmTaxreturn;
struct EntryComputationState;

// Property rows as a spreadsheet holds them: the headings and, per row, the cells as text.
struct RowSheet {
    QStringList headings;
    QList<QStringList> rows;
};

// One refused cell (or row, or heading) of an import.
struct RowProblem {
    int row = 0; // the property row (1 = the first row under the headings); 0 for the headings
    QString column; // the column's heading; empty for the whole row
    QString message;
    // "رديف N، ستون "…": message", as the user sees it.
    QString text() const;
};

namespace RowImport {

// Replaces the rows of the open declaration with the sheet's rows, each one going through the
// rules of typing it into the form: the key rules and exit checks of every field, the postal
// code's checks and duplicates, province, city and county, the row limit, the control state
// of the amounts, then the computation chain and the area exemption over all rows. Returns
// every problem found; when there is any, the datasets are to be thrown away (nothing of
// them may be saved). qEstate is on its record in edit state.
QList<RowProblem> apply(TdmTaxreturn &dm, const RowSheet &sheet, EntryComputationState &state);

// The declaration's rows as a sheet of the same columns, which apply() takes back.
RowSheet exportRows(const TClientDataSet &rows);

// An empty sheet of every column, and the explanation of each (heading, field, what it takes).
RowSheet templateSheet();
QList<QStringList> explanation();

} // namespace RowImport
