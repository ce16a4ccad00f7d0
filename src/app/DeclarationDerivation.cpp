/*
 * Builds a new declaration from a sent one. The source header and its property rows are read into
 * qRepair and qRepairOwnerInfo, copied field by field into qEstate and qOwnerInfo loaded from the
 * new file paths, and saved as one set under the declaration's lock. Derive drives the whole path.
 * copyRows fills the property rows and relies on Derive having loaded both sources and left
 * qOwnerInfo in edit on its first row. The taxpayer code read from the source picks both the
 * target folder and the drawn name. An early return keeps the status NotDerivable unless failed()
 * or a later branch sets it.
 */
#include "app/DeclarationDerivation.h"

#include "app/DataFolder.h"
#include "app/DeclarationFiles.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationNaming.h"
#include "app/DeclarationSet.h"
#include "common/PrivateFiles.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

DeclarationDerivation::DeclarationDerivation(TdmTaxreturn &dm, const TClientEncryptDecrypt &client)
    : m_dm(dm)
    , m_client(client)
{
}

DeclarationDerivation::Result DeclarationDerivation::Derive(const QString &sourceFile, Kind kind)
{
    Result result;
    // Reports the client's last error, so it is only meaningful right after a LoadDataSetFromFile
    // call has returned false.
    const auto failed = [&] {
        result.status = Result::Failed;
        result.message = FlowMessage::error(m_client.lastError());
        return result;
    };

    TClientDataSet &source = m_dm.qRepair;
    source.close();
    if (!m_client.LoadDataSetFromFile(sourceFile, source))
        return failed();
    source.open();
    source.first();

    QString code;
    // Nationality 0 takes NationalCode and 1 takes OtherNationalityCode. A missing value maps to
    // -1 and, like any other value, returns NotDerivable with no folder and nothing written.
    switch (source.value(u"TaxPayerNationality").isValid() ? source.asInteger(u"TaxPayerNationality") : -1) {
    case 0: code = source.asString(u"NationalCode"); break;
    case 1: code = source.asString(u"OtherNationalityCode"); break;
    default: return result; // NotDerivable
    }
    code = code.trimmed();
    // The code names the folder of the copy, so only a code of digits may form it.
    result.folder = DataFolder::taxpayerDir(code);
    // An empty code, or one with any non-digit after trimming, gives an empty folder and also ends
    // as NotDerivable.
    if (result.folder.isEmpty())
        return result;
    // The folder is made before the name is drawn, so it exists even when the steps below return
    // early.
    PrivateFiles::makeFolder(result.folder);

    const QString name = DeclarationNaming::DeclarationName(DeclarationNaming::NextDigitRun(), code, true);
    if (name.isEmpty())
        return result;

    TClientDataSet &sourceRows = m_dm.qRepairOwnerInfo;
    sourceRows.close();
    // The property rows come from the "MK" companion of the source's own file name in its own
    // folder, found in any letter case.
    if (!m_client.LoadDataSetFromFile(
            DeclarationFiles::ownerFilePath(QFileInfo(sourceFile).absolutePath(), QFileInfo(sourceFile).fileName()),
            sourceRows))
        return failed();
    sourceRows.open();
    sourceRows.first();

    // Checked after both sources are read but before any target file is loaded, so TargetExists
    // leaves result.paths empty and writes nothing.
    if (DeclarationNaming::InUse(result.folder, name)) {
        result.status = Result::TargetExists;
        return result;
    }
    result.paths = DeclarationPaths::created(result.folder, name);
    const DeclarationPaths &paths = result.paths;

    TClientDataSet &estate = m_dm.qEstate;
    estate.close();
    if (!m_client.LoadDataSetFromFile(paths.estateFile, estate))
        return failed();
    estate.open();
    estate.edit(); // appends the record with its defaults
    TClientDataSet &owner = m_dm.qOwnerInfo;
    owner.close();
    if (!m_client.LoadDataSetFromFile(paths.ownerFile, owner))
        return failed();
    owner.open();
    owner.edit(); // appends the first row with its defaults

    const QString sourceTrace = source.asString(u"TraceCode");
    // "aaa" keeps its default. TraceCode, ExportDate and SignFlag are cleared so the copy is
    // unsent. ResField5 takes the source trace code. PrintType takes the kind and ResField8 its
    // text: Corrective gives 3 and "3". Any other field copies the same-named source column, and
    // fields with no counterpart keep their defaults.
    for (int i = 0; i < estate.fieldCount(); ++i) {
        const QString &field = estate.fieldDefs()[i].name;
        if (field == u"aaa"_s)
            continue;
        if (field == u"TraceCode"_s || field == u"ExportDate"_s || field == u"SignFlag"_s)
            estate.setValue(i, u""_s);
        else if (field == u"ResField5"_s)
            estate.setValue(i, sourceTrace);
        else if (field == u"PrintType"_s)
            estate.setValue(i, int(kind));
        else if (field == u"ResField8"_s)
            estate.setValue(i, QString::number(int(kind)));
        else if (const int s = source.fieldIndex(field); s >= 0)
            estate.setValue(i, source.value(s));
    }
    estate.post();
    estate.edit();

    // Learns whether any source row already has FId 1. copyRows forces FId 1 onto the first copied
    // row only when none does, so source FIds 2 and 3 become 1 and 3.
    bool anyFirstRow = false;
    for (sourceRows.first(); !sourceRows.eof(); sourceRows.next()) {
        if (!sourceRows.isNull(u"FId") && sourceRows.asInteger(u"FId") == 1)
            anyFirstRow = true;
    }
    copyRows(anyFirstRow);
    // Saved once, after the last row, with the declaration as one set: the files hold exactly
    // one row per source row and are never left half copied.
    DeclarationLock lock(paths.estateFile);
    DeclarationSet set(paths.estateFile);
    // When another holder has the lock, its text becomes the message and nothing is saved.
    if (!lock.tryLock()) {
        result.status = Result::Failed;
        result.message = FlowMessage::error(lock.holderText());
        return result;
    }
    if (auto saved = set.save(&estate, &owner); !saved) {
        result.status = Result::Failed;
        result.message = FlowMessage::error(saved.error());
        return result;
    }

    result.status = Result::Created;
    return result;
}

void DeclarationDerivation::copyRows(bool anyFirstRow)
{
    TClientDataSet &sourceRows = m_dm.qRepairOwnerInfo;
    TClientDataSet &owner = m_dm.qOwnerInfo;
    // Marks the one row that may be given FId 1.
    bool firstRow = true;
    sourceRows.first();
    if (sourceRows.eof()) {
        // A declaration always has its first property row; a source without rows still gives
        // the copy one, as a new declaration gets.
        owner.setValue(u"FId", 1);
        owner.post();
        owner.edit();
        return;
    }
    while (!sourceRows.eof()) {
        // RowIdns is skipped and TraceCode cleared. FId is forced to 1 only as described above;
        // every other field copies the same-named source column when there is one.
        for (int i = 0; i < owner.fieldCount(); ++i) {
            const QString &field = owner.fieldDefs()[i].name;
            if (field == u"RowIdns"_s)
                continue; // the copy numbers its rows itself
            if (field == u"TraceCode"_s)
                owner.setValue(i, u""_s);
            else if (field == u"FId"_s && firstRow && !anyFirstRow)
                owner.setValue(i, 1);
            else if (const int s = sourceRows.fieldIndex(field); s >= 0)
                owner.setValue(i, sourceRows.value(s));
        }
        owner.post();
        firstRow = false;
        sourceRows.next();
        // Appends only while source rows remain, so the copy holds exactly one row per source row
        // with no trailing blank row: three source rows give three posts and two appends.
        if (!sourceRows.eof())
            owner.append();
    }
    // Leaves the last row in edit, as the empty-source branch does.
    owner.edit();
}
