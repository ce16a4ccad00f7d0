/*
 * Keeps the working copy of the property rows in step with the rows dataset. ProcLoadTemp rebuilds
 * the whole copy by field position. procSaveTempFile and CopyRentToWorkingCopy find the copy's
 * record by RowIdns and change single fields through WorkingRecords. WorkingRecords takes the
 * dataset's records, stages the writes, and only in commit() loads them back and returns the
 * dataset to edit state. Nothing here writes a file; that is left to the caller.
 */
#include "entry/WorkingCopy.h"

using namespace Qt::StringLiterals;

namespace {

// Rows carry 142 fields; the copy takes those up to and including RowIdns.
constexpr int MirroredFieldCount = 140;

// A value that toLongLong cannot read as a number gives 0, not -1, so it counts as a real value
// here.
bool isNullOrMinusOne(const QVariant &v)
{
    return !v.isValid() || v.toLongLong() == -1;
}

} // namespace

// m_rowIdns is looked up once; when the dataset has no RowIdns field it is negative and
// findRowIdns never matches.
WorkingRecords::WorkingRecords(TClientDataSet &dataSet)
    : m_ds(dataSet)
    , m_records(dataSet.records())
    , m_rowIdns(dataSet.fieldIndex(u"RowIdns"))
{
}

void WorkingRecords::setValue(size_t record, int field, const QVariant &value)
{
    // The value is coerced to the field's definition first, so an equal value of another type is
    // not taken as a change.
    const QVariant v = TClientDataSet::coerce(m_ds.fieldDefs()[field], value);
    // Read without detaching: most values written here are already in place.
    const QVariant &old = m_records[record].at(field);
    // Validity is compared as well, so an invalid (null) value and a valid empty one still count
    // as different and mark a change.
    if (old.isValid() == v.isValid() && old == v)
        return;
    m_records[record][field] = v;
    m_changed = true;
}

// This is a linear scan in storage order and the first match wins. Records whose RowIdns is null
// are skipped.
int WorkingRecords::findRowIdns(qint64 rowIdns) const
{
    if (m_rowIdns < 0)
        return -1;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const QVariant &v = m_records[i][m_rowIdns];
        if (v.isValid() && v.toLongLong() == rowIdns)
            return int(i);
    }
    return -1;
}

bool WorkingRecords::commit()
{
    // When nothing changed the dataset is left untouched, including its state and current record.
    if (!m_changed)
        return false;
    // The dataset's own next auto-increment value is passed back so a reload does not reset the
    // counter. m_records is moved out here and must be taken again afterwards.
    m_ds.loadContents(m_ds.fieldDefs(), std::move(m_records), m_ds.nextAutoInc());
    m_ds.edit();
    // The records are read back so that further setValue calls work on what the dataset now holds.
    m_records = m_ds.records();
    m_changed = false;
    return true;
}

void ProcLoadTemp(const TClientDataSet &rows, TClientDataSet &workingCopy)
{
    const int fieldCount = workingCopy.fieldCount();
    // Fields are copied by position up to the smallest of the three counts. Any later fields of
    // each copied record stay invalid (null).
    const int copied = std::min({MirroredFieldCount, fieldCount, rows.fieldCount()});
    const int rowIdns = workingCopy.fieldIndex(u"RowIdns");
    std::vector<RecordValues> records;
    qint64 nextAutoInc = 1;
    // An inactive rows dataset is treated like one with no rows.
    if (rows.active()) {
        for (const RecordValues &row : rows.records()) {
            RecordValues copy(fieldCount);
            for (int f = 0; f < copied; ++f)
                copy[f] = row[f];
            // The counter ends one past the largest copied RowIdns and never goes below 1. For
            // example, RowIdns 3 and 7 give 8. The RowIdns index comes from the working copy, but
            // the value is read from the same position in the row.
            if (rowIdns >= 0 && copy[rowIdns].isValid())
                nextAutoInc = std::max(nextAutoInc, copy[rowIdns].toLongLong() + 1);
            records.push_back(std::move(copy));
        }
    }
    // An empty declaration still leaves one empty record in the copy.
    if (records.empty())
        records.push_back(RecordValues(fieldCount));
    workingCopy.loadContents(workingCopy.fieldDefs(), std::move(records), nextAutoInc);
    workingCopy.edit();
}

bool procSaveTempFile(const TClientDataSet &rows, TClientDataSet &workingCopy)
{
    WorkingRecords copy(workingCopy);
    // The lookup runs before the null check. A row whose RowIdns is null is refused even if some
    // record matches the number read from it.
    const int at = copy.findRowIdns(rows.asInteger(u"RowIdns"));
    if (at < 0 || rows.isNull(u"RowIdns"))
        return false;
    const size_t r = size_t(at);
    // Each take copies the row's value of that field into the copy's record. The field is named
    // the same in both datasets but looked up in the working copy.
    auto take = [&](QStringView name) { copy.setValue(r, workingCopy.field(name), rows.value(name)); };
    // The post number and the area are copied even when null, so that a cleared value clears the
    // copy too.
    take(u"OwnerPostNumber");
    // An emptied area is no area: the copy must not keep measuring the row by the old one.
    take(u"OwnerStateArea");
    for (QStringView name : {u"OwnerFirstName", u"OwnerLastName", u"OwnerNationalCode", u"OwnerContractDate",
             u"OwnerContractTime", u"Priority", u"OwnerProvince", u"OwnerCityCode", u"FlagControler", u"FlagPostNumber",
             u"FlagCalCulate", u"PostNoDouble", u"PostCodeCount"}) {
        // For these fields a null in the row keeps whatever the copy already holds.
        if (!rows.isNull(name))
            take(name);
    }
    for (QStringView name : {u"OwnerContractType", u"OwnerStateUserType", u"OwnerStateUseType", u"IRentType"}) {
        // For the kind fields, both null and -1 count as "not chosen" and leave the copy
        // unchanged.
        if (!isNullOrMinusOne(rows.value(name)))
            take(name);
    }
    // A row takes either the over-three-units exemption or an area exemption, never both.
    const QVariant over3 = rows.value(u"IRentExemptionOver3Unit");
    const QString over3Text = over3.toString();
    // Any non-empty text other than "0" counts as an over-three-units exemption. For example, "0"
    // or "" takes the else branch.
    if (over3.isValid() && !over3Text.isEmpty() && over3Text != u"0"_s) {
        take(u"IRentExemptionOver3Unit");
        copy.setValue(r, workingCopy.field(u"IRentExemption150m"), QString());
        copy.setValue(r, workingCopy.field(u"IRentExemption300m"), QString());
    } else {
        // An emptied amount counts as none, or the row would stay out of the area exemption.
        copy.setValue(r, workingCopy.field(u"IRentExemptionOver3Unit"), QString());
    }
    take(u"SumIRemainingPayableTax");
    // The function returns true once the record was found, whether or not commit had anything to
    // write.
    copy.commit();
    return true;
}

bool CopyRentToWorkingCopy(const TClientDataSet &rows, TClientDataSet &workingCopy)
{
    // The null check comes first here, so a row without RowIdns never starts a lookup.
    if (rows.isNull(u"RowIdns"))
        return false;
    WorkingRecords copy(workingCopy);
    const int at = copy.findRowIdns(rows.asInteger(u"RowIdns"));
    if (at < 0)
        return false;
    // Only this single field is copied; the value is coerced to the copy's field definition inside
    // setValue.
    copy.setValue(size_t(at), workingCopy.field(u"SumIRentPriceSum"), rows.value(u"SumIRentPriceSum"));
    copy.commit();
    return true;
}
