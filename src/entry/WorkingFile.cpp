#include "entry/WorkingFile.h"

#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

using namespace Qt::StringLiterals;

namespace WorkingFile {

namespace {

// Close, load from the file, open, edit: how every dataset of a declaration is (re)read.
bool reload(TClientDataSet &ds, const TClientEncryptDecrypt &client, const QString &file)
{
    ds.close();
    const bool ok = client.LoadDataSetFromFile(file, ds);
    if (!ds.active())
        ds.open();
    ds.edit();
    return ok;
}

bool nullOrMinusOne(const QVariant &v)
{
    return !v.isValid() || v.toLongLong() == -1;
}

bool emptyOrNull(const QVariant &v)
{
    return !v.isValid() || v.toString().isEmpty();
}

} // namespace

bool ProcLoadTemp(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &ownerFile,
                  const QString &tempFile)
{
    TClientDataSet &temp = dm.qTempOwnerInfo;
    TClientDataSet &source = dm.qRepairOwnerInfo;

    source.close();
    bool ok = client.LoadDataSetFromFile(ownerFile, source);
    if (!source.active())
        source.open();
    source.first();

    // The copy is built in one go and written once: the file ends up exactly as a
    // record-by-record rebuild leaves it, without rewriting it for every row.
    std::vector<RecordValues> rows;
    qint64 nextAutoInc = 1;
    const int fieldCount = temp.fieldCount();
    for (int r = 1; r <= source.recordCount(); ++r) {
        const RecordValues *src = source.viewRecord(r);
        RecordValues values(fieldCount);
        for (int f = 0; f < MirroredFieldCount && f < fieldCount && f < src->size(); ++f)
            values[f] = TClientDataSet::coerce(temp.fieldDefs()[f], src->at(f));
        const QVariant id = values[temp.field(u"RowIdns")];
        if (id.isValid())
            nextAutoInc = std::max<qint64>(nextAutoInc, id.toLongLong() + 1);
        rows.push_back(std::move(values));
    }
    // With no rows the copy still holds one record; it is left wholly empty (its RowIdns
    // too), so that no row filter ever takes it for a real row.
    if (rows.empty())
        rows.emplace_back(fieldCount);
    source.close();

    temp.close();
    temp.open();
    temp.loadContents(temp.fieldDefs(), std::move(rows), nextAutoInc);
    if (!client.SaveDataSetToFile(temp, tempFile))
        ok = false;
    if (!reload(temp, client, tempFile))
        ok = false;
    return ok;
}

bool procSaveTempFile(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, const QString &tempFile)
{
    TClientDataSet &row = dm.qOwnerInfo;
    TClientDataSet &view = dm.qFilterOwnerTemp;
    bool ok = true;
    const QVariant rowIdns = row.value(u"RowIdns");

    view.close();
    if (!client.LoadDataSetFromFile(tempFile, view))
        ok = false;
    if (!view.active())
        view.open();
    view.setFilter(TaxreturnFilters::rowIdns(rowIdns.isValid() ? rowIdns.toLongLong() : -1));
    view.setFiltered(true);
    view.first();

    if (rowIdns.isValid() && !view.isEmpty()) {
        view.edit();
        view.setValue(u"OwnerPostNumber", row.value(u"OwnerPostNumber"));
        static const char16_t *const whenNotNull[] = {
            u"OwnerFirstName", u"OwnerLastName", u"OwnerNationalCode", u"OwnerContractDate",
            u"OwnerContractTime", u"Priority", u"OwnerStateArea", u"OwnerProvince", u"OwnerCityCode",
            u"FlagControler", u"FlagPostNumber", u"FlagCalCulate", u"PostNoDouble", u"PostCodeCount"};
        for (const char16_t *f : whenNotNull) {
            const QVariant v = row.value(QStringView(f));
            if (v.isValid())
                view.setValue(QStringView(f), v);
        }
        static const char16_t *const codes[] = {u"OwnerContractType", u"OwnerStateUserType", u"OwnerStateUseType",
                                                u"IRentType"};
        for (const char16_t *f : codes) {
            const QVariant v = row.value(QStringView(f));
            if (!nullOrMinusOne(v))
                view.setValue(QStringView(f), v);
        }
        // A row takes either the over-three-units exemption or the area exemptions.
        const QVariant over3 = row.value(u"IRentExemptionOver3Unit");
        if (!emptyOrNull(over3) && over3.toString() != u"0"_s) {
            view.setValue(u"IRentExemptionOver3Unit", over3);
            view.setValue(u"IRentExemption150m", QString());
            view.setValue(u"IRentExemption300m", QString());
        } else if (!over3.isValid() || over3.toString() == u"0"_s) {
            view.setValue(u"IRentExemptionOver3Unit", QString());
        }
        view.setValue(u"SumIRemainingPayableTax", row.value(u"SumIRemainingPayableTax"));
        view.post();
        if (!client.SaveDataSetToFile(view, tempFile))
            ok = false;
    }
    view.setFiltered(false);
    view.close();

    if (!reload(dm.qTempOwnerInfo, client, tempFile))
        ok = false;
    return ok;
}

} // namespace WorkingFile
