#pragma once

class TdmTaxreturn;
struct EntryComputationState;

// Recomputes every property row of an open declaration as showing each row in table 3 and
// entering its amounts again would, then refreshes the totals and section B. The declaration
// (qEstate on its record, in edit state) and its rows (indexed by RowIdns) are open; the
// working copy is rebuilt from the rows here. Nothing is saved.
void RecomputeDeclaration(TdmTaxreturn &dm, EntryComputationState &state);
