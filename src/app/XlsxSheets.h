#pragma once

#include "common/Expected.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The cells of an XLSX workbook as text: read from its first sheet, written as sheets of
// text cells (no formulas, no styles), right to left.
namespace XlsxSheets {

struct Sheet {
    QString name;
    QList<QStringList> rows; // rows as the sheet numbers them (an empty row stays empty)
};

// The first sheet's cells; fails when the file is no readable workbook.
Expected<QList<QStringList>> readFirstSheet(const QString &path);

// Writes the sheets into one workbook at path (replaced as a whole, private to its owner).
Expected<> write(const QString &path, const QList<Sheet> &sheets);

} // namespace XlsxSheets
