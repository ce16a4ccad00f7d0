#include "entry/WorkingFile.h"

#include "data/TdmTaxreturn.h"
#include "entry/WorkingCopy.h"
#include "transfer/TClientEncryptDecrypt.h"

namespace WorkingFile {

Store Store::files(const TClientEncryptDecrypt &client, const QString &ownerFile, const QString &tempFile)
{
    return {[&client, ownerFile](TClientDataSet &rows) { return client.LoadDataSetFromFile(ownerFile, rows); },
        [&client, tempFile](const TClientDataSet &working) { return client.SaveDataSetToFile(working, tempFile); }};
}

bool save(TdmTaxreturn &dm, const Store &store)
{
    TClientDataSet &temp = dm.qTempOwnerInfo;
    if (!temp.active())
        return true;
    if (temp.state() == TClientDataSet::State::Edit || temp.state() == TClientDataSet::State::Insert)
        temp.post();
    const bool ok = store.saveWorking(temp);
    temp.edit();
    return ok;
}

bool ProcLoadTemp(TdmTaxreturn &dm, const Store &store)
{
    // The rows as the rows file holds them, read through a second dataset.
    TClientDataSet &source = dm.qRepairOwnerInfo;
    source.close();
    bool ok = store.loadRows(source);
    if (!source.active())
        source.open();
    ::ProcLoadTemp(source, dm.qTempOwnerInfo);
    source.close();
    return save(dm, store) && ok;
}

bool ProcLoadTemp(
    TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &ownerFile, const QString &tempFile)
{
    return ProcLoadTemp(dm, Store::files(client, ownerFile, tempFile));
}

bool procSaveTempFile(TdmTaxreturn &dm, const Store &store)
{
    if (dm.qOwnerInfo.active() && dm.qTempOwnerInfo.active())
        ::procSaveTempFile(dm.qOwnerInfo, dm.qTempOwnerInfo);
    return save(dm, store);
}

bool procSaveTempFile(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &tempFile)
{
    return procSaveTempFile(dm, Store::files(client, QString(), tempFile));
}

} // namespace WorkingFile
