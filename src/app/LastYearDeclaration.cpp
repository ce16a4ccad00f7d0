/*
 * Finds the taxpayer's declaration for the previous year that has property rows and offers to
 * carry those rows into a new original declaration. offer asks through the prompter and stores the
 * chosen path in the request. readRows loads a declaration's rows part ordered by RowIdns, and
 * carryOver replaces the data module's rows with the carried ones and recomputes the declaration.
 */
#include "app/LastYearDeclaration.h"

#include "app/DataFolder.h"
#include "app/DeclarationListing.h"
#include "app/DeclarationSet.h"
#include "app/NewDeclarationFlow.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "data/DeclarationLayouts.h"
#include "data/TClientDataSet.h"
#include "data/TdmTaxreturn.h"
#include "entry/CarriedOverRows.h"
#include "entry/DeclarationRecompute.h"
#include "entry/EntryComputationState.h"

#include <QFileInfo>

#include <tuple>

using namespace Qt::StringLiterals;

namespace LastYearDeclaration {

namespace {

int rowsWithPostalCode(const TClientDataSet &rows)
{
    // Records are numbered from 1; a missing OwnerPostNumber field counts nothing.
    const int postNumber = rows.fieldIndex(u"OwnerPostNumber");
    int count = 0;
    for (int r = 1; postNumber >= 0 && r <= rows.recordCount(); ++r) {
        const RecordValues *values = rows.viewRecord(r);
        if (values && !(*values)[postNumber].toString().trimmed().isEmpty())
            ++count;
    }
    return count;
}

} // namespace

std::optional<Found> find(const QString &taxpayerFolder)
{
    if (taxpayerFolder.isEmpty())
        return std::nullopt;
    std::optional<Found> best;
    std::tuple<bool, QString, QDateTime> bestKey;
    for (const QString &path : DeclarationListing::RecurseFolders(taxpayerFolder).paths) {
        DeclarationSet set(path);
        TClientDataSet header(u"qEstate"_s, DeclarationLayouts::estateFields());
        TClientDataSet rows(u"qOwnerInfo"_s, DeclarationLayouts::ownerFields());
        // Unreadable declarations and those with an empty header are skipped; only last year's
        // declarations with at least one row that has a postal code compete.
        if (!set.load(&header, &rows) || header.isEmpty())
            continue;
        header.first();
        // A ToDate that begins with "1402" gives 1402; text without leading digits gives 0, which
        // never matches.
        const int year = header.asString(u"ToDate").left(4).toInt();
        if (year != kNewDeclarationYear - 1)
            continue;
        Found found {path, year, header.asString(u"TraceCode").trimmed(), rowsWithPostalCode(rows)};
        if (found.rows == 0)
            continue;
        // The send date is kept as year/month/day, so its text orders as its date.
        const std::tuple key {
            !found.traceCode.isEmpty(), header.asString(u"ExportDate").trimmed(), QFileInfo(path).lastModified()};
        // Keys compare in order: a declaration with a trace code beats any without, then the later
        // send date wins, then the later file time; on a full tie, the one earlier in scan order
        // stays.
        if (!best || key > bestKey) {
            best = found;
            bestKey = key;
        }
    }
    return best;
}

void offer(NewDeclarationRequest &request)
{
    // Cleared first, so a declined offer or a non-original declaration carries nothing over.
    request.carryOverFrom.clear();
    if (request.type != NewDeclarationRequest::Original)
        return;
    const auto found = find(DataFolder::taxpayerDir(request.userName.trimmed()));
    if (!found)
        return;
    const QString text
        = u"اظهارنامه عملکرد سال %1 اين مودي با %2 رديف ملک در سيستم موجود است.\n"
          u"آيا مي خواهيد مشخصات املاک و مستاجرين آن (بدون مبالغ، مدت ها و پاسخ هاي سال) به اظهارنامه جديد منتقل شود؟\n"
          u"رديف هاي منتقل شده تا زمان تاييد شما در جدول شماره 2 علامت مي خورند."_s.arg(found->year)
              .arg(found->rows);
    if (prompter().message({text, u"اظهارنامه سال قبل"_s, mtConfirmation, mbYes | mbNo}) == mrYes)
        request.carryOverFrom = found->path;
}

Expected<> readRows(const QString &path, TClientDataSet &rows)
{
    DeclarationSet set(path);
    if (auto read = set.load(nullptr, &rows); !read)
        return read;
    // Orders the rows by RowIdns for the copy.
    rows.setIndexFieldNames({u"RowIdns"_s});
    return {};
}

int carryOver(TdmTaxreturn &dm, const TClientDataSet &source)
{
    // When no row has a postal code, the data module is left untouched.
    if (rowsWithPostalCode(source) == 0)
        return 0;
    TClientDataSet &rows = dm.qOwnerInfo;
    rows.emptyDataSet();
    const int carried = CarriedOverRows::appendCarriedOver(source, rows);

    EntryComputationState state;
    state.taxYears = {
        Settings::instance().integer(SettingKey::TaxYearFirst), Settings::instance().integer(SettingKey::TaxYearLast)};
    // Recomputed over the tax years from the settings; afterwards the header and the first row are
    // left in edit.
    RecomputeDeclaration(dm, state);
    dm.qEstate.edit();
    rows.first();
    rows.edit();
    return carried;
}

} // namespace LastYearDeclaration
