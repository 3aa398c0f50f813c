#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// One line of the closing table: our benchmark, the floor it is held against and the
// largest ratio we accept (0: shown for comparison, no budget).
struct TRatioPair {
    std::string Label;
    std::string Ours;
    std::string Floor;
    double Budget = 1.0;
};

// Shows Google Benchmark's usual lines and keeps each run's time, so the table can set
// our figure beside the floor's from the same run.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    [[nodiscard]] const std::map<std::string, double>& Times() const { return FTimes; }

private:
    std::map<std::string, double> FTimes;
};

// Runs every registered benchmark, then prints "label ours floor ratio budget verdict".
// Answers the process's exit code: 0 when every ratio is within its budget.
[[nodiscard]] int RunWithRatios(int argc, char** argv, const std::vector<TRatioPair>& pairs);
