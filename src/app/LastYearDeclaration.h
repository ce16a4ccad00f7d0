#pragma once

#include "common/Expected.h"

#include <QString>

#include <optional>

class TClientDataSet;
class TdmTaxreturn;
struct NewDeclarationRequest;

// The previous tax year's declaration of a taxpayer, from which a new declaration may start:
// its property rows' lasting facts are carried over, marked until the user confirms them.
namespace LastYearDeclaration {

// The tax year of new declarations (their period) and so the year before it.
inline constexpr int kNewDeclarationYear = 1397;

struct Found {
    QString path; // the declaration file
    int year = 0; // the year of its period's end
    QString traceCode; // empty when it was never sent
    int rows = 0; // property rows with a postal code
};

// The previous year's declaration in a taxpayer folder: of the declarations whose period ends
// in the year before the new declarations' year and that hold a property row, the sent one
// before an unsent one, then the last sent, then the last saved. nullopt when there is none
// or the folder cannot be read; files that cannot be read are passed over.
std::optional<Found> find(const QString &taxpayerFolder);

// An original declaration of a taxpayer with such a declaration asks, through the prompter,
// whether to start from it, and on yes names it in the request. Replacement and corrective
// declarations derive from the declaration they follow and are never asked.
void offer(NewDeclarationRequest &request);

// Reads the rows of the declaration file path into rows (the property-row layout), ordered as
// they were entered. Fails when they cannot be read.
Expected<> readRows(const QString &path, TClientDataSet &rows);

// Replaces the rows of the new declaration open in dm (qEstate on its record, qOwnerInfo with
// its one blank first row) by the carried-over rows of source and computes the declaration
// again, so its computed lines and totals agree with the empty amounts. A source without a
// row that has a postal code leaves the blank first row. Returns the rows carried over.
int carryOver(TdmTaxreturn &dm, const TClientDataSet &source);

} // namespace LastYearDeclaration
