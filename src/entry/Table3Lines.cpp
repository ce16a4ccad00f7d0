/*
 * Describes every table-3 line in one constant table and looks lines up in it. A line's details
 * are found by using the enum's integer value as the array index. The name lookups scan the table
 * in form order and return the first entry whose chosen key equals the query. The enum in the
 * header and this table must therefore list the lines in the same order and have the same count,
 * 36.
 */
#include "entry/Table3Lines.h"

#include <array>

namespace {

using L = Table3Line;

// Entry order is the lookup key. Entry i must describe table3LineAt(i), because table3LineInfo
// reads lines[i] without searching. For example, IRentPriceSum has value 5 and reads the sixth
// entry, letter "f". Only w3 (IInCreasePercent) has empty sumField, totalField and aggregate, so
// it has no declaration total. The last flag marks lines the user types; false marks lines the
// chain computes.
constexpr std::array<Table3LineInfo, Table3LineCount> lines = {{
    {L::IMortgagePrice, u"a", u"IMortgagePrice", u"SumIMortgagePrice", u"edt_IMortgagePrice1", u"IMortgagePriceS",
        u"Ag_SumIMortgagePrice", true},
    {L::IIncomeOfMortgage, u"b", u"IIncomeOfMortgage", u"SumIIncomeOfMortgage", u"edt_IncomeOfMortgage1",
        u"IIncomeOfMortgageS", u"AgSumIIncomeOfMortgage", true},
    {L::IRentPriceInPeriod, u"c", u"IRentPriceInPeriod", u"SumIRentPriceInPeriod", u"edt_IRentPriceInPeriod1",
        u"IRentPriceInPeriodS", u"AgSumIRentPriceInPeriod", true},
    {L::IRentFurniturePrice, u"d", u"IRentFurniturePrice", u"SumIRentFurniturePrice", u"edt_RentFurniturePrice",
        u"IRentFurniturePriceS", u"AgSumIRentFurniturePrice", true},
    {L::IPaidCostByRenter, u"e", u"IPaidCostByRenter", u"SumIPaidCostByRenter", u"edt_IPaidCostByRenter1",
        u"IPaidCostByRenterS", u"AgSumIPaidCostByRenter", true},
    {L::IRentPriceSum, u"f", u"IRentPriceSum", u"SumIRentPriceSum", u"edt_IRentPriceSum1", u"IRentPriceSumS",
        u"AgSumIRentPriceSum", false},
    {L::IPaymentsForLeasedM53, u"g", u"IPaymentsForLeasedM53", u"SumIPaymentsForLeasedM53",
        u"edt_IPaymentsForLeasedM53_1", u"IPaymentsForLeasedM53_S", u"AgSumIPaymentsForLeasedM53", true},
    {L::IRentMinusPayment, u"h", u"IRentMinusPayment", u"SumIRentMinusPayment", u"edt_IRentMinusPayment1",
        u"IRentMinusPaymentS", u"AgSumIRentMinusPayment", false},
    {L::ILeasedLandT7M53, u"i", u"ILeasedLandT7M53", u"SumILeasedLandT7M53", u"edt_ILeasedLandT7M53_1",
        u"ILeasedLandT7M53_S", u"AgSumILeasedLandT7M53", true},
    {L::IRentExemption150m, u"j", u"IRentExemption150m", u"SumIRentExemption150m", u"edt_IRentExemption150m_1",
        u"IRentExemption150m_S", u"AgSumIRentExemption150m", false},
    {L::IRentExemption300m, u"k", u"IRentExemption300m", u"SumIRentExemption300m", u"edt_IRentExemption300m_1",
        u"IRentExemption300m_S", u"AgSumIRentExemption300m", false},
    {L::IRentExemptionOver3Unit, u"l", u"IRentExemptionOver3Unit", u"SumIRentExemptionOver3Unit",
        u"edt_IRentExemptionOver3Unit_1", u"IRentExemptionOver3Unit_S", u"AgSumIOver3Unit", true},
    {L::IDiscountSum, u"m", u"IDiscountSum", u"SumIDiscountSum", u"edt_IDiscountSum1", u"IDiscountSumS",
        u"AgSumIDiscountSum", false},
    {L::IIncomeRentNpure, u"n", u"IIncomeRentNpure", u"SumIIncomeRentNpure", u"edt_IIncomeRentNpure1",
        u"IIncomeRentNpureS", u"AgSumIIncomeRentNpure", false},
    {L::IPaidRentM55, u"o", u"IPaidRentM55", u"SumIPaidRentM55", u"edt_IPaidRentM55_1", u"IPaidRentM55_S",
        u"AgSumIPaidRentM55", true},
    {L::IPureIncome, u"p", u"IPureIncome", u"SumIPureIncome", u"edt_IPureIncome1", u"IPureIncomeS", u"AgSumIPureIncome",
        false},
    {L::ICostReceiptRentM53, u"q", u"ICostReceiptRentM53", u"SumICostReceiptRentM53", u"edt_ICostReceiptRentM53_1",
        u"ICostReceiptRentM53_S", u"AgSumICostReceiptRentM53", false},
    {L::IConstructionByRenterT5M53, u"r", u"IConstructionByRenterT5M53", u"SumIConstructionByRenterT5M53",
        u"edt_IConstructionByRenterT5M53_1", u"IConstructionByRenterT5M53_S", u"AgSumIConstructionByRenterT5M53", true},
    {L::Exempt_M137, u"s1", u"Exempt_M137", u"SumIExempt_M137", u"edt_Exempt_M137", u"Exempt_M137S",
        u"AgSumIExemptM137", true},
    {L::Exempt_Helps, u"s2", u"Exempt_Helps", u"SumIExempt_Helps", u"edt_Exempt_Helps", u"Exempt_HelpsS",
        u"AgSumIExemptHelps", true},
    {L::Exempt_EWageM84_M57, u"s3", u"Exempt_EWageM84_M57", u"SumIExempt_EWageM84_M57", u"edt_Exempt_EWageM84_M57",
        u"Exempt_EWageM84_M57S", u"AgSumIExemptEWageM84M57", true},
    {L::Exempt_ETC_T2M57, u"s4", u"Exempt_ETC_T2M57", u"SumIExempt_ETC_T2M57", u"edt_Exempt_ETC_T2M57",
        u"Exempt_ETC_T2M57S", u"AgSumIExemptETCT2M57", true},
    {L::Exempt_DamageInExeM165, u"s5", u"Exempt_DamageInExeM165", u"SumIExempt_DamageInExeM165",
        u"edt_Exempt_DamageInExeM165", u"Exempt_DamageInExeM165S", u"AgSumIExemptDamageInExeM165", true},
    {L::Exempt_Tashilat, u"s6", u"Exempt_Tashilat", u"SumIExempt_Tashilat", u"edt_Exempt_Tashilat", u"Exempt_TashilatS",
        u"AgSumIExemptTashilat", true},
    {L::Exempt_ETC, u"s7", u"Exempt_ETC", u"SumIExempt_ETC", u"edt_Exempt_ETC", u"Exempt_ETCS", u"AgSumIExemptETC",
        true},
    {L::IExemption, u"t", u"IExemption", u"SumIExemption", u"edt_IExemption1", u"IExemptionS", u"agSumIExemption",
        false},
    {L::ITaxableIncome, u"u", u"ITaxableIncome", u"SumITaxableIncome", u"edt_ITaxableIncome1", u"ITaxableIncomeS",
        u"AgSumITaxableIncome", false},
    {L::ITax, u"v", u"ITax", u"SumITax", u"edt_ITax1", u"ITaxS", u"AgSumITax", false},
    {L::ILastYearIncome, u"w1", u"ILastYearIncome", u"SumILastYearIncome", u"edt_LastYearIncome", u"LastYearIncome",
        u"AgSumILastYearIncome", true},
    {L::ICurrentYearIncome, u"w2", u"ICurrentYearIncome", u"SumICurrentYearIncome", u"edt_CurrentYearIncome",
        u"CurrentYearIncome", u"AgSumICurrentYearIncome", true},
    {L::IInCreasePercent, u"w3", u"IInCreasePercent", u"", u"edt_InCreasePercent", u"", u"", false},
    {L::IDiscountInTaxM131, u"x", u"IDiscountInTaxM131", u"SumIDiscountInTaxM131", u"edt_IDiscountInTaxM131_1",
        u"IDiscountInTaxM131_S", u"AgSumIDiscountInTaxM131", false},
    {L::IExemptionNationalRelic, u"y", u"IExemptionNationalRelic", u"SumIExemptionNationalRelic",
        u"edt_IExemptionNationalRelic1", u"IExemptionNationalRelicS", u"AgSumIExemptionNationalRelic", true},
    {L::IPayableTax, u"z1", u"IPayableTax", u"SumIPayableTax", u"edt_IPayableTax1", u"IPayableTaxS",
        u"AgSumIPayableTax", false},
    {L::IPaidTax, u"z2", u"IPaidTax", u"SumIPaidTax", u"edt_IPaidTax1", u"IPaidTaxS", u"AgSumIPaidTax", true},
    {L::IRemainingPayableTax, u"z3", u"IRemainingPayableTax", u"SumIRemainingPayableTax", u"edt_IRemainingPayableTax1",
        u"IRemainingPayableTaxS", u"AgSumIRemainingPayableTax", false},
}};

// Linear search over all 36 entries, with `key` choosing which name column to compare. The
// comparison is exact and case-sensitive. Because entries are visited in form order, a duplicated
// key would resolve to the earlier line.
template <typename Key> std::optional<Table3Line> find(QStringView wanted, Key key)
{
    for (const Table3LineInfo &info : lines) {
        // An empty query never matches, even against an entry whose chosen column is empty. So a
        // lookup with "" returns nullopt instead of the first entry with that blank column, such
        // as w3's blank totals.
        if (key(info) == wanted && !wanted.isEmpty())
            return info.line;
    }
    // Reached when no entry matches. For example, letter "s" alone finds nothing, because the
    // exemption shares are marked "s1" to "s7".
    return std::nullopt;
}

} // namespace

// Constant-time access to a line's names and typed flag.
const Table3LineInfo &table3LineInfo(Table3Line line)
{
    // The line must be a declared enumerator (index 0 to 35). std::array's operator[] does not
    // check the index, so a value cast from outside that range reads past the table.
    return lines[size_t(table3Index(line))];
}

// Maps a row amount field name, such as "IPaidTax", to its line (z2). Numeric copies like
// "IPaidTaxS" are not matched here, because only the field column is compared.
std::optional<Table3Line> table3LineByField(QStringView field)
{
    return find(field, [](const Table3LineInfo &i) { return i.field; });
}

// Maps a form edit's object name to its line. For example, "edt_RentFurniturePrice" gives
// IRentFurniturePrice (d). Edit names do not all follow one pattern, so only the exact names in
// the table resolve.
std::optional<Table3Line> table3LineByEdit(QStringView editName)
{
    return find(editName, [](const Table3LineInfo &i) { return i.editName; });
}

// Maps a paper-form mark to its line. For example, "w3" gives IInCreasePercent and "z3" gives
// IRemainingPayableTax.
std::optional<Table3Line> table3LineByLetter(QStringView letter)
{
    return find(letter, [](const Table3LineInfo &i) { return i.letter; });
}
