/*
 * Lists the declarations of a taxpayer folder as display rows. RecurseFolders finds the
 * declaration files, ListDeclarations loads each through DeclarationSet into qEstate and
 * qOwnerInfo (and qTempOwnerInfo when asked), and ShowFiles either turns the loaded declaration
 * into a row or counts it as skipped, then closes both datasets. result.skipCount is shared by
 * both steps, so unreadable and non-matching files alike leave the row numbers consecutive.
 */
#include "app/DeclarationListing.h"

#include "app/DeclarationFiles.h"
#include "app/DeclarationSet.h"
#include "app/ListingTexts.h"
#include "app/TransferFlow.h"
#include "common/ReferenceTables.h"
#include "data/DeclarationLayouts.h"
#include "data/TdmTaxreturn.h"
#include "transfer/SendJournal.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Neither null nor the empty text.
bool hasText(const TClientDataSet &ds, QStringView field)
{
    return !ds.isNull(field) && !ds.asString(field).isEmpty();
}

QString kindText(qint64 printType)
{
    // PrintType 1, 2 and 3 name the kind; any other value gives empty text.
    switch (printType) {
    case 1: return QString::fromUtf16(ListingTexts::kKindOriginal);
    case 2: return QString::fromUtf16(ListingTexts::kKindReplacement);
    case 3: return QString::fromUtf16(ListingTexts::kKindCorrective);
    default: return {};
    }
}

} // namespace

DeclarationListing::DeclarationListing(TdmTaxreturn &dm, const TClientEncryptDecrypt &client)
    : m_dm(dm)
    , m_client(client)
{
}

DeclarationScan DeclarationListing::RecurseFolders(const QString &folder)
{
    DeclarationScan scan;
    // An empty folder returns an empty scan rather than listing the working directory, which QDir
    // would use for an empty path.
    if (folder.isEmpty())
        return scan;
    const QDir dir(folder);
    // Files are sorted by name ignoring case, and scan.paths and scan.names stay parallel.
    const QStringList names = dir.entryList({u"*.tst"_s}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (!DeclarationFiles::isDeclarationFileName(name))
            continue;
        scan.paths << dir.filePath(name);
        scan.names << name;
    }
    return scan;
}

DeclarationListingResult DeclarationListing::ListDeclarations(
    const QString &folder, const QString &postalCode, bool loadTemp)
{
    DeclarationListingResult result;
    // Leftovers are removed before the scan so they never show as declarations.
    DeclarationSet::removeLeftovers(folder);
    result.scan = RecurseFolders(folder);
    TClientDataSet &estate = m_dm.qEstate;
    TClientDataSet &owner = m_dm.qOwnerInfo;
    // Index i is one-based: the scan is read at i - 1, and ShowFiles derives the row number from
    // i.
    for (int i = 1; i <= result.scan.paths.size(); ++i) {
        const QString &name = result.scan.names[i - 1];
        estate.close();
        owner.close();
        // A damaged or foreign file must not stop the listing of the others: it is left out
        // and named to the user afterwards. A set whose save was cut short lists as the set
        // before that save.
        if (loadTemp)
            m_dm.qTempOwnerInfo.close();
        DeclarationSet set(result.scan.paths[i - 1]);
        const bool read
            = set.load(&estate, &owner, loadTemp ? &m_dm.qTempOwnerInfo : nullptr) && estate.active() && owner.active();
        if (!read) {
            estate.close();
            owner.close();
            result.unreadable << name;
            ++result.skipCount;
            continue;
        }
        // Moves to the property row with FId 1, whose trace code ShowFiles compares with the
        // header's.
        owner.locate(u"FId", 1);
        ShowFiles(i, postalCode, result);
    }
    return result;
}

void DeclarationListing::ShowFiles(int index, const QString &postalCode, DeclarationListingResult &result)
{
    TClientDataSet &estate = m_dm.qEstate;
    TClientDataSet &owner = m_dm.qOwnerInfo;
    // A file is listed only when its first workplace postal code equals postalCode and the header
    // and property-row trace codes agree, which includes both being empty when unsent.
    const bool belongs = estate.asString(u"WorkPlacePostCode1") == postalCode
        && estate.asString(u"TraceCode") == owner.asString(u"TraceCode");
    if (!belongs) {
        ++result.skipCount;
    } else {
        DeclarationRow row;
        // Earlier skips are subtracted, so the third file with one skipped before it gets row 2.
        row.row = index - result.skipCount;
        row.path = result.scan.paths[index - 1];
        row.fileName = result.scan.names[index - 1];
        if (!estate.isNull(u"TaxPayerFirstName") && !estate.isNull(u"TaxPayerLastName"))
            row.name = estate.asString(u"TaxPayerFirstName") + u' ' + estate.asString(u"TaxPayerLastName");
        // NationalCode is used when it has text; otherwise OtherNationalityCode, which may itself
        // be empty.
        row.code = hasText(estate, u"NationalCode") ? estate.asString(u"NationalCode")
                                                    : estate.asString(u"OtherNationalityCode");
        if (!estate.isNull(u"EdareKolCode"))
            row.directorate = EdareKolCodeToName(int(estate.asInteger(u"EdareKolCode")));
        row.status = QString::fromUtf16(
            hasText(estate, u"TraceCode") ? ListingTexts::kStatusSent : ListingTexts::kStatusNotSent);
        row.traceCode = estate.asString(u"TraceCode");
        if (!hasText(estate, u"TraceCode")) {
            // Only the journal knows of a send that may have been filed, or of a trace code
            // too long for the declaration.
            const SendJournal::State journal = SendJournal(row.path).state();
            // An Unknown journal shows its attempt time, and Accepted shows as sent with the
            // journal's trace code; any other state stays not sent.
            if (journal.kind == SendJournal::State::Unknown) {
                row.status = unknownStatus(journal.attemptTime);
            } else if (journal.kind == SendJournal::State::Accepted) {
                row.status = QString::fromUtf16(ListingTexts::kStatusSent);
                row.traceCode = journal.traceCode;
            }
        }
        if (!estate.isNull(u"PrintType"))
            row.kind = kindText(estate.asInteger(u"PrintType"));
        if (hasText(estate, u"ToDate"))
            row.year = estate.asString(u"ToDate");
        result.rows << row;
    }
    // Both datasets are closed on every call, so the next file's load starts from closed sets.
    estate.close();
    owner.close();
}

QString DeclarationListing::unknownStatus(const QDateTime &attemptTime)
{
    return QString::fromUtf16(ListingTexts::kStatusUnknown).arg(TransferFlow::localTimeText(attemptTime));
}

QString DeclarationListing::signFlagOf(const QString &path) const
{
    // A private dataset leaves the listing's datasets untouched; a missing file, failed load or
    // inactive set gives empty text.
    TClientDataSet estate(u"qEstate"_s, DeclarationLayouts::estateFields());
    if (!QFileInfo::exists(path) || !m_client.LoadDataSetFromFile(path, estate) || !estate.active())
        return {};
    estate.first();
    return estate.asString(u"SignFlag").trimmed();
}
