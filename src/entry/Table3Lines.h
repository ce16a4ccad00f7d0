#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The lines of table 3 (declared income and tax of one property row), in the order of the
// form. Each line has one plain edit on the form, one amount field in the row with its
// numeric copy, and one declaration total in qEstate (the increase percent w3 excepted).
enum class Table3Line : int {
    IMortgagePrice, // a  deposit
    IIncomeOfMortgage, // b  rent equivalent of the deposit
    IRentPriceInPeriod, // c  rent received
    IRentFurniturePrice, // d  furniture and machinery rent
    IPaidCostByRenter, // e  landlord's costs paid by the tenant
    IRentPriceSum, // f  total rent received
    IPaymentsForLeasedM53, // g  payments for the leased property (sublease)
    IRentMinusPayment, // h  received minus paid (sublease)
    ILeasedLandT7M53, // i  rent paid for the land
    IRentExemption150m, // j  area exemption, Tehran
    IRentExemption300m, // k  area exemption, elsewhere
    IRentExemptionOver3Unit, // l  over-three-units exemption
    IDiscountSum, // m  total deductions
    IIncomeRentNpure, // n  gross rent income
    IPaidRentM55, // o  rent paid under article 55
    IPureIncome, // p  net income
    ICostReceiptRentM53, // q  25 % allowance
    IConstructionByRenterT5M53, // r  50 % of the tenant's improvements
    Exempt_M137, // s1 .. s7: the row's shares of table 1
    Exempt_Helps,
    Exempt_EWageM84_M57,
    Exempt_ETC_T2M57,
    Exempt_DamageInExeM165,
    Exempt_Tashilat,
    Exempt_ETC,
    IExemption, // t  total exemptions
    ITaxableIncome, // u  taxable income
    ITax, // v  tax
    ILastYearIncome, // w1 previous year's declared taxable income
    ICurrentYearIncome, // w2 this year's
    IInCreasePercent, // w3 increase in percent
    IDiscountInTaxM131, // x  rate discount
    IExemptionNationalRelic, // y  national-heritage exemption
    IPayableTax, // z1 remaining tax due
    IPaidTax, // z2 payments made
    IRemainingPayableTax, // z3 remaining payable tax
};
inline constexpr int Table3LineCount = 36;

struct Table3LineInfo {
    Table3Line line;
    QStringView letter; // "a" .. "z3", the line's mark on the paper form
    QStringView field; // amount field of the row (text)
    QStringView sumField; // its numeric copy; empty for w3
    QStringView editName; // object name of the form's edit
    QStringView totalField; // declaration total in qEstate; empty for w3
    QStringView aggregate; // qOwnerInfo aggregate behind the total; empty for w3
    bool typed; // entered by the user (the others are computed)
};

const Table3LineInfo &table3LineInfo(Table3Line line);
inline int table3Index(Table3Line line)
{
    return static_cast<int>(line);
}
inline Table3Line table3LineAt(int index)
{
    return static_cast<Table3Line>(index);
}
std::optional<Table3Line> table3LineByField(QStringView field);
std::optional<Table3Line> table3LineByEdit(QStringView editName);
std::optional<Table3Line> table3LineByLetter(QStringView letter);
