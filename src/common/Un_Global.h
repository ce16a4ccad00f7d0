#pragma once

#include <QString>

// State shared by the windows for the run: the open declaration's files, the taxpayer's
// postal code being searched, the texts the entry form hands back to the list, and the
// permit holder's credentials (memory only, never written anywhere).
namespace Un_Global {

inline QString CurrentEstateFile;
inline QString CurrentOwnerFile;
inline QString CurrentTempFile;
inline QString SearchPostalCode;
inline QString EditedTaxPayerName;
inline QString EditedEdareKolName;
inline QString EditedDeclarationType;
inline QString AuthUserName;
inline QString AuthUserPassword;

// Clears the permit holder's credentials (leaving the start window, a new login).
void clearAuthUser();

} // namespace Un_Global
