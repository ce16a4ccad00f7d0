#pragma once

#include <QString>

// Names of a declaration's three files in a taxpayer folder: the declaration N, its property
// rows "MK"+N and the entry form's working rows "TM"+N. The program creates them in upper case;
// existing files are found without regard to letter case, as folders copied from other systems
// may carry any case.
namespace DeclarationFiles {

inline constexpr char16_t kOwnerPrefix[] = u"MK";
inline constexpr char16_t kTempPrefix[] = u"TM";

// A file of a taxpayer folder is a declaration when it ends in ".tst" and does not begin with
// "MK" or "TM" (both in any case).
bool isDeclarationFileName(const QString &fileName);

// The path of an existing file named prefix + declarationName in folder (any case), or the
// path in the program's own case when none exists yet.
QString companionPath(const QString &folder, const QString &prefix, const QString &declarationName);
QString ownerFilePath(const QString &folder, const QString &declarationName);
QString tempFilePath(const QString &folder, const QString &declarationName);

} // namespace DeclarationFiles

// The three files of one declaration, passed to whatever works on it (the entry form, the
// flows of the main window, the command line) instead of being kept anywhere for the run.
struct DeclarationPaths {
    QString estateFile;
    QString ownerFile;
    QString tempFile;

    // The companions of an existing declaration file, found in its folder in any letter case.
    static DeclarationPaths of(const QString &estateFile);
    // A declaration about to be written: its companions in the program's own case.
    static DeclarationPaths created(const QString &folder, const QString &declarationName);

    bool isEmpty() const { return estateFile.isEmpty(); }
    bool operator==(const DeclarationPaths &) const = default;
};
