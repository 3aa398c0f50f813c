// tbtop as a whole process: --once on 256 tasks beside a C program that reads the index
// and the 256 records and prints a line for each, run pair by pair; and the live view in a
// terminal of its own, its processor time while nothing changes and while every task
// changes at every tick.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchFiles.h"
#include "ProcessProbe.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

constexpr int Runs = 200;
constexpr auto Measured = 30s;
constexpr auto IdleWarmUp = 3s;
// Long enough for every task's log to reach its 200 lines.
constexpr auto StormWarmUp = 110s;

// The wall time MeasureProcess reports on its last line; the command's own output comes first.
double RunMicroseconds(const std::vector<std::string>& command)
{
    std::string line = MEASURE_PROCESS_PATH;
    for (const std::string& part : command)
        line += " '" + part + "'";
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start " + command[0]);
    char text[4096];
    std::string last;
    while (std::fgets(text, sizeof text, pipe))
        last = text;
    double micro = 0;
    double peak = 0;
    if (::pclose(pipe) != 0 || std::sscanf(last.c_str(), "%lf %lf", &micro, &peak) != 2)
        throw std::runtime_error(command[0] + " failed");
    return micro;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// tbtop's live view on a pseudo-terminal of 120 x 50 whose output is read and dropped, as a
// terminal would show it.
class TTerminalRun {
public:
    explicit TTerminalRun(const std::string& folder)
    {
        winsize size{};
        size.ws_col = 120;
        size.ws_row = 50;
        int master = -1;
        FPid = forkpty(&master, nullptr, nullptr, &size);
        if (FPid < 0)
            throw std::runtime_error("cannot open a pseudo-terminal");
        if (FPid == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            execl(TBTOP_PATH, TBTOP_PATH, "--all", "--folder", folder.c_str(), nullptr);
            _exit(127);
        }
        Master = master;
        Reader = std::thread([this] {
            char buffer[65536];
            while (::read(Master, buffer, sizeof buffer) > 0)
                Received += 1;
        });
    }
    ~TTerminalRun()
    {
        ::kill(FPid, SIGTERM);
        ::waitpid(FPid, nullptr, 0);
        ::close(Master);
        Reader.join();
    }
    TTerminalRun(const TTerminalRun&) = delete;
    TTerminalRun& operator=(const TTerminalRun&) = delete;

    // Percent of one core over the measured time, after `warmUp`.
    double CorePercent(std::chrono::seconds warmUp) const
    {
        std::this_thread::sleep_for(warmUp);
        const TProcessFigures start = ProbeProcess(FPid);
        std::this_thread::sleep_for(Measured);
        const TProcessFigures end = ProbeProcess(FPid);
        if (Received == 0)
            throw std::runtime_error("tbtop drew nothing");
        return (end.CpuSeconds - start.CpuSeconds) / std::chrono::duration<double>(Measured).count() * 100;
    }

private:
    pid_t FPid = -1;
    int Master = -1;
    std::atomic<long> Received = 0;
    std::thread Reader;
};

bool PrintLine(const char* label, double ours, double floor, double ratio, double budget)
{
    const bool ok = ratio <= budget;
    if (floor > 0)
        std::printf("%-52s %10.1f %10.1f %8.2f %6.2f  %s\n", label, ours, floor, ratio, budget, ok ? "ok" : "OVER");
    else
        std::printf("%-52s %10.2f %10s %8s %6.2f  %s\n", label, ours, "", "", budget, ok ? "ok" : "OVER");
    return ok;
}

} // namespace

int main()
{
    TTempDir dir;
    const auto created =
        RunProcess(TBSIM_PATH, {"--folder", dir.Folder(), "--create", "--steps", "0"}, EnvironmentWith({}));
    if (created.ExitCode != 0)
        throw std::runtime_error("tbsim could not create the files");
    // Every task has run a program, so --once reads and shows all 256 records.
    WriteStartedDatabase(dir.Path());
    const std::vector<std::string> ours{TBTOP_PATH, "--folder", dir.Folder(), "--once", "--all"};
    const std::vector<std::string> floor{ONCE_FLOOR_PATH, dir.Folder()};
    std::vector<double> oursTime, floorTime, ratios;
    for (int run = 0; run < Runs; ++run) {
        // Alternating which goes first keeps a drift of the machine out of the ratios.
        const bool oursFirst = run % 2 == 0;
        const double first = RunMicroseconds(oursFirst ? ours : floor);
        const double second = RunMicroseconds(oursFirst ? floor : ours);
        oursTime.push_back(oursFirst ? first : second);
        floorTime.push_back(oursFirst ? second : first);
        ratios.push_back(oursTime.back() / floorTime.back());
    }

    double idle = 0;
    double storm = 0;
    {
        TTerminalRun top(dir.Folder());
        idle = top.CorePercent(IdleWarmUp);
    }
    {
        TTerminalRun top(dir.Folder());
        // Every task steps twice a second, in turn, so every tick finds all 256 changed.
        TChildProcess sim(TBSIM_PATH, {"--folder", dir.Folder(), "--tasks", "0-255", "--rate", "512", "--in-turn"},
                          EnvironmentWith({}));
        storm = top.CorePercent(StormWarmUp);
        if (!sim.Running())
            throw std::runtime_error("tbsim ended during the storm");
    }

    std::printf("%-52s %10s %10s %8s %6s\n", "measure (tbtop, 256 tasks)", "ours", "floor", "ratio", "budget");
    bool ok = true;
    ok &= PrintLine("--once, wall time (us, median of 200 pairs)", Median(oursTime), Median(floorTime), Median(ratios),
                    3);
    ok &= PrintLine("live view idle (% of one core over 30 s)", idle, 0, idle, 0.5);
    ok &= PrintLine("live view, all 256 changing every tick (% of one core)", storm, 0, storm, 10);
    return ok ? 0 : 1;
}
