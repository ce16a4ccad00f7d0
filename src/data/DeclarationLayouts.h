#pragma once

#include "data/FieldDef.h"

// The record layouts of a declaration.
namespace DeclarationLayouts {

const FieldDefs &estateFields();           // declaration record, 186 fields
const FieldDefs &ownerFields();            // property row, 142 fields
const FieldDefs &exemptCalculateFields();  // exemption scratch rows, 17 fields
const FieldDefs &versionFields();          // version marker, 1 field

struct OwnerAggregate {
    QString name;
    QString field;  // summed field
};
// The 37 totals of the property rows, in the order in which they are read by position.
const QList<OwnerAggregate> &ownerInfoAggregates();

} // namespace DeclarationLayouts
