/*
 * Decides which property row may be deleted and turns a row into a primary or a duplicate when a
 * postal code is confirmed. DecideRowDeletion and FindPostalCodePrimary only read a data set.
 * ApplyConfirmedPostalCode asks FindPostalCodePrimary which row first used the code, searching the
 * working copy. It then writes into `rows`: first the current row, then the primary's PostNoDouble
 * marker. It leaves the cursor back on the row it started from, in edit state.
 */
#include "entry/OwnerRowRules.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// An invalid variant (an empty or missing cell) reads as an empty string, so it never equals a
// non-empty postal code.
QString text(const QVariant &v)
{
    return v.isValid() ? v.toString() : QString();
}

} // namespace

RowDeletion DecideRowDeletion(const TClientDataSet &rows)
{
    if (!rows.active() || rows.isEmpty())
        return RowDeletion::NoRows;
    // The first row is tested before duplicates, so a first row that is also a primary with
    // duplicates still counts as FirstRow.
    if (!rows.isNull(u"FId") && rows.asInteger(u"FId") == 1)
        return RowDeletion::FirstRow;
    if (!rows.isNull(u"PostNoDouble") && rows.asInteger(u"PostNoDouble") == 1) {
        const QString code = rows.asString(u"OwnerPostNumber");
        const int post = rows.field(u"OwnerPostNumber");
        const int id = rows.field(u"RowIdns");
        const QVariant own = rows.value(id);
        for (const RecordValues &r : rows.records()) {
            // The current row is skipped by its RowIdns value, and an empty code never matches.
            // Example: the current row 4 has PostNoDouble 1 and code 1234567890, and row 9 holds
            // the same code, so deletion is refused.
            if (r[id] != own && !code.isEmpty() && text(r[post]) == code)
                return RowDeletion::PrimaryWithDuplicates;
        }
    }
    return RowDeletion::Ask;
}

QString PrimaryRowDeletionMessage(const QString &postNumber)
{
    return u"کاربر گرامي، به دليل وجود کدپستي مشابه امکان حذف اين رکورد وجود ندارد. ابتدا مي بايست رديف هاي حاوي کد پستي  "_s
        + postNumber + u"  را حذف نماييد"_s;
}

qint64 FindPostalCodePrimary(const TClientDataSet &dataSet, const QString &postNumber, qint64 ownRowIdns)
{
    if (!dataSet.active() || postNumber.isEmpty())
        return 0;
    const int post = dataSet.field(u"OwnerPostNumber");
    const int flag = dataSet.field(u"FlagPostNumber");
    const int id = dataSet.field(u"RowIdns");
    // The maximum qint64 marks "nothing found yet" and becomes 0 at the end. Example: with code X,
    // row 3 (flag false), row 5 (flag true) and own row 8, the result is 3.
    qint64 best = std::numeric_limits<qint64>::max();
    for (const RecordValues &r : dataSet.records()) {
        if (!r[id].isValid() || r[id].toLongLong() == ownRowIdns || text(r[post]) != postNumber)
            continue;
        // Rows flagged in FlagPostNumber are duplicates themselves, so they can never be a
        // primary.
        if (r[flag].isValid() && r[flag].toBool())
            continue;
        best = std::min(best, r[id].toLongLong());
    }
    return best == std::numeric_limits<qint64>::max() ? 0 : best;
}

PostalCodeResult ApplyConfirmedPostalCode(
    TClientDataSet &rows, const TClientDataSet &workingCopy, const QString &postNumber)
{
    PostalCodeResult result;
    rows.edit();
    // -1 stands for a row without RowIdns and is passed as the excluded id.
    const qint64 own = rows.isNull(u"RowIdns") ? -1 : rows.asInteger(u"RowIdns");
    rows.setValue(u"OwnerPostNumber", postNumber);
    // The row is first written as a primary (flag false, OwnerlengthCoord 2); the steps below
    // overwrite this only when a primary is found.
    rows.setValue(u"FlagPostNumber", false);
    rows.setValue(u"OwnerlengthCoord", 2);

    // The working copy tells which rows already use the code; the primary's own data is read
    // from the rows, where its address and plaques are current.
    result.primaryRowIdns = FindPostalCodePrimary(workingCopy, postNumber, own);
    if (result.primaryRowIdns == 0)
        return result;
    const int id = rows.field(u"RowIdns");
    const RecordValues *primary = nullptr;
    for (const RecordValues &r : rows.records()) {
        if (r[id].isValid() && r[id].toLongLong() == result.primaryRowIdns) {
            primary = &r;
            break;
        }
    }
    if (!primary)
        return result; // the working copy names a row that no longer exists
    result.duplicate = true;
    // The primary's values are copied before the current row is written, so the six fields are
    // taken from one snapshot.
    const RecordValues copied = *primary;
    for (QStringView f : {u"OwnerAddress", u"OwnerRegPlaqueMain", u"OwnerRegPlaqueSub", u"OwnerRegPlaquePart",
             u"OwnerShareType", u"OwnerShareTypeDesc"})
        rows.setValue(f, copied[rows.field(f)]);
    rows.setValue(u"OwnerStateArea", 0.0);
    rows.setValue(u"FlagPostNumber", true);
    rows.setValue(u"OwnerlengthCoord", 1);
    rows.post();

    // Mark the primary, then come back to the row.
    const qint64 current = own;
    // The primary is marked only if it can be located; the cursor then returns to the original
    // row, which is reopened for edit.
    if (rows.locate(u"RowIdns", result.primaryRowIdns)) {
        rows.edit();
        rows.setValue(u"PostNoDouble", 1);
        rows.post();
    }
    rows.locate(u"RowIdns", current);
    rows.edit();
    return result;
}
