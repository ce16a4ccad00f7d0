/*
 * Loads the version dataset from the data folder's version file through the client, sets VersionNo
 * to kCurrentVersion, saves it to the same file, then reloads it so qVersion holds what was
 * written.
 */
#include "app/VersionMarker.h"

#include "app/DataFolder.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

void VersionMarker::refresh(TdmTaxreturn &dm, const TClientEncryptDecrypt &client)
{
    const QString file = DataFolder::versionFile();
    TClientDataSet &q = dm.qVersion;
    q.close();
    client.LoadDataSetFromFile(file, q);
    q.open();
    q.edit();
    q.setValue(u"VersionNo", QString::fromUtf16(kCurrentVersion));
    q.post();
    q.edit();
    client.SaveDataSetToFile(q, file);
    q.close();
    client.LoadDataSetFromFile(file, q);
    q.open();
}
