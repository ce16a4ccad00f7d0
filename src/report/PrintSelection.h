#pragma once

#include "app/DeclarationFiles.h"

#include <QString>
#include <QStringList>

class DeclarationSnapshot;
class TdmTaxreturn;

// The print command of the main window without the window: which declaration the selected
// grid row stands for, loading it and deciding whether its printed form is shown.
namespace PrintSelection {

// What the main window's grid holds when the command is given.
struct GridSelection {
    int rowCount = 0; // rows of the grid, the title row 0 included
    int selectedRow = 0; // 0 is the title row
    QStringList listBoxOk; // path of each listed declaration file, row 1 first
    QStringList listFileNameOk; // its file name, row 1 first
};

enum class Outcome {
    Nothing, // the command does nothing (no row, title row, other nationality, files differ)
    Preview, // the datasets hold the declaration: prepare the report and show the preview
    Failed, // a file could not be read; error says why
};

struct Result {
    Outcome outcome = Outcome::Nothing;
    QString error;
    DeclarationPaths paths; // the files the datasets were read from (as far as it got)
};

// Loads the selected declaration into qEstate and its property rows into qOwnerInfo, naming
// the files in the result as it goes, and answers Preview only
// when the declaration's trace code equals that of its first property row. A missing
// property-rows file fails: the declaration would print without its properties.
Result prepare(TdmTaxreturn &dm, const GridSelection &grid);

// The trace code that the property-rows file carries: that of the row with FId 1, else of the
// first row, else empty.
QString rowsTraceCode(const DeclarationSnapshot &data);
// A declaration and its property rows belong together when both carry the same trace code.
bool traceCodesAgree(const DeclarationSnapshot &data);

// The refusal to print a declaration whose property-rows file is not there, naming the file.
QString missingRowsFile(const QString &ownerFile);

// The property-rows file of a declaration file: "MK" + its name, beside it. An existing file
// is found whatever the case of its letters.
QString ownerFileFor(const QString &declarationFile);

} // namespace PrintSelection
