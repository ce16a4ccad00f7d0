/*
 * Builds one complete tax declaration in a TdmTaxreturn for the report tests and the benchmark: a
 * single estate record with every printed field set, plus a chosen number of owner rows. Options
 * picks the row count and whether the declaration counts as filed (trace code, export date, sign
 * flag) and what kind it is (print type and earlier trace code). fill() writes the estate record
 * first and then the owner rows. Both datasets are left in edit mode.
 */
#pragma once

#include "data/TdmTaxreturn.h"

#include <QString>

// A complete declaration for printing: one record with every printed field filled and any
// number of property rows. Shared by the report tests and the printing benchmark.
namespace ReportFixture {

using namespace Qt::StringLiterals;

// Switches that tests vary. Every other field takes the fixed values below, so two fixtures differ
// only in these fields.
struct Options {
    // Number of owner rows appended. Zero leaves the owner dataset empty. The report tests expect
    // 6 + max(rows, 1) pages, for example 9 pages for the default 3.
    int rows = 3;
    QString traceCode; // empty: a draft
    // Date the declaration was sent. The tests expect it on a filed cover, both as text and
    // written diagonally.
    QString exportDate;
    QString signFlag; // "1" signed, "2" unsigned
    int printType = 1; // 1 original, 2 replacement, 3 corrective
    QString earlierTraceCode; // ResField5
};

// A filed declaration: a fixed trace code and export date on top of the defaults. signFlag is
// passed through as given, so an empty string gives a filed declaration with no flag.
inline Options sent(const QString &signFlag)
{
    Options o;
    o.traceCode = u"139712345678"_s;
    o.exportDate = u"1398/03/14"_s;
    o.signFlag = signFlag;
    return o;
}

// Opens the estate dataset and sets every field of its single record. The edit on the freshly
// opened, empty dataset supplies that record, as the note at the end of fillOwners describes.
// Amounts are preformatted strings with thousands separators. The totals agree with each other,
// for example 360,000,000 + 1,440,000,000 + 12,000,000 = 1,812,000,000, and 1,812,000,000 −
// 453,000,000 − 215,200,278 = 1,143,799,722. The totals are three times each owner row's values (3
// × 604,000,000), so they match the rows only for the default of three.
inline void fillEstate(TClientDataSet &q, const Options &o)
{
    q.open();
    q.edit();
    // Field name and value pairs, applied in order by the loop below. ResField8 gets the print
    // type as text and PrintType gets it as a number, so both readings of the kind agree. Help
    // rows work out as price × percent: 1,000,000 × 20% = 200,000 and 555 × 50% rounds to 278.
    // Their sum, 200,278, is also the value of Exempt_Helps.
    const std::pair<const char16_t *, QVariant> values[] = {
        {u"EdareKolCode", 36},
        {u"TraceCode", o.traceCode},
        {u"ExportDate", o.exportDate},
        {u"FromDate", u"1397/01/01"_s},
        {u"ToDate", u"1397/12/29"_s},
        {u"MaleOrFemaleFlag", 1},
        {u"TaxPayerFirstName", u"محمدرضا"_s},
        {u"TaxPayerLastName", u"فرهمند"_s},
        {u"TaxPayerFatherName", u"حسين"_s},
        {u"TaxPayerBirthDate", u"1355/06/21"_s},
        {u"TaxPayerBirthPlace", u"اصفهان"_s},
        {u"TaxPayerIDNO", u"1254"_s},
        {u"TaxPayerSerial", u"452187"_s},
        {u"TaxPayerSeri1", u"12"_s},
        {u"TaxPayerSeri2", u"ج"_s},
        {u"TaxPayerNationality", 0},
        {u"TaxPayerNatCountry", 98},
        {u"TaxPayerLivingCountry", 98},
        {u"TaxPayerCellPhone", u"09121234567"_s},
        {u"TaxPayerPreTel", u"021"_s},
        {u"TaxPayerTel", u"88776655"_s},
        {u"TaxPayerPreFax", u"021"_s},
        {u"TaxPayerFax", u"88776656"_s},
        {u"NationalCode", u"0012345679"_s},
        {u"WorkPlaceProvince1", 7},
        {u"WorkPlaceCity1", u"تهران"_s},
        {u"WorkPlaceAddress1", u"خيابان وليعصر، کوچه نسترن، پلاک 12، واحد 4"_s},
        {u"WorkPlacePostCode1", u"1434567891"_s},
        {u"PelakAsli", u"4512"_s},
        {u"PelakFarei", u"87"_s},
        {u"PelakBakhsh", u"11"_s},
        {u"QJustIncomeFlag", 0},
        {u"QJustIncomeFlagTbl1", 1},
        {u"QMinorChild", 0},
        {u"QHelpM172", 1},
        {u"TaxReturnRentType", 0},
        {u"Exempt_M137", u"10,000,000"_s},
        {u"Exempt_Helps", u"200,278"_s},
        {u"Exempt_EWageM84_M57", u"216,000,000"_s},
        {u"Exempt_ETC_T2M57", u"16,000,000"_s},
        {u"Exempt_DamageInExeM165", u""_s},
        {u"Exempt_Tashilat", u"5,000,000"_s},
        {u"Exempt_ETC", u""_s},
        {u"ExemptSum", u"215,200,278"_s},
        {u"IMortgagePriceS", u"3,000,000,000"_s},
        {u"IIncomeOfMortgageS", u"360,000,000"_s},
        {u"IRentPriceInPeriodS", u"1,440,000,000"_s},
        {u"IRentFurniturePriceS", u""_s},
        {u"IPaidCostByRenterS", u"12,000,000"_s},
        {u"IRentPriceSumS", u"1,812,000,000"_s},
        {u"IDiscountSumS", u"0"_s},
        {u"IIncomeRentNpureS", u"1,812,000,000"_s},
        {u"IPureIncomeS", u"1,812,000,000"_s},
        {u"ICostReceiptRentM53_S", u"453,000,000"_s},
        {u"IExemptionS", u"215,200,278"_s},
        {u"ITaxableIncomeS", u"1,143,799,722"_s},
        {u"ITaxS", u"210,949,931"_s},
        {u"IPayableTaxS", u"210,949,931"_s},
        {u"IPaidTaxS", u""_s},
        {u"IRemainingPayableTaxS", u"210,949,931"_s},
        {u"HelpDesc1", u"کمک به مدرسه"_s},
        {u"HelpRecieverName1", u"مدرسه نيکان"_s},
        {u"HelpRecieverAcountNo1", u"0101234567001"_s},
        {u"HelpType1", 0},
        {u"HelpFlag1", 0},
        {u"HelpPayDate1", u"1397/08/01"_s},
        {u"HelpPrice1", u"1,000,000"_s},
        {u"HelpTaxableIncomePercent1", u"20"_s},
        {u"HelpAcceptable1", u"200,000"_s},
        {u"HelpDesc2", u"کمک به کتابخانه"_s},
        {u"HelpRecieverName2", u"کتابخانه محله"_s},
        {u"HelpType2", 2},
        {u"HelpFlag2", 1},
        {u"HelpPayDate2", u"1397/10/11"_s},
        {u"HelpPrice2", u"555"_s},
        {u"HelpTaxableIncomePercent2", u"50"_s},
        {u"HelpAcceptable2", u"278"_s},
        {u"HelpPriceS", u"1,000,555"_s},
        {u"HelpAcceptableS", u"200,278"_s},
        {u"ResField5", o.earlierTraceCode},
        {u"ResField8", QString::number(o.printType)},
        {u"IssuerType", 0},
        {u"AgentFirstName", u"محمدرضا"_s},
        {u"AgentLastName", u"فرهمند"_s},
        {u"AgentFatherName", u"حسين"_s},
        {u"AgentIdNo", u"1254"_s},
        {u"AgentNationalCode", u"0012345679"_s},
        {u"VersionNo", u"1.0.0.1"_s},
        {u"SignFlag", o.signFlag},
        {u"PrintType", o.printType},
    };
    // Field names are char16_t literals, so each is wrapped in a QStringView to match setValue.
    for (const auto &[field, value] : values)
        q.setValue(QStringView(field), value);
    // Post commits the record and the second edit puts it back into edit mode. Printing therefore
    // always runs against a dataset in edit state, and printingLeavesTheDatasetsAlone checks that
    // this state survives.
    q.post();
    q.edit();
}

// Appends and posts o.rows owner rows. Each row gets the same values except the parts derived from
// its 1-based number n, so printed blocks can be told apart. Afterwards the current row is put
// back into edit mode.
inline void fillOwners(TClientDataSet &q, const Options &o)
{
    q.open();
    // Each row is appended, filled and posted on its own, so a failure in one row does not affect
    // the rows before it.
    for (int i = 0; i < o.rows; ++i) {
        q.append();
        // 1-based row number, used in the tenant name, contract number, trace code, sub plaque and
        // address.
        const QString n = QString::number(i + 1);
        // Zero-padded codes come from the row index. National code row 0: "00" + "34567890" =
        // "0034567890". Row 2: "0034567892". Post number row 0: "14" + "34567800". IPeriod is 0 on
        // the second row only, giving a zero period to print. FId and TraceCode are set on the
        // first row only; later rows get a null FId and an empty trace code. Each row totals
        // 120,000,000 + 480,000,000 + 4,000,000 = 604,000,000, and 151,000,000 is a quarter of
        // that.
        const std::pair<const char16_t *, QVariant> values[] = {
            {u"OwnerFlag", 0},
            {u"OwnerFlagDes", u"حقيقي"_s},
            {u"OwnerNationality", 0},
            {u"OwnerNationalityDesc", u"ايراني"_s},
            {u"OwnerFirstName", u"سارا"_s},
            {u"OwnerLastName", u"مستاجر شماره "_s + n},
            {u"OwnerNationalCode", u"00%1"_s.arg(34567890 + i, 8, 10, QChar(u'0'))},
            {u"OwnerContractNo", u"ق-"_s + n},
            {u"OwnerContractDate", u"1397/02/15"_s},
            {u"OwnerTraceCode", u"78451236"_s + n},
            {u"OwnerShareType", 0},
            {u"OwnerShareTypeDesc", u"دانگ"_s},
            {u"OwnerShareAmount", 6.0},
            {u"OwnerContractTime", 12},
            {u"OwnerContractType", 2},
            {u"OwnerContractTypeDes", u"رهن و اجاره"_s},
            {u"OwnerPostNumber", u"14%1"_s.arg(34567800 + i, 8, 10, QChar(u'0'))},
            {u"OwnerRegPlaqueMain", u"4512"_s},
            {u"OwnerRegPlaqueSub", n},
            {u"OwnerRegPlaquePart", u"11"_s},
            {u"OwnerStateType", 2},
            {u"OwnerStateTypeDes", u"عرصه و اعيان"_s},
            {u"OwnerStateArea", 85.5},
            {u"OwnerStateUserType", 0},
            {u"OwnerStateUserTypeDes", u"مسکوني"_s},
            {u"OwnerStateUseType", 0},
            {u"OwnerStateUseTypeDes", u"مسکوني"_s},
            {u"OwnerEdareKol", 36},
            {u"OwnerEdareKolDesc", u"مرکز تهران"_s},
            {u"OwnerProvince", 7},
            {u"OwnerProvinceDesc", u"تهران"_s},
            {u"OwnerCityCode", 82},
            {u"OwnerCityDesc", u"تهران"_s},
            {u"OwnerMinyCityDesc", u"تهران"_s},
            {u"OwnerAddress", u"خيابان آزادي، کوچه ياس، پلاک "_s + n},
            {u"IRentType", 0},
            {u"IRentTypeDes", u"دست اول"_s},
            {u"IPeriodOfPayRent", 2},
            {u"IPeriodOfPayRentDes", u"ماهانه"_s},
            {u"IPeriod", i == 1 ? 0 : 12},
            {u"IMortgagePrice", u"1000000000"_s},
            {u"IIncomeOfMortgage", u"120000000"_s},
            {u"IRentPriceInPeriod", u"480000000"_s},
            {u"IPaidCostByRenter", u"4000000"_s},
            {u"IRentPriceSum", u"604000000"_s},
            {u"IDiscountSum", u"0"_s},
            {u"IIncomeRentNpure", u"604000000"_s},
            {u"IPureIncome", u"604000000"_s},
            {u"ICostReceiptRentM53", u"151000000"_s},
            {u"SumIExempt_M137", 3333333.0},
            {u"Exempt_ETC_T2M57", u"5333333"_s},
            {u"IExemption", u"71733426"_s},
            {u"ITaxableIncome", u"381266574"_s},
            {u"ITax", u"57189986"_s},
            {u"QLastYearIncomeDesc", u"خير"_s},
            {u"QCurrentYearIncomeDesc", u"بلي"_s},
            {u"IInCreasePercent", u"0"_s},
            {u"IPayableTax", u"57189986"_s},
            {u"IRemainingPayableTax", u"57189986"_s},
            {u"IMortgagePriceTemp", u"خير"_s},
            {u"FId", i == 0 ? QVariant(1) : QVariant()},
            {u"TraceCode", i == 0 ? QVariant(o.traceCode) : QVariant(QString())},
        };
        for (const auto &[field, value] : values)
            q.setValue(QStringView(field), value);
        // Post before the next append, so every row is committed and none is left half filled.
        q.post();
    }
    // Edit mode on an empty dataset would append a row; a declaration without rows stays empty.
    if (o.rows > 0)
        q.edit();
}

// Fills the estate first, then the owner rows.
inline void fill(TdmTaxreturn &dm, const Options &o)
{
    fillEstate(dm.qEstate, o);
    fillOwners(dm.qOwnerInfo, o);
}

} // namespace ReportFixture
