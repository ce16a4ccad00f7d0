// Listing a taxpayer folder of 200 declarations: every set opened (its three files read,
// decrypted and their generations compared) and its row built. Budget: 2 times the lower
// bound of the same run. Lower bound: reading and decrypting the same files.
#include "BenchMain.h"

#include "app/DeclarationListing.h"
#include "app/DeclarationSet.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// 200 sets of three rows each keep the time spread over opening many small files rather than
// parsing large ones.
constexpr int DeclarationCount = 200;
constexpr int RowsEach = 3;
// Written into every header and passed to the listing as its postal code.
const QString PostalCode = u"1311111111"_s;

struct Folder {
    QTemporaryDir dir;
    QStringList files;
    double boundMs = 0;

    Folder()
    {
        Settings::useFile(dir.filePath(u"kelvora.conf"_s));
        // Set n is saved under the header name 1000+n.TST, for example 1000.TST for n = 0.
        for (int n = 0; n < DeclarationCount; ++n) {
            TdmTaxreturn dm;
            dm.qEstate.open();
            dm.qEstate.edit();
            dm.qEstate.setValue(u"TaxPayerFirstName", u"علي"_s);
            dm.qEstate.setValue(u"TaxPayerLastName", u"کريمي %1"_s.arg(n));
            dm.qEstate.setValue(u"WorkPlacePostCode1", PostalCode);
            dm.qEstate.setValue(u"EdareKolCode", 21);
            dm.qEstate.post();
            for (TClientDataSet *rows : {&dm.qOwnerInfo, &dm.qTempOwnerInfo}) {
                rows->open();
                for (int i = 0; i < RowsEach; ++i) {
                    rows->append();
                    rows->setValue(u"FId", i + 1);
                    rows->setValue(u"IRentPriceInPeriod", u"120000000"_s);
                    rows->post();
                }
            }
            DeclarationSet set(dir.filePath(u"%1.TST"_s.arg(1000 + n)));
            set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo);
            // Every part path of every set is collected, so the lower bound reads 200 × PartCount
            // files.
            for (int part = 0; part < DeclarationSet::PartCount; ++part)
                files << set.paths().files[part];
        }
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}

// This must run before BM_ListDeclarations, which reads boundMs. If a filter leaves it out, the
// bound stays 0, and the reporter then shows no budget verdict.
void BM_ListDeclarations_LowerBound(benchmark::State &state)
{
    Folder &f = folder();
    const auto &client = TClientEncryptDecrypt::instance();
    QElapsedTimer clock;
    // The clock covers the whole loop, including the library's per-iteration overhead. Dividing by
    // the iteration count, at least 1, gives milliseconds per iteration.
    clock.start();
    for (auto _ : state) {
        for (const QString &file : std::as_const(f.files)) {
            QByteArray plain;
            client.ReadEncryptedFile(file, plain);
            benchmark::DoNotOptimize(plain.size());
        }
    }
    f.boundMs = double(clock.nsecsElapsed()) / 1e6 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_ListDeclarations_LowerBound)->Unit(benchmark::kMillisecond);

void BM_ListDeclarations(benchmark::State &state)
{
    Folder &f = folder();
    TdmTaxreturn dm;
    // The listing is built once outside the loop, so only the listing call itself is timed.
    DeclarationListing listing(dm, TClientEncryptDecrypt::instance());
    for (auto _ : state) {
        const DeclarationListingResult result = listing.ListDeclarations(f.dir.path(), PostalCode, false);
        // Fewer or more rows than sets means some set was not listed as expected, so the run is
        // marked as an error.
        if (result.rows.size() != DeclarationCount) {
            state.SkipWithError("not every declaration was listed");
            break;
        }
    }
    state.counters["declarations"] = DeclarationCount;
    // The budget is twice the per-iteration read time of the lower bound from this same run.
    state.counters["budget_ms"] = 2 * f.boundMs;
}
BENCHMARK(BM_ListDeclarations)->Unit(benchmark::kMillisecond);

} // namespace

KELVORA_BENCH_MAIN()
