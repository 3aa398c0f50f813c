// The state history of a timeline: its memory for 256 tasks over a day and after a second
// day, the cost of one change, of the feed's look at an unchanged tick, and of building
// the strips of all tasks over 24 hours, as a timeline does once a minute.

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "activity/ActivityLayout.h"
#include "timeline/StateFeed.h"
#include "timeline/StateHistory.h"
#include "timeline/TimelineModel.h"

namespace {

constexpr std::uint32_t T0 = 1717401600; // 2024-06-03 08:00:00
// A change every 30 seconds on every line: far busier than a mailer line, so every ring is
// full and wraps many times over a day.
constexpr std::uint32_t Step = 30;
constexpr std::uint32_t Day = 24 * 60 * 60;

// The heap in use, large blocks mapped apart included; unlike the resident size it does not
// depend on what an earlier run left behind.
double HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

void PlayDay(TStateHistory& history, std::uint32_t from)
{
    for (std::uint32_t at = from; at < from + Day; at += Step)
        for (std::uint16_t task = 0; task < ActivityTaskCount; ++task) {
            const bool calling = (at / Step + task) % 2 != 0;
            history.Change(task, calling ? TStateClass::Calling : TStateClass::Waiting, calling ? "Calling" : "Waiting",
                           calling ? "Remote: A system with a rather long name, Zurich" : "", at);
        }
}

void TimelineMemoryTwoDays(benchmark::State& state)
{
    for (auto _ : state) {
        const double before = HeapInUse();
        auto history = std::make_unique<TStateHistory>();
        const TStateFeed feed(*history);
        PlayDay(*history, T0);
        const double oneDay = HeapInUse();
        PlayDay(*history, T0 + Day);
        const double twoDays = HeapInUse();
        // The feed's decoder memory is counted with the rings: both live as long as the program.
        state.counters["history_and_feed_MB"] = (oneDay - before) / 1e6;
        state.counters["second_day_growth_KB"] = (twoDays - oneDay) / 1e3;
        benchmark::DoNotOptimize(history->Revision());
    }
}

void TimelineChange(benchmark::State& state)
{
    auto history = std::make_unique<TStateHistory>();
    PlayDay(*history, T0);
    std::uint32_t at = T0 + Day;
    for (auto _ : state) {
        const bool calling = (at / Step) % 2 != 0;
        history->Change(7, calling ? TStateClass::Calling : TStateClass::Waiting, calling ? "Calling" : "Waiting", "",
                        at);
        at += Step;
    }
}

// An index in which every task was written once and nothing moves.
class TUnchangedReads : public TTaskReads {
public:
    [[nodiscard]] bool IsOpen() const override { return true; }
    [[nodiscard]] std::uint32_t Counter(std::uint16_t) const override { return 1; }
    [[nodiscard]] bool ReadRecord(std::uint16_t, TActivityRecord& record) override
    {
        record = {};
        return true;
    }
};

void TimelineFeedUnchangedTick(benchmark::State& state)
{
    TStateHistory history;
    TStateFeed feed(history);
    TUnchangedReads reads;
    feed.Tick(reads, T0);
    feed.Tick(reads, T0);
    for (auto _ : state) {
        feed.Tick(reads, T0);
        benchmark::ClobberMemory();
    }
}

void TimelineBuildAllTasksDay(benchmark::State& state)
{
    auto history = std::make_unique<TStateHistory>();
    PlayDay(*history, T0);
    TTimelineModel model;
    for (auto _ : state) {
        model.Build(*history, {}, 24, T0 + Day);
        benchmark::DoNotOptimize(model.Strips().data());
    }
}

} // namespace

BENCHMARK(TimelineMemoryTwoDays)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TimelineChange);
BENCHMARK(TimelineFeedUnchangedTick);
BENCHMARK(TimelineBuildAllTasksDay)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
