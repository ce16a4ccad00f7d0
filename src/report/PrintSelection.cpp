#include "report/PrintSelection.h"

#include "app/DataFolder.h"
#include "app/DeclarationFiles.h"
#include "common/Un_Global.h"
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
    return DeclarationFiles::ownerFilePath(fi.absolutePath(), fi.fileName());
}

QString missingRowsFile(const QString &ownerFile)
{
    return u"فايل املاک اظهارنامه (%1) يافت نشد؛ اظهارنامه چاپ نشد"_s.arg(QDir::toNativeSeparators(ownerFile));
}

QString rowsTraceCode(const DeclarationSnapshot &data)
{
    for (int r = 0; r < data.ownerCount(); ++r) {
        if (data.ownerCode(r, u"FId") == 1)
            return data.ownerText(r, u"TraceCode");
    }
    return data.ownerCount() > 0 ? data.ownerText(0, u"TraceCode") : QString();
}

bool traceCodesAgree(const DeclarationSnapshot &data)
{
    return data.text(u"TraceCode") == rowsTraceCode(data);
}

Result prepare(TdmTaxreturn &dm, const GridSelection &grid)
{
    // Only the title row, or the title row selected: there is no declaration to print.
    if (grid.rowCount <= 1 || grid.selectedRow <= 0)
        return {};
    const int i = grid.selectedRow - 1;
    if (i >= grid.listBoxOk.size() || i >= grid.listFileNameOk.size())
        return {};
    const auto &client = TClientEncryptDecrypt::instance();

    Un_Global::CurrentEstateFile = grid.listBoxOk[i];
    dm.qEstate.close();
    if (!client.LoadDataSetFromFile(Un_Global::CurrentEstateFile, dm.qEstate))
        return {Outcome::Failed, client.lastError()};
    dm.qEstate.open();
    dm.qEstate.first();

    QString code;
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
    Un_Global::CurrentOwnerFile = DeclarationFiles::ownerFilePath(folder, name);
    Un_Global::CurrentTempFile = DeclarationFiles::tempFilePath(folder, name);

    if (!QFileInfo(Un_Global::CurrentOwnerFile).isFile())
        return {Outcome::Failed, missingRowsFile(Un_Global::CurrentOwnerFile)};
    dm.qOwnerInfo.close();
    if (!client.LoadDataSetFromFile(Un_Global::CurrentOwnerFile, dm.qOwnerInfo))
        return {Outcome::Failed, client.lastError()};
    dm.qOwnerInfo.open();
    dm.qOwnerInfo.first();
    dm.qOwnerInfo.locate(u"FId", 1);

    const QString rowTrace = dm.qOwnerInfo.isEmpty() ? QString() : dm.qOwnerInfo.asString(u"TraceCode");
    if (dm.qEstate.asString(u"TraceCode") != rowTrace)
        return {};
    return {Outcome::Preview, {}};
}

} // namespace PrintSelection
