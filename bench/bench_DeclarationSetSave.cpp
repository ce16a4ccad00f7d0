// Saving a 402-row declaration as a set: the three packets written to temporaries and synced,
// the previous set linked into the history (and the history pruned), the renames and the
// folder synced. Budget: 3 times the lower bound of the same run. Lower bound: DES-encrypting
// the same three packets and writing and syncing them.
#include "BenchMain.h"

#include "app/DeclarationSet.h"
#include "common/Settings.h"
#include "data/DataPacket.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int RowCount = 402;

struct Declaration {
    QTemporaryDir dir;
    TdmTaxreturn dm;
    QString header;
    double boundMs = 0;

    Declaration()
    {
        Settings::useFile(dir.filePath(u"kelvora.conf"_s));
        header = dir.filePath(u"11234.TST"_s);
        dm.qEstate.open();
        dm.qEstate.edit();
        dm.qEstate.setValue(u"TaxPayerFirstName", u"علي"_s);
        dm.qEstate.setValue(u"TaxPayerLastName", u"کريمي"_s);
        dm.qEstate.post();
        for (TClientDataSet *rows : {&dm.qOwnerInfo, &dm.qTempOwnerInfo}) {
            rows->open();
            for (int i = 0; i < RowCount; ++i) {
                rows->append();
                rows->setValue(u"FId", i + 1);
                rows->setValue(u"IRentType", i % 2);
                rows->setValue(u"IRentPriceInPeriod", u"120000000"_s);
                rows->setValue(u"SumIRentPriceInPeriod", 120000000.0);
                if (rows == &dm.qOwnerInfo) {
                    rows->setValue(u"OwnerLastName", u"مستاجر %1"_s.arg(i + 1));
                    rows->setValue(u"OwnerPostNumber", QString::number(1311111111LL + i));
                    rows->setValue(u"OwnerContractType", 2);
                }
                rows->post();
            }
        }
    }
};

Declaration &declaration()
{
    static Declaration d;
    return d;
}

void BM_DeclarationSetSave_LowerBound(benchmark::State &state)
{
    Declaration &d = declaration();
    const auto &client = TClientEncryptDecrypt::instance();
    QList<QByteArray> packets;
    for (const TClientDataSet *ds : {&d.dm.qEstate, &d.dm.qOwnerInfo, &d.dm.qTempOwnerInfo})
        packets << *DataPacket::write(*ds);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (qsizetype i = 0; i < packets.size(); ++i) {
            QFile file(d.dir.filePath(u"bound%1.TST"_s.arg(i)));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                state.SkipWithError("cannot write");
                break;
            }
            file.write(client.EncryptText(packets[i]));
            file.flush();
            ::fsync(file.handle());
        }
    }
    // The budget of the set save is a multiple of this run's bound.
    d.boundMs = double(clock.nsecsElapsed()) / 1e6 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_DeclarationSetSave_LowerBound)->Unit(benchmark::kMillisecond);

void BM_DeclarationSetSave(benchmark::State &state)
{
    Declaration &d = declaration();
    DeclarationSet set(d.header);
    int save = 0;
    for (auto _ : state) {
        // Every save changes the declaration: an unchanged set is not written at all.
        state.PauseTiming();
        d.dm.qEstate.first();
        d.dm.qEstate.edit();
        d.dm.qEstate.setValue(u"CTax", QString::number(++save));
        d.dm.qEstate.post();
        state.ResumeTiming();
        if (!set.save(&d.dm.qEstate, &d.dm.qOwnerInfo, &d.dm.qTempOwnerInfo)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["rows"] = RowCount;
    state.counters["budget_ms"] = 3 * d.boundMs;
}
BENCHMARK(BM_DeclarationSetSave)->Unit(benchmark::kMillisecond);

} // namespace

KELVORA_BENCH_MAIN()
