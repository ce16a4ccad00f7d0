/*
 * Connects the in-memory working copy (qTempOwnerInfo) to its files. It reads the rows through
 * qRepairOwnerInfo, rebuilds or updates the copy with the WorkingCopy routines, then writes the
 * copy with save(). A Store supplies the reading and writing as two functions, and Store::files
 * builds one from two paths and an encrypt/decrypt client. Every routine ends with the copy back
 * in edit state.
 */
#include "entry/WorkingFile.h"

#include "data/TdmTaxreturn.h"
#include "entry/WorkingCopy.h"
#include "transfer/TClientEncryptDecrypt.h"

namespace WorkingFile {

Store Store::files(const TClientEncryptDecrypt &client, const QString &ownerFile, const QString &tempFile)
{
    // A false result becomes a Failure carrying the client's last error, taken right after the
    // failed call.
    const auto reasonOf = [&client](bool ok) -> Expected<> {
        if (ok)
            return {};
        return Failure {client.lastError()};
    };
    // The lambdas hold the client by reference, so it must outlive the returned Store.
    return {[reasonOf, &client, ownerFile](
                TClientDataSet &rows) { return reasonOf(client.LoadDataSetFromFile(ownerFile, rows)); },
        [reasonOf, &client, tempFile](
            const TClientDataSet &working) { return reasonOf(client.SaveDataSetToFile(working, tempFile)); }};
}

Expected<> save(TdmTaxreturn &dm, const Store &store)
{
    TClientDataSet &temp = dm.qTempOwnerInfo;
    // When the copy is not open, nothing is written and the result is success.
    if (!temp.active())
        return {};
    // A pending edit or insert is posted first so that the write includes it.
    if (temp.state() == TClientDataSet::State::Edit || temp.state() == TClientDataSet::State::Insert)
        temp.post();
    auto saved = store.saveWorking(temp);
    // The copy goes back to edit state whether or not the write succeeded.
    temp.edit();
    return saved;
}

Expected<> ProcLoadTemp(TdmTaxreturn &dm, const Store &store)
{
    // The rows as the rows file holds them, read through a second dataset.
    TClientDataSet &source = dm.qRepairOwnerInfo;
    source.close();
    // The rows dataset is closed before loading so that it holds only what the file yields.
    const auto read = store.loadRows(source);
    // When loading left the dataset closed, it is opened empty. That way the rebuild always sees
    // an open source.
    if (!source.active())
        source.open();
    ::ProcLoadTemp(source, dm.qTempOwnerInfo);
    source.close();
    // The copy is written even from rows that could not be read: it then holds one empty row.
    auto saved = save(dm, store);
    // A failed write is reported in preference to a failed read. When both succeed, the result is
    // the read's success.
    return saved ? read : saved;
}

Expected<> ProcLoadTemp(
    TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &ownerFile, const QString &tempFile)
{
    return ProcLoadTemp(dm, Store::files(client, ownerFile, tempFile));
}

Expected<> procSaveTempFile(TdmTaxreturn &dm, const Store &store)
{
    if (dm.qOwnerInfo.active() && dm.qTempOwnerInfo.active())
        ::procSaveTempFile(dm.qOwnerInfo, dm.qTempOwnerInfo);
    return save(dm, store);
}

Expected<> procSaveTempFile(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &tempFile)
{
    // The owner path is left empty; this path only writes and never calls loadRows.
    return procSaveTempFile(dm, Store::files(client, QString(), tempFile));
}

} // namespace WorkingFile
