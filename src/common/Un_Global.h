#pragma once

#include <QString>

// Hand-over between the main window and the entry form while the form still reads its files
// from here; the launcher sets them right before the form opens and reads them back after.
namespace Un_Global {

inline QString CurrentEstateFile;
inline QString CurrentOwnerFile;
inline QString CurrentTempFile;
inline QString EditedTaxPayerName;
inline QString EditedEdareKolName;
inline QString EditedDeclarationType;

} // namespace Un_Global
