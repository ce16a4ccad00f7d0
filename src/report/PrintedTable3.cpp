/*
 * Holds the one list of table 3 lines that both sheets walk. It is built on the first call and
 * returned by reference, so the order, the numbers and the field names can never differ between
 * the two sheets. Each entry gives the line number, an optional add or deduct prefix, the label,
 * the property row's field, the total's field and, where it is set, the amount flag.
 */
#include "report/PrintedTable3.h"

#include "report/ReportTexts.h"

using namespace ReportTexts;

const QList<PrintedLine> &PrintedTable3::lines()
{
    static const QList<PrintedLine> all = {
        {1, {}, LineA, u"IMortgagePrice", u"IMortgagePriceS"},
        {2, {}, LineB, u"IIncomeOfMortgage", u"IIncomeOfMortgageS"},
        {3, {}, LineC, u"IRentPriceInPeriod", u"IRentPriceInPeriodS"},
        {4, {}, LineD, u"IRentFurniturePrice", u"IRentFurniturePriceS"},
        {5, Add, LineE, u"IPaidCostByRenter", u"IPaidCostByRenterS"},
        {6, {}, LineF, u"IRentPriceSum", u"IRentPriceSumS"},
        {7, {}, LineG, u"IPaymentsForLeasedM53", u"IPaymentsForLeasedM53_S"},
        {8, {}, LineH, u"IRentMinusPayment", u"IRentMinusPaymentS"},
        {9, Deduct, LineI, u"ILeasedLandT7M53", u"ILeasedLandT7M53_S"},
        {10, {}, LineJ, u"IRentExemption150m", u"IRentExemption150m_S"},
        {11, {}, LineK, u"IRentExemption300m", u"IRentExemption300m_S"},
        {12, {}, LineL, u"IRentExemptionOver3Unit", u"IRentExemptionOver3Unit_S"},
        {13, {}, LineM, u"IDiscountSum", u"IDiscountSumS"},
        {14, {}, LineN, u"IIncomeRentNpure", u"IIncomeRentNpureS"},
        {15, Deduct, LineO, u"IPaidRentM55", u"IPaidRentM55_S"},
        {16, {}, LineP, u"IPureIncome", u"IPureIncomeS"},
        {17, Deduct, LineQ, u"ICostReceiptRentM53", u"ICostReceiptRentM53_S"},
        {18, Add, LineR, u"IConstructionByRenterT5M53", u"IConstructionByRenterT5M53_S"},
        {0, {}, DeductExemptions, {}, {}},
        // The shares of table 1 are printed from their numeric copies, except the fourth.
        {19, {}, Table1Row1, u"SumIExempt_M137", {}},
        {20, {}, Table1Row2, u"SumIExempt_Helps", {}},
        {21, {}, Table1Row3, u"SumIExempt_EWageM84_M57", {}},
        {22, {}, Table1Row4, u"Exempt_ETC_T2M57", {}},
        {23, {}, Table1Row5, u"SumIExempt_DamageInExeM165", {}},
        {24, {}, Table1Row6, u"SumIExempt_Tashilat", {}},
        {25, {}, Table1Row7, u"SumIExempt_ETC", {}},
        {26, {}, LineT, u"IExemption", u"IExemptionS"},
        {27, {}, LineU, u"ITaxableIncome", u"ITaxableIncomeS"},
        {28, {}, LineV, u"ITax", u"ITaxS"},
        {29, {}, QuestionIncrease, u"QLastYearIncomeDesc", {}, false},
        {30, {}, QuestionDebtSettled, u"QCurrentYearIncomeDesc", {}, false},
        {31, {}, LastYearIncome, u"ILastYearIncome", {}},
        {32, {}, CurrentYearIncome, u"ICurrentYearIncome", {}},
        {33, {}, LineW3, u"IInCreasePercent", {}, false},
        {34, {}, LineX, u"IDiscountInTaxM131", u"IDiscountInTaxM131_S"},
        {35, {}, LineY, u"IExemptionNationalRelic", u"IExemptionNationalRelicS"},
        {36, {}, LineZ1, u"IPayableTax", u"IPayableTaxS"},
        {37, {}, LineZ2, u"IPaidTax", u"IPaidTaxS"},
        {38, {}, LineZ3, u"IRemainingPayableTax", u"IRemainingPayableTaxS"},
    };
    // A function-local static is built once, and its construction is thread-safe under C++11. The
    // reference stays valid for the rest of the program.
    return all;
}
