#pragma once

#include "common/Expected.h"

#include <QString>

#include <functional>

class TClientDataSet;
class TdmTaxreturn;
class TClientEncryptDecrypt;

// The working copy of the property rows and its file: the copy (qTempOwnerInfo) is changed in
// memory (WorkingCopy.h, the table-3 chain) and written to the working file after each change,
// so the file always holds what the copy holds. Every routine fails with the reason a file
// could not be read or written.
namespace WorkingFile {

// Where the rows come from and the working copy goes: the entry form reads and writes them
// as parts of the declaration's set.
struct Store {
    std::function<Expected<>(TClientDataSet &rows)> loadRows; // the rows as saved
    std::function<Expected<>(const TClientDataSet &working)> saveWorking;
    // The two single files (tests of the copy's rules).
    static Store files(const TClientEncryptDecrypt &client, const QString &ownerFile, const QString &tempFile);
};

// ProcLoadTemp: rebuilds the working copy and its file from the rows file. With no rows the
// copy holds one empty record.
Expected<> ProcLoadTemp(TdmTaxreturn &dm, const Store &store);
Expected<> ProcLoadTemp(
    TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &ownerFile, const QString &tempFile);

// procSaveTempFile: mirrors the current row of qOwnerInfo into its copy and writes the file.
Expected<> procSaveTempFile(TdmTaxreturn &dm, const Store &store);
Expected<> procSaveTempFile(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &tempFile);

// Writes the working copy to its file (after the chain changed it).
Expected<> save(TdmTaxreturn &dm, const Store &store);

} // namespace WorkingFile
