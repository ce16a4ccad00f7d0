/*
 * Builds the module's thirteen datasets from the shared layouts, gives four of them after-insert
 * rules that seed a new record with blanks and defaults, and adds the indexes and totals the entry
 * screens read. The rules are static and take only the dataset, so they work on any dataset whose
 * layout has the fields they name. Lookups by name go through dataSets(), whose list follows the
 * member order. The TaxreturnFilters predicates read fields by name and treat a null field as
 * failing every comparison.
 */
#include "data/TdmTaxreturn.h"

#include "data/DeclarationLayouts.h"

using namespace Qt::StringLiterals;
namespace L = DeclarationLayouts;

// Each dataset carries its own name for dataSet() to find. qRepair reuses the estate layout, and
// eight datasets share the owner layout.
TdmTaxreturn::TdmTaxreturn(QObject *parent)
    : QObject(parent)
    , qEstate(u"qEstate"_s, L::estateFields(), this)
    , qVersion(u"qVersion"_s, L::versionFields(), this)
    , qRepair(u"qRepair"_s, L::estateFields(), this)
    , qExemptCalculate(u"qExemptCalculate"_s, L::exemptCalculateFields(), this)
    , qOwnerFilterdPostCode(u"qOwnerFilterdPostCode"_s, L::ownerFields(), this)
    , qOwnerInfo(u"qOwnerInfo"_s, L::ownerFields(), this)
    , qTempOwnerInfo(u"qTempOwnerInfo"_s, L::ownerFields(), this)
    , qLoadExmpt(u"qLoadExmpt"_s, L::ownerFields(), this)
    , qFilterOwnerTemp(u"qFilterOwnerTemp"_s, L::ownerFields(), this)
    , qFilterForExmpt(u"qFilterForExmpt"_s, L::ownerFields(), this)
    , qFilterRowIdn(u"qFilterRowIdn"_s, L::ownerFields(), this)
    , qRepairOwnerInfo(u"qRepairOwnerInfo"_s, L::ownerFields(), this)
    , qFilterHand(u"qFilterHand"_s, L::ownerFields(), this)
{
    setObjectName(u"dmTaxreturn"_s);
    // Only these four datasets get an after-insert rule. The set-up calls below finish before
    // instance() hands the module out.
    qEstate.setAfterInsert(&TdmTaxreturn::estateAfterInsert);
    qVersion.setAfterInsert(&TdmTaxreturn::versionAfterInsert);
    qOwnerInfo.setAfterInsert(&TdmTaxreturn::ownerAfterInsert);
    qExemptCalculate.setAfterInsert(&TdmTaxreturn::exemptCalculateAfterInsert);
    setUpOwnerInfo();
    setUpOwnerFilterdPostCode();
    setUpExemptCalculate();
    setUpFilterHand();
}

TdmTaxreturn &TdmTaxreturn::instance()
{
    // A function-local static is built on the first call. Every later call returns the same
    // module, and it lives until the program ends.
    static TdmTaxreturn module;
    return module;
}

QList<TClientDataSet *> TdmTaxreturn::dataSets()
{
    return {&qEstate, &qVersion, &qRepair, &qExemptCalculate, &qOwnerFilterdPostCode, &qOwnerInfo,
            &qTempOwnerInfo, &qLoadExmpt, &qFilterOwnerTemp, &qFilterForExmpt, &qFilterRowIdn,
            &qRepairOwnerInfo, &qFilterHand};
}

TClientDataSet *TdmTaxreturn::dataSet(QStringView name)
{
    // Linear, case-sensitive search over the thirteen datasets. It returns nullptr for an unknown
    // name and the first match if names repeat.
    for (TClientDataSet *ds : dataSets()) {
        if (ds->name() == name)
            return ds;
    }
    return nullptr;
}

void TdmTaxreturn::estateAfterInsert(TClientDataSet &ds)
{
    // String fields are blanked to "" and Float fields to 0.0 first, so the by-name defaults below
    // override the blanks where they overlap. Fields of other types are left as the insert made
    // them.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const FieldType t = ds.fieldDefs()[i].type;
        if (t == FieldType::String)
            ds.setValue(i, QString(u""_s));
        else if (t == FieldType::Float)
            ds.setValue(i, 0.0);
    }
    static const std::pair<const char16_t *, int> defaults[] = {
        {u"MaleOrFemaleFlag", 2}, {u"TaxPayerNationality", 0}, {u"TaxPayerNatCountry", 98},
        {u"TaxPayerLivingCountry", 98}, {u"WorkPlaceProvince1", 32}, {u"QJustIncomeFlag", 2},
        {u"QJustIncomeFlagTbl1", 2}, {u"QMinorChild", 2}, {u"QNationalRelic", 2}, {u"QHelpM172", 2},
        {u"TaxReturnRentType", -1}, {u"QInCreaseInCome", 2}, {u"QPaidLastYearTax", 2},
        {u"HelpType1", 3}, {u"HelpType2", 3}, {u"HelpType3", 3}, {u"HelpType4", 3},
        {u"HelpFlag1", 2}, {u"HelpFlag2", 2}, {u"HelpFlag3", 2}, {u"HelpFlag4", 2},
        {u"IssuerType", 3}, {u"AuditorFlag", 3},
    };
    // Each name goes through field(), which ends the program when the estate layout lacks it. The
    // list must therefore match the layout.
    for (const auto &[name, value] : defaults)
        ds.setValue(QStringView(name), value);
    // Posting stores the seeded record, and edit() puts the dataset back in Edit state. The caller
    // goes on editing a record whose defaults are already stored.
    ds.post();
    ds.edit();
}

void TdmTaxreturn::versionAfterInsert(TClientDataSet &ds)
{
    // VersionNo starts as "" rather than null. It then follows the same post-then-edit order as
    // the estate rule.
    ds.setValue(u"VersionNo", QString(u""_s));
    ds.post();
    ds.edit();
}

void TdmTaxreturn::ownerAfterInsert(TClientDataSet &ds)
{
    // Integer and other types fall to the default branch and are left as the insert made them.
    // Only Float, String and Boolean fields are seeded.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        switch (ds.fieldDefs()[i].type) {
        case FieldType::Float: ds.setValue(i, 0.0); break;
        case FieldType::String: ds.setValue(i, QString(u""_s)); break;
        case FieldType::Boolean: ds.setValue(i, false); break;
        default: break;
        }
    }
    ds.post();
    ds.edit();
}

void TdmTaxreturn::exemptCalculateAfterInsert(TClientDataSet &ds)
{
    // Only the first fourteen fields, or fewer on a shorter layout, get zero or blank. The rule
    // does not post, so the new record stays in its insert state for the caller.
    for (int i = 0; i < 14 && i < ds.fieldCount(); ++i) {
        switch (ds.fieldDefs()[i].type) {
        case FieldType::Integer:
        case FieldType::SmallInt: ds.setValue(i, 0); break;
        case FieldType::Float: ds.setValue(i, 0.0); break;
        case FieldType::String: ds.setValue(i, QString(u""_s)); break;
        default: break;
        }
    }
}

void TdmTaxreturn::setUpOwnerInfo()
{
    // Each entry of the layout's list becomes an active Sum total. A single-field index named
    // "Idx_" plus the field is added for every field except those ending in Type1 or Type2.
    for (const auto &agg : L::ownerInfoAggregates()) {
        qOwnerInfo.addAggregate({agg.name, AggregateKind::Sum, agg.field, true});
        // The last two totals name an index that was never defined.
        if (!agg.field.endsWith(u"Type1"_s) && !agg.field.endsWith(u"Type2"_s))
            qOwnerInfo.addIndex(u"Idx_"_s + agg.field, {agg.field});
    }
    qOwnerInfo.addIndex(u"Idx_RowIdns"_s, {u"RowIdns"_s});
}

void TdmTaxreturn::setUpOwnerFilterdPostCode()
{
    qOwnerFilterdPostCode.addIndex(u"Idx_FPostNumber"_s, {u"OwnerPostNumber"_s});
    // The count and the area sum are active; the contract-time and rent sums are defined but
    // inactive.
    qOwnerFilterdPostCode.addAggregate({u"agCountPostNumber"_s, AggregateKind::Count, u"OwnerPostNumber"_s, true});
    qOwnerFilterdPostCode.addAggregate({u"agSumContractTime"_s, AggregateKind::Sum, u"OwnerContractTime"_s, false});
    qOwnerFilterdPostCode.addAggregate({u"agSumIRentPriceSum"_s, AggregateKind::Sum, u"SumIRentPriceSum"_s, false});
    qOwnerFilterdPostCode.addAggregate({u"agSumArea"_s, AggregateKind::Sum, u"OwnerStateArea"_s, true});
}

void TdmTaxreturn::setUpExemptCalculate()
{
    // Both indexes order by Exmpt alone, so selecting either one by name gives the same order.
    qExemptCalculate.addIndex(u"exmIdxExmpt"_s, {u"Exmpt"_s});
    qExemptCalculate.addIndex(u"exmIdxCity"_s, {u"Exmpt"_s});
    qExemptCalculate.addAggregate({u"Ag_Exmpt"_s, AggregateKind::Sum, u"Exmpt"_s, true});
    qExemptCalculate.addAggregate({u"AggCityExmpt"_s, AggregateKind::Sum, u"Exmpt"_s, true});
    qExemptCalculate.addAggregate({u"ag1"_s, AggregateKind::Sum, u"CityCode"_s, true});
    qExemptCalculate.addAggregate({u"xTotal"_s, AggregateKind::Sum, u"Exmpt"_s, true});
    // Maintenance of these totals is off: nothing reads them.
    qExemptCalculate.setAggregatesActive(false);
}

void TdmTaxreturn::setUpFilterHand()
{
    qFilterHand.addIndex(u"Idx_SumIRemainingPayableTax"_s, {u"SumIRemainingPayableTax"_s});
    qFilterHand.addAggregate(
        {u"agSumSumIRemainingPayableTax"_s, AggregateKind::Sum, u"SumIRemainingPayableTax"_s, true});
}

namespace TaxreturnFilters {

namespace {
bool intNotEqual(const RecordRef &r, QStringView name, qint64 v)
{
    const QVariant &x = r.value(name);
    // A null field yields false. In the filter below, a row therefore passes only when at least
    // one of the three fields is non-null and non-zero.
    return x.isValid() && x.toLongLong() != v;
}
} // namespace

RecordFilter rowIdns(qint64 id)
{
    // The comparison is numeric. A null RowIdns matches no id, including 0.
    return [id](const RecordRef &r) {
        const QVariant &v = r.value(u"RowIdns");
        return v.isValid() && v.toLongLong() == id;
    };
}

RecordFilter notAreaExemptionCandidates()
{
    return [](const RecordRef &r) {
        return intNotEqual(r, u"OwnerStateUserType", 0) || intNotEqual(r, u"OwnerStateUseType", 0)
            || intNotEqual(r, u"IRentType", 0);
    };
}

RecordFilter postNumber(const QString &code)
{
    return [code](const RecordRef &r) {
        const QVariant &v = r.value(u"OwnerPostNumber");
        // Compares the field's text form with the code. A null postal code matches no code.
        return v.isValid() && v.toString() == code;
    };
}

RecordFilter postNumberNotDuplicate(const QString &code)
{
    return [code](const RecordRef &r) {
        const QVariant &v = r.value(u"OwnerPostNumber");
        const QVariant &flag = r.value(u"FlagPostNumber");
        // The row passes only when the code matches and FlagPostNumber is non-null and false. A
        // null flag excludes the row.
        return v.isValid() && v.toString() == code && flag.isValid() && !flag.toBool();
    };
}

} // namespace TaxreturnFilters
