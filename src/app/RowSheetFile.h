#pragma once

#include "common/Expected.h"
#include "entry/RowImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Property rows in a spreadsheet file: CSV (UTF-8 with or without a byte-order mark, or
// Windows-1256, told apart by the bytes) or XLSX (its first sheet). Lines of a CSV file that
// begin with "#" before the headings are comments.
namespace RowSheetFile {

enum class Format { Csv, Xlsx };
// By the file name's ending; nullopt for any other.
std::optional<Format> formatOf(const QString &path);

// The headings (the first line that is not empty) and the rows under them; fails when the
// file cannot be read as a sheet.
Expected<RowSheet> read(const QString &path);

// Writes the sheet, readable by its owner only. The explanation, when given, goes to a second
// sheet (XLSX) or a comment block before the headings (CSV).
Expected<> write(const QString &path, const RowSheet &sheet, const QList<QStringList> &explanation);

} // namespace RowSheetFile
