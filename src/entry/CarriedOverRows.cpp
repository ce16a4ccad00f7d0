/*
 * Starts a year's property rows from the previous year's. It copies only the fields in
 * copiedFields into newly appended rows and stamps each with a mark. The mark is stored as the
 * text "1" (Unconfirmed) or "2" (Confirmed) in kMarkField; any other content reads as None. markOf
 * and setMark convert between the stored text and Mark, markText turns it into the heading text,
 * and unconfirmedCount counts rows still marked "1". appendCarriedOver posts each row it appends
 * and leaves the target in edit state, which setMark expects.
 */
#include "entry/CarriedOverRows.h"

#include "data/TClientDataSet.h"

using namespace Qt::StringLiterals;

namespace CarriedOverRows {

namespace {

// The stored codes. Empty or any other text means no mark.
const QString kUnconfirmed = u"1"_s;
const QString kConfirmed = u"2"_s;

} // namespace

const QStringList &copiedFields()
{
    // The choice codes travel with the texts the rows keep beside them. The duplicate-postal-code
    // flags follow the postal codes: every row comes along in its order, so they stay true.
    static const QStringList fields = {
        // The tenant.
        u"OwnerFlag"_s,
        u"OwnerFlagDes"_s,
        u"OwnerNationality"_s,
        u"OwnerNationalityDesc"_s,
        u"OwnerLastName"_s,
        u"OwnerFirstName"_s,
        u"OwnerNationalCode"_s,
        u"OwnerTIN"_s,
        // The landlord's share.
        u"OwnerShareType"_s,
        u"OwnerShareTypeDesc"_s,
        u"OwnerShareAmount"_s,
        // The property and its place.
        u"OwnerPostNumber"_s,
        u"OwnerRegPlaqueMain"_s,
        u"OwnerRegPlaqueSub"_s,
        u"OwnerRegPlaquePart"_s,
        u"OwnerStateType"_s,
        u"OwnerStateTypeDes"_s,
        u"OwnerStateArea"_s,
        u"OwnerStateUserType"_s,
        u"OwnerStateUserTypeDes"_s,
        u"OwnerStateUseType"_s,
        u"OwnerStateUseTypeDes"_s,
        u"OwnerEdareKol"_s,
        u"OwnerEdareKolDesc"_s,
        u"OwnerProvince"_s,
        u"OwnerProvinceDesc"_s,
        u"OwnerCityCode"_s,
        u"OwnerCityDesc"_s,
        u"OwnerMinyCityCode"_s,
        u"OwnerMinyCityDesc"_s,
        u"OwnerAddress"_s,
        u"Priority"_s,
        u"IRentType"_s,
        u"IRentTypeDes"_s,
        u"FlagPostNumber"_s,
        u"OwnerlengthCoord"_s,
        u"PostNoDouble"_s,
    };
    return fields;
}

bool isCopied(QStringView field)
{
    return copiedFields().contains(field);
}

Mark markOf(const QVariant &stored)
{
    // Trimming lets stored text with surrounding spaces still match a code.
    const QString text = stored.toString().trimmed();
    if (text == kUnconfirmed)
        return Mark::Unconfirmed;
    if (text == kConfirmed)
        return Mark::Confirmed;
    return Mark::None;
}

Mark markOf(const TClientDataSet &rows)
{
    // An inactive or empty set has no current row to read, so it counts as unmarked.
    if (!rows.active() || rows.isEmpty())
        return Mark::None;
    return markOf(rows.value(kMarkField));
}

void setMark(TClientDataSet &rows, Mark mark)
{
    switch (mark) {
    // None is written as an empty string, which markOf reads back as None.
    case Mark::None: rows.setValue(kMarkField, QString()); break;
    case Mark::Unconfirmed: rows.setValue(kMarkField, kUnconfirmed); break;
    case Mark::Confirmed: rows.setValue(kMarkField, kConfirmed); break;
    }
}

QString markText(const QVariant &stored)
{
    switch (markOf(stored)) {
    case Mark::Unconfirmed: return u"تاييد نشده"_s;
    case Mark::Confirmed: return u"تاييد شده"_s;
    case Mark::None: break;
    }
    return {};
}

int appendCarriedOver(const TClientDataSet &source, TClientDataSet &rows)
{
    const int postNumber = source.fieldIndex(u"OwnerPostNumber");
    // A source without a postal-code field carries nothing over.
    if (postNumber < 0)
        return 0;
    int appended = 0;
    // Records are visited from 1 through recordCount, in source order.
    for (int r = 1; r <= source.recordCount(); ++r) {
        const RecordValues *from = source.viewRecord(r);
        // Skipped rows are not counted, so FId 1 goes to the first row actually appended, even if
        // earlier source rows were skipped.
        if (!from || (*from)[postNumber].toString().trimmed().isEmpty())
            continue; // no property to carry
        rows.append(); // the row's defaults: amounts empty, their numeric copies 0
        for (const QString &field : copiedFields()) {
            // A copied field that the source lacks keeps the appended row's default.
            if (const int s = source.fieldIndex(field); s >= 0)
                rows.setValue(field, (*from)[s]);
        }
        // Only the first appended row gets FId 1. The others get a null value.
        rows.setValue(u"FId", appended == 0 ? QVariant(1) : QVariant());
        setMark(rows, Mark::Unconfirmed);
        rows.post();
        ++appended;
    }
    // After the last post, the target returns to edit state on its current row, but only when
    // something was appended.
    if (appended > 0)
        rows.edit();
    return appended;
}

int unconfirmedCount(const TClientDataSet &rows)
{
    const int mark = rows.fieldIndex(kMarkField);
    if (mark < 0)
        return 0;
    int count = 0;
    for (int r = 1; r <= rows.recordCount(); ++r) {
        const RecordValues *values = rows.viewRecord(r);
        // Null record views are skipped rather than counted.
        if (values && markOf((*values)[mark]) == Mark::Unconfirmed)
            ++count;
    }
    return count;
}

} // namespace CarriedOverRows
