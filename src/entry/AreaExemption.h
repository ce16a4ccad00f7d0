#pragma once

#include "data/TClientDataSet.h"

#include <QList>

// The area exemption of residential first-hand rows: the rent of up to 150 m2 in Tehran and
// up to 200 m2 elsewhere is exempt, used up by the rows in the order of their priority.

inline constexpr qint64 TehranCityCode = 82;
inline constexpr long double TehranAreaCap = 150;
inline constexpr long double OtherAreaCap = 200;

struct AreaExemptionRow {
    long double area = 0; // m2, rounded to whole metres (ties to even) before use
    long double rent = 0; // the row's total rent received
};

// Exemption of each row, in the order given (priority order). The first row with a positive
// area takes its whole rent while its area fits the cap, else the share cap/area of it; later
// rows take their whole rent while the rest of the cap covers their area, else the share of
// the rest, after which nothing is left. A row without a positive area gets nothing and
// leaves the cap to the rows after it.
QList<long double> AllocateAreaExemption(const QList<AreaExemptionRow> &rows, long double cap);

// ProcqOwnerFilterdPostCode: allocates one group's cap (Tehran or the other cities) over its
// candidate rows of the working copy in priority order and writes each row's exemption,
// grouped with separators, into IRentExemption150m (Tehran) or IRentExemption300m (others),
// emptying the other one; no exemption is an empty text.
void ProcqOwnerFilterdPostCode(TClientDataSet &workingCopy, bool tehran);

// Empties the area and over-three-units exemptions of the rows that cannot have them (not
// residential by documents or in use, or not first-hand).
void ClearAreaExemptionsOfIneligibleRows(TClientDataSet &workingCopy);

// ProcSetAggregate_CityPostal: every primary row of the working copy gets the rent total and
// the number of rows of its city and postal code (SumIRentPriceSumTemp, PostCodeCount, at
// least 1); duplicate rows get 0 in both.
void ProcSetAggregate_CityPostal(TClientDataSet &workingCopy);
