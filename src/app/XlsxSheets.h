#pragma once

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

// The first sheet's cells; nullopt with a Persian *error when the file is no readable workbook.
std::optional<QList<QStringList>> readFirstSheet(const QString &path, QString *error);

// Writes the sheets into one workbook at path (replaced as a whole, private to its owner).
bool write(const QString &path, const QList<Sheet> &sheets, QString *error);

} // namespace XlsxSheets
