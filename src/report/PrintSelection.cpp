/*
 * Works out what the print command does for the selected grid row. prepare loads the declaration
 * into qEstate and its property rows into qOwnerInfo through the client's decryptor, then compares
 * their trace codes. The result names each file as it is reached, so a failure still says which
 * files were read. The remaining functions apply the same file naming and trace-code rule to a
 * snapshot that is already loaded.
 */
#include "report/PrintSelection.h"

#include "app/DataFolder.h"
#include "app/DeclarationFiles.h"
#include "data/TdmTaxreturn.h"
#include "report/DeclarationSnapshot.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace PrintSelection {

QString ownerFileFor(const QString &declarationFile)
{
    const QFileInfo fi(declarationFile);
    // The property-rows file is looked up in the declaration's own folder, under a name taken from
    // the declaration's file name.
    return DeclarationFiles::ownerFilePath(fi.absolutePath(), fi.fileName());
}

QString missingRowsFile(const QString &ownerFile)
{
    return u"فايل املاک اظهارنامه (%1) يافت نشد؛ اظهارنامه چاپ نشد"_s.arg(QDir::toNativeSeparators(ownerFile));
}

QString rowsTraceCode(const DeclarationSnapshot &data)
{
    // The first row with FId 1 wins; any later row with FId 1 is ignored.
    for (int r = 0; r < data.ownerCount(); ++r) {
        if (data.ownerCode(r, u"FId") == 1)
            return data.ownerText(r, u"TraceCode");
    }
    return data.ownerCount() > 0 ? data.ownerText(0, u"TraceCode") : QString();
}

bool traceCodesAgree(const DeclarationSnapshot &data)
{
    // With no property rows and an empty declaration trace code, both sides are empty and count as
    // agreeing.
    return data.text(u"TraceCode") == rowsTraceCode(data);
}

Result prepare(TdmTaxreturn &dm, const GridSelection &grid)
{
    // Only the title row, or the title row selected: there is no declaration to print.
    if (grid.rowCount <= 1 || grid.selectedRow <= 0)
        return {};
    // Grid row 1 is the first entry of the lists, so row 1 maps to index 0.
    const int i = grid.selectedRow - 1;
    // Lists shorter than the grid give Nothing, with no path named.
    if (i >= grid.listBoxOk.size() || i >= grid.listFileNameOk.size())
        return {};
    const auto &client = TClientEncryptDecrypt::instance();

    Result r;
    r.paths.estateFile = grid.listBoxOk[i];
    // Returns a copy of r marked Failed, keeping the paths filled in so far.
    const auto failed = [&r](const QString &error) {
        r.outcome = Outcome::Failed;
        r.error = error;
        return r;
    };
    // Closed before the load and opened and moved to the first record after it, so the fields
    // below are read from the first record.
    dm.qEstate.close();
    if (!client.LoadDataSetFromFile(r.paths.estateFile, dm.qEstate))
        return failed(client.lastError());
    dm.qEstate.open();
    dm.qEstate.first();

    QString code;
    // A null nationality becomes -1. Any value other than 0 or 1 returns an empty result, so the
    // estate path already loaded is not reported.
    const auto nationality
        = dm.qEstate.isNull(u"TaxPayerNationality") ? -1 : dm.qEstate.asInteger(u"TaxPayerNationality");
    if (nationality == 0)
        code = dm.qEstate.asString(u"NationalCode");
    else if (nationality == 1)
        code = dm.qEstate.asString(u"OtherNationalityCode");
    else
        return {};
    const QString folder = DataFolder::taxpayerDir(code.trimmed());
    if (folder.isEmpty())
        return {};
    const QString name = grid.listFileNameOk[i];
    r.paths.ownerFile = DeclarationFiles::ownerFilePath(folder, name);
    r.paths.tempFile = DeclarationFiles::tempFilePath(folder, name);
    // The file's existence is checked before any load is tried, so a missing file gets its own
    // message naming it.
    if (!QFileInfo(r.paths.ownerFile).isFile())
        return failed(missingRowsFile(r.paths.ownerFile));
    dm.qOwnerInfo.close();
    if (!client.LoadDataSetFromFile(r.paths.ownerFile, dm.qOwnerInfo))
        return failed(client.lastError());
    dm.qOwnerInfo.open();
    dm.qOwnerInfo.first();
    dm.qOwnerInfo.locate(u"FId", 1);

    // An empty rows dataset gives an empty trace code, so Preview then needs the declaration's
    // trace code to be empty as well.
    const QString rowTrace = dm.qOwnerInfo.isEmpty() ? QString() : dm.qOwnerInfo.asString(u"TraceCode");
    // Rows of another send: nothing is printed, the files read are still named.
    r.outcome = dm.qEstate.asString(u"TraceCode") == rowTrace ? Outcome::Preview : Outcome::Nothing;
    return r;
}

} // namespace PrintSelection
