// One keystroke in an amount edit of table 3 of a 402-row declaration: the whole chain of
// the row, the working copy (rent, per-city totals, area exemptions of every row) and every
// declaration total. Budget: 5 ms.
#include "BenchMain.h"
#include "entry/DeclarationFixture.h"

#include "entry/AreaExemption.h"
#include "entry/Table3Chain.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int RowCount = 402;
constexpr int EditedRow = 201;

struct Declaration {
    DeclarationFixture fixture;
    Table3Chain chain {fixture.dm};

    Declaration()
    {
        for (int i = 0; i < RowCount; ++i) {
            RowSetup s;
            switch (i % 4) {
            case 0: s.city = 82; break; // residential, Tehran
            case 1: s.city = 6; break; // residential, elsewhere
            case 2: s.rentType = 1, s.userType = s.useType = 1; break; // sublease
            default: s.userType = s.useType = 1; break; // commercial
            }
            s.area = 40 + (i * 7) % 100;
            s.priority = i % 30 + 1;
            s.postNumber = QString::number(1311111111LL + i);
            fixture.addRow(s);
        }
        fixture.dm.qOwnerInfo.setIndexFieldNames({u"RowIdns"_s});
        fixture.rebuildWorkingCopy();
        for (int r = 1; r <= RowCount; ++r) {
            fixture.goToRow(r);
            chain.showRow();
            chain.setInput(Table3Line::IMortgagePrice, QString::number(1000000 * r));
            chain.setInput(Table3Line::IRentPriceInPeriod, QString::number(100000000 + 1000 * r));
            chain.setInput(Table3Line::IPaymentsForLeasedM53, r % 4 == 3 ? u"20000000"_s : QString());
            chain.setInput(Table3Line::IPaidTax, u"1000000"_s);
        }
        fixture.goToRow(EditedRow);
        chain.showRow();
    }
};

Declaration &declaration()
{
    static Declaration d;
    return d;
}

void BM_Table3Keystroke(benchmark::State &state)
{
    Declaration &d = declaration();
    // Typing a digit and taking it back again: every keystroke changes the rent.
    const QString shorter = u"123,456,789"_s;
    const QString longer = u"123,456,7890"_s;
    d.chain.setInput(Table3Line::IRentPriceInPeriod, shorter);
    bool grow = true;
    for (auto _ : state) {
        const Table3Chain::Update u
            = d.chain.setInput(Table3Line::IRentPriceInPeriod, grow ? longer : u"1,234,567,89"_s);
        benchmark::DoNotOptimize(u.changed.size());
        grow = !grow;
    }
    if (d.fixture.estate(u"IRentPriceInPeriodS").isEmpty())
        state.SkipWithError("the totals were not refreshed");
    state.counters["budget_ms"] = 5;
    state.counters["rows"] = RowCount;
}
BENCHMARK(BM_Table3Keystroke)->Unit(benchmark::kMillisecond);

// What any implementation has to touch per keystroke: every row's 37 numeric columns once
// for the totals, and every working row once for the area exemptions of both groups.
void BM_Table3Keystroke_LowerBound(benchmark::State &state)
{
    Declaration &d = declaration();
    const TClientDataSet &rows = d.fixture.dm.qOwnerInfo;
    const TClientDataSet &working = d.fixture.dm.qTempOwnerInfo;
    std::vector<int> columns;
    for (int a = 0; a < rows.aggregateCount(); ++a)
        columns.push_back(rows.fieldIndex(rows.aggregateDef(a).field));
    const int city = working.field(u"OwnerCityCode");
    const int area = working.field(u"OwnerStateArea");
    const int rent = working.field(u"SumIRentPriceSum");
    for (auto _ : state) {
        std::vector<long double> sums(columns.size());
        for (const RecordValues &r : rows.records()) {
            for (size_t c = 0; c < columns.size(); ++c)
                sums[c] += static_cast<long double>(r[columns[c]].toDouble());
        }
        QList<AreaExemptionRow> tehran, other;
        for (const RecordValues &r : working.records()) {
            const AreaExemptionRow row {
                static_cast<long double>(r[area].toDouble()), static_cast<long double>(r[rent].toDouble())};
            (r[city].toLongLong() == TehranCityCode ? tehran : other).append(row);
        }
        benchmark::DoNotOptimize(AllocateAreaExemption(tehran, TehranAreaCap));
        benchmark::DoNotOptimize(AllocateAreaExemption(other, OtherAreaCap));
        benchmark::DoNotOptimize(sums.data());
    }
}
BENCHMARK(BM_Table3Keystroke_LowerBound)->Unit(benchmark::kMillisecond);

} // namespace

KELVORA_BENCH_MAIN()
