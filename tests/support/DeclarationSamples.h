#pragma once

#include <QString>

class TdmTaxreturn;

// A small declaration in a data module, as the transfer would load it: one declaration record
// for the taxpayer and rowCount property rows, with amounts, dates and texts that exercise the
// payload rules.
namespace DeclarationSamples {

inline const QString kNationalCode = QStringLiteral("0012345679");

void fill(TdmTaxreturn &dm, int rowCount = 3, const QString &nationalCode = kNationalCode);

// Saves the declaration at header again as a set with another first name, so that its history
// keeps the set it had. False when it cannot be opened or saved.
bool saveWithFirstName(const QString &header, const QString &firstName);

} // namespace DeclarationSamples
