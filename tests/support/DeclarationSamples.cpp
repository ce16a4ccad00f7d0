/*
 * Fills the record and the property rows of a TdmTaxreturn with sample values, opening either
 * dataset when inactive and leaving both in edit mode. saveWithFirstName reloads a stored
 * declaration through DeclarationSet, changes one field and saves it back.
 */
#include "support/DeclarationSamples.h"

#include "app/DeclarationSet.h"
#include "data/TdmTaxreturn.h"

using namespace Qt::StringLiterals;

namespace DeclarationSamples {

void fill(TdmTaxreturn &dm, int rowCount, const QString &nationalCode)
{
    TClientDataSet &e = dm.qEstate;
    if (!e.active())
        e.open();
    e.edit();
    e.setValue(u"EdareKolCode", 36);
    e.setValue(u"NationalCode", nationalCode);
    e.setValue(u"TaxPayerFirstName", u"علي"_s);
    e.setValue(u"TaxPayerLastName", u"رضايي"_s);
    e.setValue(u"FromDate", u"1397/01/01"_s);
    e.setValue(u"ToDate", u"1397/12/29"_s);
    // Unusual values on purpose: a birth date with blanks, an amount already grouped and amounts
    // that are only a dash or a dot.
    e.setValue(u"TaxPayerBirthDate", u"13  /  /"_s);
    e.setValue(u"WorkPlaceAddress1", u"تهران، کوچه 'ياس'"_s);
    e.setValue(u"WorkPlacePostCode1", u"1234567890"_s);
    e.setValue(u"CurrentYearIncome", u"1,234,567,890"_s);
    e.setValue(u"CExemption", u"-"_s);
    e.setValue(u"CTax", u"."_s);
    e.setValue(u"VersionNo", u"1.0.0.1"_s);
    e.setValue(u"SignFlag", u"0"_s);
    e.post();
    e.edit();

    TClientDataSet &o = dm.qOwnerInfo;
    if (!o.active())
        o.open();
    for (int r = 1; r <= rowCount; ++r) {
        o.append();
        o.setValue(u"FId", r);
        o.setValue(u"OwnerPostNumber", u"%1234567890"_s.arg(r).left(10));
        o.setValue(u"OwnerAddress", u"رديف %1"_s.arg(r));
        // Row r gets r times 12 million, grouped: row 2 gives 24,000,000.
        o.setValue(u"IRentPriceSum", u"%1,000,000"_s.arg(r * 12));
        // 100 divided by the row number, so row 3 gets a share with an unending fraction.
        o.setValue(u"OwnerShareAmount", 100.0 / r);
        o.post();
    }
    o.first();
    o.edit();
}

bool saveWithFirstName(const QString &header, const QString &firstName)
{
    TdmTaxreturn dm;
    DeclarationSet set(header);
    // The edit is made on the first record after the load.
    if (!set.load(&dm.qEstate, &dm.qOwnerInfo))
        return false;
    dm.qEstate.first();
    dm.qEstate.edit();
    dm.qEstate.setValue(u"TaxPayerFirstName", firstName);
    dm.qEstate.post();
    // True only when save() returns a value.
    return set.save(&dm.qEstate).has_value();
}

} // namespace DeclarationSamples
