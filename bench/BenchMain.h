/*
 * Google Benchmark's console table is extended with a per-pair summary, and each benchmark binary
 * gets a main. ReportRuns prints the usual rows and records, under each benchmark's function name,
 * its wall and CPU time per iteration in milliseconds and any budget_ms counter. Finalize runs
 * after every benchmark and reads that map to join each benchmark with its lower bound and judge
 * its budget. The macro builds a Qt core application before the library parses its own flags, then
 * runs the selected benchmarks through this reporter.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>

// Every figure is printed beside a lower bound measured in the same run: a benchmark "X" is
// paired with "X_LowerBound", and a counter "budget_ms" on "X" states its budget. After the
// usual table a summary line per pair tells the ratio and whether the budget holds.
class PairedReporter : public benchmark::ConsoleReporter
{
public:
    // Mean, median and other aggregate rows are skipped, and so are runs that ended with an error,
    // so an errored benchmark gets no summary line. With repetitions, each repetition overwrites
    // the same entry and the last one stays.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Figure &f = m_figures[run.run_name.function_name];
            // The adjusted time is per iteration in the run's own unit, so it is scaled to
            // milliseconds; for example, 1500 in microseconds becomes 1.5 ms.
            f.ms = run.GetAdjustedRealTime() * factorToMs(run.time_unit);
            f.cpuMs = run.GetAdjustedCPUTime() * factorToMs(run.time_unit);
            // Without the counter the budget stays 0, which Finalize treats as having no budget.
            const auto budget = run.counters.find("budget_ms");
            if (budget != run.counters.end())
                f.budget = budget->second.value;
        }
    }

    // Bound entries are never printed on their own line, only beside their partner. A benchmark
    // without a bound prints its times alone, and a bound of 0 ms prints a ratio of x0.0 rather
    // than dividing by zero.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string suffix = "_LowerBound";
        for (const auto &[name, figure] : m_figures) {
            // The size test keeps a name that is exactly the suffix from being treated as a bound.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                continue;
            const auto bound = m_figures.find(name + suffix);
            std::printf("%s: %.3f ms (cpu %.3f ms)", name.c_str(), figure.ms, figure.cpuMs);
            if (bound != m_figures.end())
                std::printf(" | lower bound %.3f ms (cpu %.3f ms), x%.1f", bound->second.ms, bound->second.cpuMs,
                    bound->second.ms > 0 ? figure.ms / bound->second.ms : 0.0);
            // For example, 22 ms on the wall clock and 18 ms of CPU time against a budget of 20 ms
            // gives the middle verdict.
            if (figure.budget > 0) {
                // On a busy machine the wall clock also counts the waiting for a processor.
                const char *verdict = figure.ms <= figure.budget ? "met"
                    : figure.cpuMs <= figure.budget              ? "MISSED on the wall clock, met in cpu time"
                                                                 : "MISSED";
                std::printf(" | budget %.3f ms: %s", figure.budget, verdict);
            }
            std::printf("\n");
        }
    }

private:
    // One entry per benchmark name; all values are in milliseconds.
    struct Figure {
        double ms = 0;
        double cpuMs = 0;
        double budget = 0;
    };
    // Unknown units fall through to a factor of 1.
    static double factorToMs(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1;
        case benchmark::kSecond: return 1e3;
        }
        return 1;
    }
    // The map is ordered, so summary lines come out sorted by name, not in run order.
    std::map<std::string, Figure> m_figures;
};

// The exit status is 0 even when benchmarks were skipped with errors.
#define KELVORA_BENCH_MAIN()                                                                                           \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        benchmark::Initialize(&argc, argv);                                                                            \
        PairedReporter reporter;                                                                                       \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                                  \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
