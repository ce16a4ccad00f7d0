// Opening a 402-row declaration in the entry form: reading the header and the rows, building
// the form and its pages, rebuilding the working copy and showing the first row. Budget: 0.5 s.
// Lower bound: reading and decrypting the same two files.
#include "BenchMain.h"

#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ui/TfrmEstate.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Only used as the rows counter and to verify that every row was read back.
constexpr int RowCount = 402;

// A function-local static owns the temporary folder, so the files live until the program exits. It
// has its own cipher instance, which every load uses.
struct Files {
    QTemporaryDir dir;
    TClientEncryptDecrypt client;
    DeclarationPaths paths;

    Files()
    {
        // Settings are redirected into the temporary folder, so the benchmark never reads or
        // writes the user's configuration.
        Settings::useFile(dir.filePath(u"kelvora.conf"_s));
        // The constructor writes the first two paths; the session is given all three.
        paths = {dir.filePath(u"11234.TST"_s), dir.filePath(u"MK11234.TST"_s), dir.filePath(u"TM11234.TST"_s)};
        // This data module is only used to write the files and is destroyed when the constructor
        // ends; the benchmarks load the files into their own modules.
        TdmTaxreturn dm;
        dm.qEstate.open();
        dm.qEstate.edit();
        dm.qEstate.setValue(u"TaxPayerFirstName", u"علي"_s);
        dm.qEstate.setValue(u"TaxPayerLastName", u"کريمي"_s);
        dm.qEstate.post();
        client.SaveDataSetToFile(dm.qEstate, paths.estateFile);
        dm.qOwnerInfo.open();
        for (int i = 0; i < RowCount; ++i) {
            dm.qOwnerInfo.append();
            dm.qOwnerInfo.setValue(u"OwnerLastName", u"مستاجر %1"_s.arg(i + 1));
            dm.qOwnerInfo.setValue(u"OwnerPostNumber", QString::number(1311111111LL + i));
            dm.qOwnerInfo.setValue(u"IRentType", i % 2);
            dm.qOwnerInfo.setValue(u"OwnerContractType", 2);
            dm.qOwnerInfo.setValue(u"IRentPriceInPeriod", u"120000000"_s);
            dm.qOwnerInfo.setValue(u"SumIRentPriceInPeriod", 120000000.0);
            dm.qOwnerInfo.post();
        }
        client.SaveDataSetToFile(dm.qOwnerInfo, paths.ownerFile);
    }
};

Files &files()
{
    static Files f;
    return f;
}

void BM_EntryFormOpen(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state) {
        // Everything is rebuilt each iteration: a new data module, both loads, the session and the
        // form. Their destructors run at the end of the loop body, inside the timed region.
        TdmTaxreturn dm;
        f.client.LoadDataSetFromFile(f.paths.estateFile, dm.qEstate);
        // The header is put into edit mode after loading and before the session and form are built
        // on it.
        dm.qEstate.edit();
        f.client.LoadDataSetFromFile(f.paths.ownerFile, dm.qOwnerInfo);
        EntrySession session(dm, f.client, f.paths);
        TfrmEstate form(session);
        benchmark::DoNotOptimize(form.RowRentType);
        // The row count check is paused, so it stays out of the timing. A failure marks the run as
        // an error but does not leave the loop.
        state.PauseTiming();
        if (dm.qOwnerInfo.recordCount() != RowCount)
            state.SkipWithError("the rows were not read");
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 500;
    state.counters["rows"] = RowCount;
}
BENCHMARK(BM_EntryFormOpen)->Unit(benchmark::kMillisecond);

// Performs the same two loads without a session or form, so the ratio shows what building the form
// adds.
void BM_EntryFormOpen_LowerBound(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state) {
        TdmTaxreturn dm;
        f.client.LoadDataSetFromFile(f.paths.estateFile, dm.qEstate);
        f.client.LoadDataSetFromFile(f.paths.ownerFile, dm.qOwnerInfo);
        benchmark::DoNotOptimize(dm.qOwnerInfo.recordCount());
    }
}
BENCHMARK(BM_EntryFormOpen_LowerBound)->Unit(benchmark::kMillisecond);

} // namespace

// This main is written out instead of using the macro because the form needs a QApplication, not
// just a core application.
int main(int argc, char **argv)
{
    // The form needs a widget application; no screen is needed to build it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PairedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
