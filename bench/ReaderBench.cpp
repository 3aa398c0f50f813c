// One tick's file reads handed to the reader thread beside the same reads made on the
// calling thread: the price of keeping the window thread off the disk.

#include <stdexcept>

#include "BenchFiles.h"
#include "RatioReport.h"
#include "shell/ReaderThread.h"
#include "support/TempDir.h"

namespace {

// What the window does with an answer before any monitor decodes: each monitor finds its entry.
std::uint32_t TakeUp(const TTickAnswer& answer, std::size_t monitors)
{
    std::uint32_t seen = 0;
    for (std::size_t i = 1; i <= monitors; ++i)
        if (const TTaskFetch* fetch = answer.TaskFor(static_cast<TMonitorKey>(i)))
            seen ^= fetch->Result.Status ^ (fetch->Record ? 1u : 0u);
    return seen;
}

class TReaderBed {
public:
    TReaderBed(std::int64_t monitors, bool changeAll) : Monitors(static_cast<std::size_t>(monitors)), ChangeAll(changeAll)
    {
        WriteStartedDatabase(Dir.Path());
    }

    // The request a window with this many task monitors builds every tick.
    [[nodiscard]] TTickRequest Request() const
    {
        TTickRequest request;
        request.Tasks.reserve(Monitors);
        for (std::size_t i = 0; i < Monitors; ++i)
            request.Tasks.push_back({static_cast<TMonitorKey>(i + 1), static_cast<std::uint16_t>(i % ActivityTaskCount)});
        if (ChangeAll)
            for (const TTaskWanted& wanted : request.Tasks)
                request.Invalidated.push_back(wanted.Task);
        return request;
    }

    [[nodiscard]] TTickRequest OpeningRequest() const
    {
        TTickRequest request = Request();
        request.OpenFolder = Dir.Folder();
        return request;
    }

    TTempDir Dir;
    std::size_t Monitors;
    bool ChangeAll;
};

void Direct(benchmark::State& state, bool changeAll)
{
    const TReaderBed bed(state.range(0), changeAll);
    TTickReader reader;
    if (!reader.Run(bed.OpeningRequest()).DatabaseOpen)
        throw std::runtime_error("cannot open the bench database");
    for (auto _ : state)
        benchmark::DoNotOptimize(TakeUp(reader.Run(bed.Request()), bed.Monitors));
}

void Worker(benchmark::State& state, bool changeAll)
{
    const TReaderBed bed(state.range(0), changeAll);
    // Long enough for every answer to come within its own tick, so the figure is the hand-over.
    TReaderThread reader({.TickWait = std::chrono::seconds(5)});
    reader.Open(bed.Dir.Folder());
    const auto request = [&bed] { return bed.Request(); };
    if (!reader.Tick(request))
        throw std::runtime_error("cannot open the bench database");
    for (auto _ : state) {
        const std::optional<TTickAnswer> answer = reader.Tick(request);
        if (!answer) {
            state.SkipWithError("the reader did not answer within its tick");
            break;
        }
        benchmark::DoNotOptimize(TakeUp(*answer, bed.Monitors));
    }
}

void ReaderTickDirect(benchmark::State& state)
{
    Direct(state, false);
}

void ReaderTickWorker(benchmark::State& state)
{
    Worker(state, false);
}

void ReaderTickChangedDirect(benchmark::State& state)
{
    Direct(state, true);
}

void ReaderTickChangedWorker(benchmark::State& state)
{
    Worker(state, true);
}

} // namespace

// The worker's figure is wall time on this thread: the hand-over and the wait for the answer.
BENCHMARK(ReaderTickDirect)->Arg(1)->Arg(256)->UseRealTime();
BENCHMARK(ReaderTickWorker)->Arg(1)->Arg(256)->UseRealTime();
BENCHMARK(ReaderTickChangedDirect)->Arg(256)->UseRealTime();
BENCHMARK(ReaderTickChangedWorker)->Arg(256)->UseRealTime();

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv,
                         {
                             {"through the reader, nothing changed, N=1", "ReaderTickWorker/1/real_time",
                              "ReaderTickDirect/1/real_time", 0},
                             {"through the reader, nothing changed, N=256", "ReaderTickWorker/256/real_time", "ReaderTickDirect/256/real_time", 0},
                             {"through the reader, all changed, N=256", "ReaderTickChangedWorker/256/real_time", "ReaderTickChangedDirect/256/real_time", 0},
                         });
}
