/*
 * Writes the entry form's header controls into the declaration record. applyControls puts the
 * record into edit mode, then writes the codes, phone numbers, dates, answers and flags, and it
 * does not post the record. A control with a negative index, or an answer outside its range,
 * leaves its field as it is. Dates pass through storedDate. The function returns the directorate
 * code it wrote, or an empty text when no directorate was chosen.
 */
#include "entry/HeaderSave.h"

#include "common/ReferenceTables.h"
#include "common/SolarDate.h"
#include "data/TClientDataSet.h"
#include "entry/ControlStateRules.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace HeaderSave {

QString programVersion()
{
    // Four numbers whatever the version string holds, as the version resource gives them.
    const QStringList parts = QStringLiteral(KELVORA_VERSION_STRING).split(u'.');
    QStringList four;
    for (int i = 0; i < 4; ++i)
        four << QString::number(i < parts.size() ? parts[i].toInt() : 0);
    return four.join(u'.');
}

QString storedDate(const QString &shown)
{
    QString t = NormalizeDateText(shown);
    qsizetype end = t.size();
    // Only trailing spaces are removed from the normalized text; leading ones stay.
    while (end > 0 && t.at(end - 1) == u' ')
        --end;
    t.truncate(end);
    return t;
}

QString applyControls(TClientDataSet &e, const HeaderControls &c)
{
    e.edit();
    if (c.provinceIndex >= 0)
        e.setValue(u"WorkPlaceProvince1", ProvinceIndexToStr(c.provinceIndex).toInt());
    // The two post code parts are joined with no separator, and the field is written even when
    // both are empty.
    e.setValue(u"WorkPlacePostCode1", c.postCode1 + c.postCode2);

    QString directorateCode;
    // Hoze is the directorate code followed by the office code. Both fields are skipped when no
    // directorate is chosen, and the return stays empty.
    if (c.directorateIndex >= 0) {
        directorateCode = EdareKolIndexToCode(c.directorateIndex);
        e.setValue(u"EdareKolCode", directorateCode.toInt());
        e.setValue(u"Hoze", directorateCode + c.officeCode);
    }

    // Each non-empty number gets its fixed prefix, so "21" becomes "021". An empty number writes a
    // null text.
    e.setValue(u"TaxPayerPreTel", c.preTel.isEmpty() ? QString() : u"0"_s + c.preTel);
    e.setValue(u"TaxPayerPreFax", c.preFax.isEmpty() ? QString() : u"0"_s + c.preFax);
    e.setValue(u"TaxPayerCellPhone", c.mobile.isEmpty() ? QString() : u"09"_s + c.mobile);

    e.setValue(u"FromDate", storedDate(c.fromDate));
    e.setValue(u"ToDate", storedDate(c.toDate));
    e.setValue(u"TaxPayerBirthDate", storedDate(c.birthDate));
    e.setValue(u"HelpPayDate1", storedDate(c.helpPayDate1));
    e.setValue(u"HelpPayDate2", storedDate(c.helpPayDate2));
    e.setValue(u"HelpPayDate3", storedDate(c.helpPayDate3));
    e.setValue(u"AgentLicenseDate", storedDate(c.agentLicenseDate));

    // Only 0 or 1 is written. Any other value, such as -1, leaves the answer stored before.
    const auto answer = [&](QStringView field, int value) {
        if (value == 0 || value == 1)
            e.setValue(field, value);
    };
    answer(u"QJustIncomeFlag", c.justIncome);
    answer(u"QMinorChild", c.minorChild);
    answer(u"QJustIncomeFlagTbl1", c.justIncomeTbl1);
    answer(u"QNationalRelic", c.nationalRelic);
    answer(u"QHelpM172", c.helpM172);
    // Rent types outside 0..2 are not written.
    if (c.rentType >= 0 && c.rentType <= 2)
        e.setValue(u"TaxReturnRentType", c.rentType);

    if (c.maleOrFemale >= 0)
        e.setValue(u"MaleOrFemaleFlag", c.maleOrFemale);
    for (int n = 0; n < 4; ++n) {
        // A row's type is written only together with its flag, and both are skipped when the flag
        // is negative.
        if (c.helpFlag[n] >= 0) {
            e.setValue(u"HelpFlag%1"_s.arg(n + 1), c.helpFlag[n]);
            e.setValue(u"HelpType%1"_s.arg(n + 1), c.helpType[n]);
        }
    }
    if (c.issuerType >= 0)
        e.setValue(u"IssuerType", c.issuerType);
    if (c.auditorFlag >= 0)
        e.setValue(u"AuditorFlag", c.auditorFlag);

    // VersionNo is written on every call, without a range test.
    e.setValue(u"VersionNo", c.versionNo);

    const QString kind = printTypeCode(c.declarationKind);
    // PrintType gets the code as a number and ResField8 gets it as text. Kind 0 also empties
    // ResField5.
    if (!kind.isEmpty()) {
        e.setValue(u"PrintType", kind.toInt());
        e.setValue(u"ResField8", kind);
        if (c.declarationKind == 0)
            e.setValue(u"ResField5", QString());
    }
    return directorateCode;
}

} // namespace HeaderSave
