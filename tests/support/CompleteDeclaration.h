#pragma once

#include <QString>

class TdmTaxreturn;
class TClientDataSet;
class TestEnvironment;

// A declaration that passes every completeness test: one complete record and first-hand
// property rows whose totals agree. Tests spoil one item at a time.
namespace CompleteDeclaration {

// The taxpayer's national code (valid check digit).
QString nationalCode();
// The postal code of the taxpayer's residence (a valid one: the search finds the declaration
// by it).
QString residencePostalCode();

// Replaces the contents of dm.qEstate and dm.qOwnerInfo. Row i (0-based) gets the postal code
// postalCode(i); every row is first-hand with the same amounts. Both datasets stay in edit mode.
void fill(TdmTaxreturn &dm, int rows = 1);
QString postalCode(int row);
// The row's national code as the rows carry it.
QString tenantCode(int row);

// Makes the current row a consistent sublease row (rent 120,000,000, paid 20,000,000).
void makeSublease(TClientDataSet &rows);

// Writes every total of the declaration record from the rows, as the entry form would.
void syncTotals(TdmTaxreturn &dm);

// Writes the declaration's three files into the taxpayer folder below env's data folder and
// returns the path of the main file (name, or "1<first four of the code>.TST" when empty).
QString writeFiles(TdmTaxreturn &dm, const TestEnvironment &env, const QString &name = QString());
// The taxpayer folder of the declaration in dm.
QString taxpayerFolder(const TdmTaxreturn &dm, const TestEnvironment &env);

} // namespace CompleteDeclaration
