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
// `metres`, when given, receives the metres of the cap each row used (its whole area, the rest
// of the cap, or nothing).
QList<long double> AllocateAreaExemption(
    const QList<AreaExemptionRow> &rows, long double cap, QList<long double> *metres = nullptr);

// One candidate row's part of its group's cap.
struct AreaShare {
    qint64 rowIdns = 0;
    QVariant priority;
    long double area = 0; // whole metres, as measured against the cap
    long double metres = 0; // metres of the cap the row used
    long double rent = 0;
    long double exemption = 0;
    size_t record = 0; // storage position in the working copy
};
// The allocation of one group (Tehran or the other cities) in priority order.
struct AreaAllocation {
    bool tehran = false;
    long double cap = 0;
    QList<AreaShare> rows;
    const AreaShare *find(qint64 rowIdns) const;
};

// The allocation of one group over the working copy as it is, written nowhere.
AreaAllocation AllocateAreaGroup(TClientDataSet &workingCopy, bool tehran);
// Why a row of the working copy takes no area exemption (not residential, second-hand, a
// duplicate postal code, over-three-units exemption taken); empty when it takes part. Its
// group is known from its city alone.
QString AreaExemptionExclusion(const TClientDataSet &workingCopy, const RecordValues &row);
// The text a row's exemption is stored and shown with: grouped, empty for none.
QString AreaExemptionText(long double exemption);

// ProcqOwnerFilterdPostCode: allocates one group's cap (Tehran or the other cities) over its
// candidate rows of the working copy in priority order and writes each row's exemption
// (AreaExemptionText) into IRentExemption150m (Tehran) or IRentExemption300m (others),
// emptying the other one. Returns the allocation written.
AreaAllocation ProcqOwnerFilterdPostCode(TClientDataSet &workingCopy, bool tehran);

// Empties the area and over-three-units exemptions of the rows that cannot have them (not
// residential by documents or in use, or not first-hand).
void ClearAreaExemptionsOfIneligibleRows(TClientDataSet &workingCopy);

// ProcSetAggregate_CityPostal: every primary row of the working copy gets the rent total and
// the number of rows of its city and postal code (SumIRentPriceSumTemp, PostCodeCount, at
// least 1); duplicate rows get 0 in both.
void ProcSetAggregate_CityPostal(TClientDataSet &workingCopy);
