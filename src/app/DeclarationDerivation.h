#pragma once

#include "app/DeclarationFiles.h"
#include "app/FlowMessage.h"

#include <QString>

#include <optional>

class TdmTaxreturn;
class TClientEncryptDecrypt;

// Derives a replacement or corrective declaration from a sent one: all of its data and all of
// its property rows are copied into a new set of files ("E" names) in the taxpayer folder, the
// copy is marked with its type and with the trace code of the declaration it follows, and it
// is left unsent. The source is not changed.
class DeclarationDerivation
{
public:
    enum Kind { Replacement = 2, Corrective = 3 }; // the PrintType the copy gets

    struct Result {
        enum Status {
            Created,
            NotDerivable, // the source names no taxpayer (nationality neither 0 nor 1, or no code)
            TargetExists, // the drawn name is already in use: nothing written
            Failed, // a file could not be read or written (see message)
        };
        Status status = NotDerivable;
        std::optional<FlowMessage> message;
        QString folder; // the taxpayer folder of the copy
        DeclarationPaths paths; // the copy's files, once its name is free
    };

    DeclarationDerivation(TdmTaxreturn &dm, const TClientEncryptDecrypt &client);

    // sourceFile: the selected declaration's main file; its property rows are the "MK" file
    // beside it. The source is read into qRepair and qRepairOwnerInfo and the copy built in
    // qEstate and qOwnerInfo; on success the result names the copy's files.
    Result Derive(const QString &sourceFile, Kind kind);

private:
    void copyRows(bool anyFirstRow);

    TdmTaxreturn &m_dm;
    const TClientEncryptDecrypt &m_client;
};
