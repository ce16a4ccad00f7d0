// The completeness check before sending a declaration of 402 property rows, all of them
// complete and consistent, so every test runs and none stops early. Budget: 20 ms.
#include "BenchMain.h"

#include "app/CompletenessCheck.h"
#include "app/CompletenessTexts.h"
#include "common/AmountText.h"
#include "data/TdmTaxreturn.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Also reported as the rows counter so the timing can be read per row.
constexpr int RowCount = 402;

// Built once by declaration() and shared by the check and its lower bound, so both read the same
// rows.
struct Declaration {
    TdmTaxreturn dm;

    // The header record must be open and in edit mode before its fields are set. Each row is
    // appended, filled and posted in turn.
    Declaration()
    {
        auto &e = dm.qEstate;
        e.open();
        e.edit();
        // Each field is set by name through setValue, so a field name the data set lacks fails
        // there and not at compile time.
        const std::pair<const char16_t *, QVariant> record[] = {
            {u"TaxPayerFirstName", u"علي"_s},
            {u"TaxPayerLastName", u"احمدي"_s},
            {u"TaxPayerFatherName", u"محمد"_s},
            {u"MaleOrFemaleFlag", 0},
            {u"TaxPayerBirthDate", u"1350/01/01"_s},
            {u"TaxPayerBirthPlace", u"تهران"_s},
            {u"TaxPayerSerial", u"123456"_s},
            {u"TaxPayerNationality", 0},
            {u"TaxPayerCellPhone", u"09121234567"_s},
            {u"TaxPayerTel", u"88888888"_s},
            {u"WorkPlaceProvince1", 7},
            {u"WorkPlaceCity1", u"تهران"_s},
            {u"WorkPlaceAddress1", u"خيابان آزادي"_s},
            {u"FromDate", u"1397/01/01"_s},
            {u"ToDate", u"1397/12/29"_s},
            {u"QJustIncomeFlag", 0},
            {u"QJustIncomeFlagTbl1", 0},
            {u"QMinorChild", 1},
            {u"QHelpM172", 0},
            {u"TaxReturnRentType", 0},
            {u"AgentFirstName", u"رضا"_s},
            {u"AgentLastName", u"کريمي"_s},
        };
        for (const auto &[name, value] : record)
            e.setValue(QStringView(name), value);

        auto &rows = dm.qOwnerInfo;
        rows.open();
        // For i = 0 the amounts are rent 100000000, cost 25000000 and taxable 75000000. For i =
        // 401 they are 100401000, 25100250 and 75300750. The rent is a multiple of 4, so the
        // integer division leaves no remainder and the figures stay consistent.
        for (int i = 0; i < RowCount; ++i) {
            rows.append();
            const QString rent = QString::number(100000000 + 1000 * i);
            const QString cost = QString::number((100000000 + 1000 * i) / 4);
            const QString taxable = QString::number(100000000 + 1000 * i - (100000000 + 1000 * i) / 4);
            const std::pair<const char16_t *, QVariant> row[] = {
                {u"OwnerFlag", 0},
                {u"OwnerLastName", u"رضايي"_s},
                {u"OwnerNationalCode", u"1284567893"_s},
                {u"OwnerContractDate", u"1397/01/01"_s},
                {u"OwnerShareType", 0},
                {u"OwnerShareAmount", 6.0},
                {u"OwnerContractTime", 12},
                {u"OwnerContractType", 0},
                {u"OwnerPostNumber", QString::number(1314667891LL + i)},
                {u"OwnerStateType", 0},
                {u"OwnerStateUserType", 0},
                {u"OwnerStateUseType", 0},
                {u"OwnerEdareKol", 1},
                {u"OwnerProvince", 7},
                {u"OwnerCityCode", 1},
                {u"OwnerMinyCityCode", 1},
                {u"OwnerAddress", u"پلاک 2"_s},
                {u"Priority", i + 1},
                {u"IRentType", 0},
                {u"IPeriodOfPayRent", 0},
                {u"IMortgagePrice", u"1000000"_s},
                {u"IIncomeOfMortgage", u"0"_s},
                {u"IRentPriceInPeriod", rent},
                {u"IRentFurniturePrice", u"0"_s},
                {u"IPaidCostByRenter", u"0"_s},
                {u"IRentPriceSum", rent},
                {u"IDiscountSum", u"0"_s},
                {u"IIncomeRentNpure", rent},
                {u"IPaidRentM55", u"0"_s},
                {u"IPureIncome", rent},
                {u"ICostReceiptRentM53", cost},
                {u"IConstructionByRenterT5M53", u"0"_s},
                {u"IExemption", u"0"_s},
                {u"ITaxableIncome", taxable},
                {u"ITax", u"9000000"_s},
                {u"IDiscountInTaxM131", u"0"_s},
                {u"IPayableTax", u"9000000"_s},
                {u"IPaidTax", u"1000000"_s},
                {u"IRemainingPayableTax", u"8000000"_s},
                {u"FlagPostNumber", false},
                {u"FId", i + 1},
            };
            for (const auto &[name, value] : row)
                rows.setValue(QStringView(name), value);
            rows.post();
        }

        // The declaration's totals agree with its columns.
        for (const auto &column : CompletenessTexts::TotalColumns) {
            // Totals with no per-row column have no source to add up and are left unset here.
            if (column.rowField.isEmpty())
                continue;
            // A row whose text does not parse as an amount adds 0 to the sum.
            long double sum = 0;
            for (const RecordValues &r : rows.records())
                sum += CalUnSeparateMain(r[rows.field(column.rowField)].toString()).value_or(0);
            // The sum is written back as formatted text, matching the way the rows store their
            // amounts.
            e.setValue(column.totalField, FormatAmount(sum));
        }
        // This comes after the totals loop, which may have written IExemptionS, so the copy sees
        // the summed value.
        e.setValue(u"ExemptSum", e.value(u"IExemptionS"));
        // The header is posted and then put back into edit mode, and the check receives it in that
        // state.
        e.post();
        e.edit();
    }
};

// The function-local static is built on its first call, which comes before the timed loop, so
// building 402 rows is never timed.
Declaration &declaration()
{
    static Declaration d;
    return d;
}

void BM_CompletenessCheck(benchmark::State &state)
{
    Declaration &d = declaration();
    for (auto _ : state) {
        // DoNotOptimize keeps the call from being dropped as unused.
        const CompletenessResult r = CompletenessCheck::procControl(d.dm.qEstate, d.dm.qOwnerInfo);
        benchmark::DoNotOptimize(r.count);
        // An incomplete result would mean the check stopped early, so the run is marked as an
        // error with the first message line (empty if there is none), and break ends the loop at
        // once.
        if (!r.complete()) {
            state.SkipWithError(qPrintable(u"the declaration is not complete: "_s + r.lines.value(0)));
            break;
        }
    }
    // Counters are set after the loop. PairedReporter compares this 20 ms budget with the measured
    // time.
    state.counters["budget_ms"] = 20;
    state.counters["rows"] = RowCount;
}
BENCHMARK(BM_CompletenessCheck)->Unit(benchmark::kMillisecond);

// What any check has to do: read every amount of every row once as a number and add it to its
// column.
void BM_CompletenessCheck_LowerBound(benchmark::State &state)
{
    Declaration &d = declaration();
    const TClientDataSet &rows = d.dm.qOwnerInfo;
    // Column indices are resolved once, outside the timed loop, using the same filter as the
    // constructor, so each iteration only parses and adds.
    std::vector<int> columns;
    for (const auto &column : CompletenessTexts::TotalColumns) {
        if (!column.rowField.isEmpty())
            columns.push_back(rows.field(column.rowField));
    }
    for (auto _ : state) {
        // A fresh vector each iteration puts the allocation in the timing, as it would be in a
        // real check.
        std::vector<long double> sums(columns.size());
        for (const RecordValues &r : rows.records()) {
            for (size_t c = 0; c < columns.size(); ++c)
                sums[c] += CalUnSeparateMain(r[columns[c]].toString()).value_or(0);
        }
        benchmark::DoNotOptimize(sums.data());
    }
}
BENCHMARK(BM_CompletenessCheck_LowerBound)->Unit(benchmark::kMillisecond);

} // namespace

KELVORA_BENCH_MAIN()
