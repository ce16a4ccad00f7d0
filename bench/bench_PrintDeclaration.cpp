#include "report/DeclarationFixture.h" // tests/report

#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 402;
constexpr double kBudgetSeconds = 3.0;

const DeclarationSnapshot &snapshot()
{
    static const DeclarationSnapshot s = [] {
        TdmTaxreturn dm;
        auto o = DeclarationFixture::sent(u"1"_s);
        o.rows = kRows;
        DeclarationFixture::fill(dm, o);
        return DeclarationSnapshot::take(dm);
    }();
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
    state.counters["budget_s"] = kBudgetSeconds;
}

// The floor: as many pages through the same PDF writer, each with a frame and one line of text.
void BM_PlainPages402(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"plain.pdf"_s);
    const auto pages = DeclarationReport::plan(snapshot());
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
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
BENCHMARK(BM_PlainPages402)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
