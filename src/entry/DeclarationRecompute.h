#pragma once

class Table3Chain;
class TdmTaxreturn;
struct EntryComputationState;

// Every row shown and computed again, as entering it in the form would (the area exemptions
// over the working copy, which must be loaded). A row computed early may share the area
// exemption with rents a later row changes, so RecomputeDeclaration runs it again when needed.
void RecomputeRows(TdmTaxreturn &dm, Table3Chain &chain);

// Recomputes every property row of an open declaration as showing each row in table 3 and
// entering its amounts again would, then refreshes the totals and section B. The declaration
// (qEstate on its record, in edit state) and its rows (indexed by RowIdns) are open; the
// working copy is rebuilt from the rows here. Nothing is saved.
void RecomputeDeclaration(TdmTaxreturn &dm, EntryComputationState &state);
