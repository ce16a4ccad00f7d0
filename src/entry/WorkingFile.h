#pragma once

#include <QString>

class TdmTaxreturn;
class TClientEncryptDecrypt;

// The working copy of the property rows (qTempOwnerInfo and its file): the look-ups, totals
// and exemption allocation of the entry form read it instead of the rows themselves.
// Every routine reports a failed file operation by its result; the reason is the client's
// lastError().
namespace WorkingFile {

// Number of leading row fields the working copy takes over (every field up to RowIdns).
inline constexpr int MirroredFieldCount = 140;

// ProcLoadTemp: rebuilds the working copy and its file from the rows file. With no rows the
// copy holds one empty record.
bool ProcLoadTemp(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &ownerFile,
                  const QString &tempFile);

// procSaveTempFile: mirrors the current row of qOwnerInfo into its copy in the working file,
// then reloads qTempOwnerInfo from that file.
bool procSaveTempFile(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &tempFile);

} // namespace WorkingFile
