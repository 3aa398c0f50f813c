/*
 * Runs the registered benchmarks and judges them in pairs. The reporter passes results on to the
 * console and files one time per benchmark under its name; after the run, the table looks up both
 * names of each pair and divides the times. The exit code sums up the verdicts, so a script can
 * rely on it alone.
 */
#include "RatioReport.h"

#include <cstdio>

void TRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark; a single run stands for itself.
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        // run_name lacks the "_median" suffix that benchmark_name would add, so a pair finds its
        // figure under the same name with or without repetitions.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            FTimes[run.run_name.str()] = run.GetAdjustedRealTime();
        else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
            FTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
}

namespace {

bool PrintPair(const TRatioPair& pair, const std::map<std::string, double>& times)
{
    const auto ours = times.find(pair.Ours);
    const auto floor = times.find(pair.Floor);
    // A benchmark that failed or was filtered out has no time here, and its pair then counts as a
    // failure even without a budget. The check on the floor also prevents a division by zero.
    if (ours == times.end() || floor == times.end() || floor->second <= 0) {
        std::printf("%-44s %12s %12s %8s %6.2f  missing\n", pair.Label.c_str(), "-", "-", "-", pair.Budget);
        return false;
    }
    const double ratio = ours->second / floor->second;
    if (pair.Budget <= 0) {
        std::printf("%-44s %12.1f %12.1f %8.2f %6s\n", pair.Label.c_str(), ours->second, floor->second, ratio, "-");
        return true;
    }
    const bool within = ratio <= pair.Budget;
    std::printf("%-44s %12.1f %12.1f %8.2f %6.2f  %s\n", pair.Label.c_str(), ours->second, floor->second, ratio,
                pair.Budget, within ? "ok" : "OVER");
    return within;
}

} // namespace

int RunWithRatios(int argc, char** argv, const std::vector<TRatioPair>& pairs)
{
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The times come in each benchmark's own unit, so "ns" holds for benchmarks left at the
    // library's default.
    std::printf("\n%-44s %12s %12s %8s %6s\n", "measure (ns)", "ours", "floor", "ratio", "budget");
    bool allWithin = true;
    // PrintPair stands before the && so that the remaining lines are still printed after one pair
    // has failed.
    for (const TRatioPair& pair : pairs)
        allWithin = PrintPair(pair, reporter.Times()) && allWithin;
    return allWithin ? 0 : 1;
}
