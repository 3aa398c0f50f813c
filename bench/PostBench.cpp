// tbpost as a whole process beside a C program that makes the same system calls and
// nothing else: wall time and peak memory, run pair by pair.

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "support/TempDir.h"

namespace {

// The table heading in main spells out 400 as text, so the two have to change together.
constexpr int Runs = 400;

struct TProcessRun {
    double Microseconds = 0;
    double PeakKilobytes = 0;
};

// The figures come from MeasureProcess, which starts the command itself.
TProcessRun RunOnce(const std::vector<std::string>& command)
{
    // popen hands the line to a shell, so each part is put in single quotes to stay one argument;
    // a part must not contain a single quote itself.
    std::string line = MEASURE_PROCESS_PATH;
    for (const std::string& part : command)
        line += " '" + part + "'";
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start " + command[0]);
    TProcessRun run;
    // The command shares this pipe with MeasureProcess, so it must print nothing of its own ahead
    // of the two numbers. MeasureProcess passes on the command's exit code, which is why a
    // non-zero pclose means the command failed.
    const int read = std::fscanf(pipe, "%lf %lf", &run.Microseconds, &run.PeakKilobytes);
    if (::pclose(pipe) != 0 || read != 2)
        throw std::runtime_error(command[0] + " failed");
    return run;
}

// Takes a copy because nth_element reorders its input. For an even count it picks the upper of the
// two middle values: of 400, the one at index 200. The input must not be empty.
double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void PrintLine(const char* label, double ours, double floor, double ratio, double budget)
{
    std::printf("%-44s %12.1f %12.1f %8.2f %6.2f  %s\n", label, ours, floor, ratio, budget,
                ratio <= budget ? "ok" : "OVER");
}

} // namespace

int main()
{
    TTempDir dir;
    WriteStartedDatabase(dir.Path());
    ::setenv("TASK", "7", 1);
    // The database folder is the first argument of both programs, so they update the same file.
    const std::vector<std::string> ours{TBPOST_PATH, dir.Folder(), "START", "MAILER_1.0", "Sending_mail_to_2:280/1"};
    const std::vector<std::string> floor{POST_FLOOR_PATH, dir.Folder()};

    std::vector<double> oursTime, floorTime, oursPeak, floorPeak, timeRatio, peakRatio;
    for (int run = 0; run < Runs; ++run) {
        // Alternating which goes first keeps a drift of the machine out of the ratios.
        const bool oursFirst = run % 2 == 0;
        const TProcessRun first = RunOnce(oursFirst ? ours : floor);
        const TProcessRun second = RunOnce(oursFirst ? floor : ours);
        // Undoes the alternation, so that a is tbpost's run and b the floor's, whichever went
        // first.
        const TProcessRun& a = oursFirst ? first : second;
        const TProcessRun& b = oursFirst ? second : first;
        oursTime.push_back(a.Microseconds);
        floorTime.push_back(b.Microseconds);
        oursPeak.push_back(a.PeakKilobytes);
        floorPeak.push_back(b.PeakKilobytes);
        // The ratio is taken within each pair, so a slow spell that hits both runs cancels out:
        // 1200 against 1000 and 2400 against 2000 both give 1.2. The printed ratio is the median
        // of these and can differ from the quotient of the two printed medians.
        timeRatio.push_back(a.Microseconds / b.Microseconds);
        peakRatio.push_back(a.PeakKilobytes / b.PeakKilobytes);
    }

    std::printf("%-44s %12s %12s %8s %6s\n", "measure (median of 400 pairs)", "ours", "floor", "ratio", "budget");
    const double wall = Median(timeRatio);
    const double peak = Median(peakRatio);
    PrintLine("tbpost START with text, wall time (us)", Median(oursTime), Median(floorTime), wall, 1.3);
    PrintLine("tbpost START with text, peak memory (KB)", Median(oursPeak), Median(floorPeak), peak, 1.5);
    // The budgets 1.3 and 1.5 are repeated from the PrintLine calls above; change both places, or
    // the verdict shown and the exit code disagree.
    return wall <= 1.3 && peak <= 1.5 ? 0 : 1;
}
