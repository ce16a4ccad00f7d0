#pragma once

#include "entry/ExemptionRules.h"

// Form-wide state that the computations read and write, shared by the table-3 chain and the
// amount edits of the declaration record while one declaration is open.
struct EntryComputationState {
    // An amount has been entered: set whenever an amount reader or the formatter of a bound
    // amount edit meets a non-empty text, cleared when that formatter meets an empty edit.
    // The write rules show "0" only while it is set.
    bool AmountTyped = false;
    // The national-heritage exemption of the shown row exceeds half its tax; blocks closing.
    bool RelicExemptionError = false;
    // Years for which table 1 row 3 and the totals of the exemption tables count.
    TaxYearRange taxYears;
};
