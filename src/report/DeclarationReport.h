#pragma once

#include <QString>

class TdmTaxreturn;

// The printed declaration drawn on a page device (built out with the printing work).
namespace DeclarationReport {

// Writes the declaration held by dm to a PDF file; false with a Persian error otherwise.
bool printToPdf(TdmTaxreturn &dm, const QString &pdfPath, QString *error);

} // namespace DeclarationReport
