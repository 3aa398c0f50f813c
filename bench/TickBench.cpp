// One main-window tick's core work, its reader's share included, beside the bare reads the
// same tick cannot do without.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "BenchFiles.h"
#include "RatioReport.h"
#include "activity/ActivityDB.h"
#include "activity/LittleEndian.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/StuckWatch.h"
#include "monitors/TaskRecordPoll.h"
#include "shell/ReaderTick.h"
#include "support/TempDir.h"

namespace {

// The window's list keeps its lines; here only the last one is kept, so the figure holds
// the decoder's work and not a growing container.
class TLastLineSink : public TMessageSink {
public:
    void AddMessage(const std::string& text) override { Last = text; }
    void DropLastMessage() override { Last.clear(); }
    std::string Last;
};

// The reader's clock, which the bed moves on past the torn-read guard's span once the
// records have been read: the ticks measured come long after the last change.
std::chrono::steady_clock::duration Skipped{};
std::chrono::steady_clock::time_point BenchNow()
{
    return std::chrono::steady_clock::now() + Skipped;
}

// Regional formats are not at stake here: the watchdog asks for one only when it fires.
class TNoFormatter : public TDateTimeFormatter {
public:
    [[nodiscard]] std::string LongTime(const TDateTime&) const override { return {}; }
    [[nodiscard]] std::string ShortTime(const TDateTime&) const override { return {}; }
    [[nodiscard]] std::string ShortDate(const TDateTime&) const override { return {}; }
};

// The tick as the window and its reader make it between them, on one thread here: the
// request, the reads, and each monitor's poll over its entry of the answer.
class TTickBed {
public:
    explicit TTickBed(int monitors)
        : Monitors(static_cast<std::size_t>(monitors)), Watches(Monitors.size(), TStuckWatch(Clock))
    {
        WriteStartedDatabase(Dir.Path());
        for (std::size_t i = 0; i < Monitors.size(); ++i) {
            Monitors[i].TaskNum = static_cast<std::int16_t>(i);
            Monitors[i].Enabled = true;
        }
        OpenFolder = Dir.Folder();
        Tick();
        Skipped += TActivityDB::RecheckSpan;
        Tick();
    }

    // Every watched record counts as changed at the next fetch, without touching the file.
    void ChangeAll()
    {
        for (const TTaskMonitorFields& monitor : Monitors)
            Invalidated.push_back(static_cast<std::uint16_t>(monitor.TaskNum));
    }

    void Tick()
    {
        const TTickAnswer answer = Reader.Run(Request());
        if (!answer.DatabaseOpen)
            throw std::runtime_error("the bench database is not open");
        DatabaseOpen = answer.DatabaseOpen;
        Indicators.Clear();
        Clock.Tick();
        for (std::size_t i = 0; i < Monitors.size(); ++i) {
            TTaskMonitorFields& monitor = Monitors[i];
            const TTaskFetch* fetch = answer.TaskFor(Key(i));
            // Every task of the bench runs a program: each check is one with a limit.
            if (PollTaskRecord(monitor, fetch, Indicators).Outcome == TPollOutcome::Changed) {
                const ActivityTexts texts = DecodeActivity(monitor, Sink);
                static_cast<void>(Watches[i].Observe(monitor, texts));
                LogActivityEvent(monitor, Sink, texts);
            }
            benchmark::DoNotOptimize(Watches[i].Check(monitor, Limits, Formatter));
        }
    }

private:
    static TMonitorKey Key(std::size_t monitor) { return static_cast<TMonitorKey>(monitor + 1); }

    [[nodiscard]] TTickRequest Request()
    {
        TTickRequest request;
        request.OpenFolder = std::exchange(OpenFolder, std::nullopt);
        request.Invalidated = std::exchange(Invalidated, {});
        request.Tasks.reserve(Monitors.size());
        for (std::size_t i = 0; i < Monitors.size(); ++i)
            request.Tasks.push_back({Key(i), static_cast<std::uint16_t>(Monitors[i].TaskNum)});
        return request;
    }

    TTempDir Dir;
    TTickReader Reader{DefaultReopenInterval, BenchNow};
    std::optional<std::string> OpenFolder;
    std::vector<std::uint16_t> Invalidated;
    std::vector<TTaskMonitorFields> Monitors;
    TSystemClock SystemClock;
    TTickClock Clock{SystemClock};
    std::vector<TStuckWatch> Watches;
    TStuckLimits Limits;
    TNoFormatter Formatter;
    TIndicatorFlags Indicators;
    TLastLineSink Sink;
};

void TickUnchanged(benchmark::State& state)
{
    TTickBed bed(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bed.Tick();
}

void TickChanged(benchmark::State& state)
{
    TTickBed bed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bed.ChangeAll();
        bed.Tick();
    }
}

class TFloorBed {
public:
    TFloorBed()
    {
        WriteStartedDatabase(Dir.Path());
        Handle = ::open(Name.c_str(), O_RDONLY);
        if (Handle < 0)
            throw std::runtime_error("cannot open the bench database");
    }
    ~TFloorBed() { ::close(Handle); }
    TFloorBed(const TFloorBed&) = delete;
    TFloorBed& operator=(const TFloorBed&) = delete;

    // A tick also looks up the database's name, to learn whether it still leads to the file
    // held open.
    void Read(std::int64_t records)
    {
        struct stat named {};
        benchmark::DoNotOptimize(::stat(Name.c_str(), &named));
        benchmark::DoNotOptimize(::pread(Handle, Index.data(), Index.size(), ActivityIndexOffset));
        for (std::int64_t task = 0; task < records; ++task)
            benchmark::DoNotOptimize(
                ::pread(Handle, Record.data(), Record.size(), ActivityDataOffset + task * ActivityRecordSize));
        benchmark::ClobberMemory();
    }

    // The same read, then each entry's counter and status looked at once: what any tick
    // must at least do with the bytes to learn that nothing changed.
    void ReadAndLook(std::int64_t entries)
    {
        Read(0);
        std::uint32_t seen = 0;
        for (std::int64_t task = 0; task < entries; ++task)
            seen ^= ReadU32(&Index[static_cast<std::size_t>(task) * ActivityIndexEntrySize]) ^
                    ReadU32(&Index[static_cast<std::size_t>(task) * ActivityIndexEntrySize + 4]);
        benchmark::DoNotOptimize(seen);
    }

    TTempDir Dir;
    std::string Name = (Dir.Path() / ActivityDatabaseName).string();
    int Handle = -1;
    std::array<std::uint8_t, ActivityIndexSize> Index{};
    std::array<std::uint8_t, ActivityRecordSize> Record{};
};

void TickUnchangedFloor(benchmark::State& state)
{
    TFloorBed bed;
    for (auto _ : state)
        bed.Read(0);
}

void TickUnchangedLookFloor(benchmark::State& state)
{
    TFloorBed bed;
    for (auto _ : state)
        bed.ReadAndLook(state.range(0));
}

void TickChangedFloor(benchmark::State& state)
{
    TFloorBed bed;
    for (auto _ : state)
        bed.Read(state.range(0));
}

} // namespace

BENCHMARK(TickUnchanged)->Arg(1)->Arg(16)->Arg(256);
BENCHMARK(TickUnchangedFloor)->Arg(1)->Arg(16)->Arg(256);
BENCHMARK(TickUnchangedLookFloor)->Arg(256);
BENCHMARK(TickChanged)->Arg(1)->Arg(16)->Arg(256);
BENCHMARK(TickChangedFloor)->Arg(1)->Arg(16)->Arg(256);

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv,
                         {
                             {"tick, nothing changed, N=1", "TickUnchanged/1", "TickUnchangedFloor/1", 0},
                             {"tick, nothing changed, N=16", "TickUnchanged/16", "TickUnchangedFloor/16", 0},
                             {"tick, nothing changed, N=256", "TickUnchanged/256", "TickUnchangedFloor/256", 4},
                             {"  the same, against read + look at 256 entries", "TickUnchanged/256",
                              "TickUnchangedLookFloor/256", 0},
                             {"tick, all changed, decoded, N=1", "TickChanged/1", "TickChangedFloor/1", 0},
                             {"tick, all changed, decoded, N=16", "TickChanged/16", "TickChangedFloor/16", 0},
                             {"tick, all changed, decoded, N=256", "TickChanged/256", "TickChangedFloor/256", 4},
                         });
}
