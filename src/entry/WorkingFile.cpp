#include "entry/WorkingFile.h"

#include "data/TdmTaxreturn.h"
#include "entry/WorkingCopy.h"
#include "transfer/TClientEncryptDecrypt.h"

namespace WorkingFile {

bool save(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &tempFile)
{
    TClientDataSet &temp = dm.qTempOwnerInfo;
    if (!temp.active())
        return true;
    if (temp.state() == TClientDataSet::State::Edit || temp.state() == TClientDataSet::State::Insert)
        temp.post();
    const bool ok = client.SaveDataSetToFile(temp, tempFile);
    temp.edit();
    return ok;
}

bool ProcLoadTemp(
    TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &ownerFile, const QString &tempFile)
{
    // The rows as the rows file holds them, read through a second dataset.
    TClientDataSet &source = dm.qRepairOwnerInfo;
    source.close();
    bool ok = client.LoadDataSetFromFile(ownerFile, source);
    if (!source.active())
        source.open();
    ::ProcLoadTemp(source, dm.qTempOwnerInfo);
    source.close();
    return save(dm, client, tempFile) && ok;
}

bool procSaveTempFile(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &tempFile)
{
    if (dm.qOwnerInfo.active() && dm.qTempOwnerInfo.active())
        ::procSaveTempFile(dm.qOwnerInfo, dm.qTempOwnerInfo);
    return save(dm, client, tempFile);
}

} // namespace WorkingFile
