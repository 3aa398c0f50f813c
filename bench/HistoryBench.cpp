// A history monitor's look at its file beside one stat, and its read of a changed file
// beside the two bare reads that read needs.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

#include "BenchFiles.h"
#include "RatioReport.h"
#include "history/HistoryReader.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/TempDir.h"

namespace {

class THistoryBed {
public:
    explicit THistoryBed(std::int64_t entries) : File(Dir.Path() / "OUT.HIS")
    {
        WriteHistoryFile(File, static_cast<std::uint32_t>(entries));
        // The stamp has to be taken after the file is written, or a later look that remembers it
        // would see a changed file.
        Stamp = RegularFileStamp(File.string());
        if (!Stamp)
            throw std::runtime_error("cannot stamp the bench history file");
    }

    // The argument picks the case being measured: the bed's own stamp stands for an unchanged
    // file, while nullopt leaves nothing to compare with and so asks for a full read.
    [[nodiscard]] THistoryLook Look(const std::optional<TFileStamp>& remembered)
    {
        return ReadHistoryFile(File.string(), remembered, *Buffer, Formatter);
    }

    // Dir must stay declared before File: members are initialised in declaration order, and File's
    // path is built from Dir.
    TTempDir Dir;
    std::filesystem::path File;
    std::optional<TFileStamp> Stamp;
    // Allocated once per bed and reused by each look, so its allocation stays out of the timed
    // loops.
    std::unique_ptr<THistoryBuffer> Buffer = std::make_unique<THistoryBuffer>();
    TFixedDateTimeFormatter Formatter;
};

void HistoryLookUnchanged(benchmark::State& state)
{
    THistoryBed bed(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(bed.Look(bed.Stamp));
}

// Uses the same file size as HistoryLookUnchanged, and only the stat call itself sits in the timed
// loop.
void HistoryStatFloor(benchmark::State& state)
{
    THistoryBed bed(100);
    struct stat status {};
    for (auto _ : state)
        benchmark::DoNotOptimize(::stat(bed.File.c_str(), &status));
}

void HistoryRead(benchmark::State& state)
{
    THistoryBed bed(state.range(0));
    for (auto _ : state) {
        const THistoryLook look = bed.Look(std::nullopt);
        // Guards the figure: a look that took the file for unchanged or read too little would seem
        // fast. It also means the argument must be at least HistoryReadLimit.
        if (look.Rows.size() != HistoryReadLimit)
            state.SkipWithError("the newest entries were not read");
        benchmark::DoNotOptimize(look);
    }
}

void HistoryReadFloor(benchmark::State& state)
{
    THistoryBed bed(state.range(0));
    const int handle = ::open(bed.File.c_str(), O_RDONLY);
    std::array<std::uint8_t, HistoryRecordSize> header{};
    // Record 0 is the header, so with 10000 entries the records run from 0 to 10000 and the newest
    // HistoryReadLimit of them begin at 10001 - HistoryReadLimit.
    const off_t newest = static_cast<off_t>(state.range(0) + 1 - HistoryReadLimit) * HistoryRecordSize;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pread(handle, header.data(), header.size(), 0));
        benchmark::DoNotOptimize(::pread(handle, bed.Buffer->data(), sizeof(THistoryBuffer), newest));
        // Makes the compiler treat memory as changed, so nothing about the buffers is carried over
        // from one round to the next.
        benchmark::ClobberMemory();
    }
    ::close(handle);
}

} // namespace

BENCHMARK(HistoryLookUnchanged);
BENCHMARK(HistoryStatFloor);
// The sizes are spread this far apart to show whether the cost of a read grows with the length of
// the file.
BENCHMARK(HistoryRead)->Arg(100)->Arg(10000)->Arg(1000000);
BENCHMARK(HistoryReadFloor)->Arg(100)->Arg(10000)->Arg(1000000);

int main(int argc, char** argv)
{
    // The names must match the registered benchmarks, including the "/100" that Arg adds, because
    // a pair that is not found fails the run. A budget of 0 only shows the ratio; 1.5 allows one
    // and a half times the floor.
    return RunWithRatios(argc, argv,
                         {
                             {"history look, unchanged file vs stat", "HistoryLookUnchanged", "HistoryStatFloor", 1.5},
                             {"history read, 100 entries vs 2 preads", "HistoryRead/100", "HistoryReadFloor/100", 0},
                             {"history read, 10000 vs 2 preads", "HistoryRead/10000", "HistoryReadFloor/10000", 0},
                             {"history read, 1000000 vs 2 preads", "HistoryRead/1000000", "HistoryReadFloor/1000000", 0},
                             {"history read, 1000000 vs 100 entries", "HistoryRead/1000000", "HistoryRead/100", 1.2},
                         });
}
