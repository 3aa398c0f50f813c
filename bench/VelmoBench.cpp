// The monitor program as a whole process with 256 Standard monitors and a timeline of all
// 256 tasks over 24 hours, started on a day of mail history: processor time and memory
// while nothing changes and while every task changes at every tick, and the time from its
// start to its first finished tick.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchFiles.h"
#include "ProcessProbe.h"
#include "common/DateTime.h"
#include "support/HistoryFileWriter.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr int Monitors = 256;
constexpr auto Measured = 30s;
constexpr int StartRuns = 5;
// Long enough for every list to reach its 200 lines and the heap to settle after them.
constexpr auto StormWarmUp = 150s;
// Sessions back to back on every line, by turns in and out, for the day before the start:
// 432 a task, so the fill-in leaves every task's ring all but full.
constexpr std::uint32_t Day = 24 * 60 * 60;
constexpr std::uint32_t SessionEvery = 200;
constexpr std::uint16_t SessionOnline = 190;

void WriteDayOfSessions(const TTempDir& dir)
{
    const std::uint32_t now = DateTimeToUnix(LocalNow());
    std::vector<THistoryEntry> inbound;
    std::vector<THistoryEntry> outbound;
    for (std::uint32_t ago = Day; ago >= SessionEvery; ago -= SessionEvery)
        for (int task = 0; task < Monitors; ++task) {
            THistoryEntry entry;
            entry.End = UnixToDateTime(now - ago + SessionOnline);
            entry.Task = static_cast<std::uint8_t>(task);
            entry.OnlineSeconds = SessionOnline;
            (ago / SessionEvery % 2 != 0 ? inbound : outbound).push_back(entry);
        }
    WriteHistoryFile(dir.Path() / "INBOUND.HIS", THistoryEntry{}, inbound);
    WriteHistoryFile(dir.Path() / "OUTBOUND.HIS", THistoryEntry{}, outbound);
}

// Settings and a profile that opens a Standard monitor on every task, laid out in rows, and
// a timeline of all tasks over 24 hours above them.
void WriteMonitorFolder(const TTempDir& dir)
{
    const std::string folder = dir.Folder();
    WriteText(dir.Path() / "TBVELMO.INI", "[Directories]\nDatabase=" + folder + "\nHistory=" + folder +
                                              "\n[Profiles]\nDefault=" + folder + "BENCH.MPR\n");
    std::string profile = "[IniData]\nConfigVersion= 100\n[Profile]\nMonitorCount=257\nWinPosX=0\nWinPosY=0\n"
                          "WinPosW=1280\nWinPosH=1000\n[Timelines]\n1=0,0,1,0,0,1260,900,24,all\n[Monitors]\n";
    for (int task = 0; task < Monitors; ++task)
        profile += std::to_string(task) + "=Standard,0,0,1,1,1," + std::to_string(task % 16 * 20) + "," +
                   std::to_string(task / 16 * 20) + ",370,344\n";
    WriteText(dir.Path() / "BENCH.MPR", profile);
    if (RunProcess(TBSIM_PATH, {"--folder", folder, "--create", "--steps", "0"}, EnvironmentWith({})).ExitCode != 0)
        throw std::runtime_error("tbsim could not create the files");
    // Every task has run a program, so the first tick reads and shows all 256 records.
    WriteStartedDatabase(dir.Path());
    WriteDayOfSessions(dir);
}

std::vector<std::string> MonitorEnvironment(const TTempDir& dir)
{
    // Its own runtime folder keeps the single-copy rule from meeting a velmo on the desktop.
    return EnvironmentWith({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + dir.Path().string()});
}

struct TRunFigures {
    double CorePercent = 0;
    double ResidentAtStart = 0;
    double ResidentAtEnd = 0;
    double Peak = 0;
};

// Lets velmo settle for `warmUp`, then measures it over the next 30 seconds.
TRunFigures MeasureVelmo(const TTempDir& dir, std::chrono::seconds warmUp)
{
    TChildProcess velmo(VELMO_PATH, {"/I" + dir.Folder()}, MonitorEnvironment(dir));
    std::this_thread::sleep_for(warmUp);
    const TProcessFigures start = ProbeProcess(velmo.Pid());
    std::this_thread::sleep_for(Measured);
    const TProcessFigures end = ProbeProcess(velmo.Pid());
    const double seconds = std::chrono::duration<double>(Measured).count();
    return {(end.CpuSeconds - start.CpuSeconds) / seconds * 100, start.ResidentKilobytes, end.ResidentKilobytes,
            end.PeakKilobytes};
}

double StartToFirstTickMs(const TTempDir& dir)
{
    std::vector<double> runs;
    for (int run = 0; run < StartRuns; ++run) {
        const TClock::time_point started = TClock::now();
        TChildProcess probe(FIRST_TICK_PATH, {"/I" + dir.Folder()}, MonitorEnvironment(dir), true);
        if (probe.ReadLine() != "ticked")
            throw std::runtime_error("the first-tick probe did not tick");
        runs.push_back(std::chrono::duration<double, std::milli>(TClock::now() - started).count());
    }
    std::nth_element(runs.begin(), runs.begin() + StartRuns / 2, runs.end());
    return runs[StartRuns / 2];
}

bool PrintLine(const char* label, double figure, double budget)
{
    const bool ok = budget == 0 || figure < budget;
    if (budget == 0)
        std::printf("%-52s %12.1f %8s\n", label, figure, "-");
    else
        std::printf("%-52s %12.1f %8.2f  %s\n", label, figure, budget, ok ? "ok" : "OVER");
    return ok;
}

void PrintRun(const char* name, const TRunFigures& run)
{
    std::printf("%-52s %12.1f\n", (std::string(name) + ", resident at start of the 30 s (KB)").c_str(),
                run.ResidentAtStart);
    std::printf("%-52s %12.1f\n", (std::string(name) + ", resident at end of the 30 s (KB)").c_str(), run.ResidentAtEnd);
    std::printf("%-52s %12.1f\n", (std::string(name) + ", peak resident (KB)").c_str(), run.Peak);
}

} // namespace

int main()
{
    TTempDir dir;
    WriteMonitorFolder(dir);
    const double startMs = StartToFirstTickMs(dir);
    const TRunFigures idle = MeasureVelmo(dir, 5s);

    // Every task steps twice a second, in turn, so every tick finds all 256 changed.
    TChildProcess storm(TBSIM_PATH, {"--folder", dir.Folder(), "--tasks", "0-255", "--rate", "512", "--in-turn"},
                        EnvironmentWith({}));
    const TRunFigures busy = MeasureVelmo(dir, StormWarmUp);
    if (!storm.Running())
        throw std::runtime_error("tbsim ended during the storm");

    std::printf("%-52s %12s %8s\n", "measure (velmo, 256 Standard monitors, a timeline)", "figure", "budget");
    bool ok = true;
    ok &= PrintLine("start to first finished tick, from a profile (ms)", startMs, 0);
    ok &= PrintLine("idle, unchanging database (% of one core)", idle.CorePercent, 1);
    PrintRun("idle", idle);
    ok &= PrintLine("storm, all 256 changing every tick (% of one core)", busy.CorePercent, 15);
    PrintRun("storm", busy);
    const double growth = (busy.ResidentAtEnd - busy.ResidentAtStart) / busy.ResidentAtStart * 100;
    ok &= PrintLine("storm, growth of resident memory over the 30 s (%)", growth, 1);
    return ok ? 0 : 1;
}
