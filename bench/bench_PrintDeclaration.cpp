// Printing a 402-row declaration to PDF: every sheet, one property page per row. Budget: 3 s,
// and no more than three times what loading the same declaration from its files takes (the
// lower bound). Beside them, as many pages through the same PDF writer with a frame and one
// line each: what the writer costs whatever is drawn.
#include "BenchMain.h"
#include "report/ReportFixture.h" // tests/report

#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"
#include "report/pdf/PdfDocument.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 402;
constexpr double kBudgetMs = 3000;

// The declaration's two files, written once.
struct Files {
    QTemporaryDir dir;
    QString estate, owners;
};

const Files &files()
{
    static const Files f = [] {
        Files f;
        TdmTaxreturn dm;
        auto o = ReportFixture::sent(u"1"_s);
        o.rows = kRows;
        ReportFixture::fill(dm, o);
        f.estate = f.dir.filePath(u"1.TST"_s);
        f.owners = f.dir.filePath(u"MK1.TST"_s);
        const auto &client = TClientEncryptDecrypt::instance();
        if (!client.SaveDataSetToFile(dm.qEstate, f.estate) || !client.SaveDataSetToFile(dm.qOwnerInfo, f.owners))
            qFatal("declaration not written");
        return f;
    }();
    return f;
}

DeclarationSnapshot load()
{
    TdmTaxreturn dm;
    const auto &client = TClientEncryptDecrypt::instance();
    if (!client.LoadDataSetFromFile(files().estate, dm.qEstate)
        || !client.LoadDataSetFromFile(files().owners, dm.qOwnerInfo))
        qFatal("declaration not read");
    dm.qEstate.first();
    return DeclarationSnapshot::take(dm);
}

const DeclarationSnapshot &snapshot()
{
    static const DeclarationSnapshot s = load();
    return s;
}

void BM_PrintDeclaration402(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"declaration.pdf"_s);
    const auto pages = DeclarationReport::plan(snapshot()).size();
    for (auto _ : state) {
        QString error;
        if (!DeclarationReport::printToPdf(snapshot(), path, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["pages"] = double(pages);
    state.counters["budget_ms"] = kBudgetMs;
}

void BM_PrintDeclaration402_LowerBound(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(load().ownerCount());
    state.counters["rows"] = double(kRows);
}

void BM_PlainPdfOfAsManyPages(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"plain.pdf"_s);
    const auto pages = DeclarationReport::plan(snapshot());
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("no file");
        PdfDocument writer(&file);
        writer.setPageLayout(DeclarationReport::pageLayout(pages.front().orientation));
        QPainter p(&writer);
        p.setFont(QFont(u"Noto Sans Arabic"_s, 9));
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageOrientation(pages[i].orientation);
                writer.newPage();
            }
            p.drawRect(QRect(100, 100, 4000, 2000));
            p.drawText(QRect(100, 100, 4000, 200), Qt::AlignRight, u"صفحه %1"_s.arg(i + 1));
        }
        p.end();
    }
    state.counters["pages"] = double(pages.size());
}

} // namespace

BENCHMARK(BM_PrintDeclaration402)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintDeclaration402_LowerBound)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainPdfOfAsManyPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// Drawing text needs a GUI application (without a screen: the offscreen platform).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PairedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
