#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "activity/ActivityLayout.h"
#include "timeline/StateFeed.h"

// What one tick read for the feed, on the thread that makes the tick's reads: the index's
// change counters, and the records that the feed's looks asked for, in task order.
struct TFeedRead {
    struct TRecordRead {
        std::uint16_t Task = 0;
        bool Ok = false;
        TActivityRecord Record;
    };

    std::array<std::uint32_t, ActivityTaskCount> Counters{};
    std::vector<TRecordRead> Records;
};

// The feed's reads of a tick, taken from what the reader thread read for it.
class TFeedReads : public TTaskReads {
public:
    TFeedReads(const TFeedRead& read, bool open) : Read(read), Open(open) {}

    [[nodiscard]] bool IsOpen() const override { return Open; }
    [[nodiscard]] std::uint32_t Counter(std::uint16_t task) const override { return Read.Counters.at(task); }
    // The feed asks in task order for what its looks asked for.
    [[nodiscard]] bool ReadRecord(std::uint16_t task, TActivityRecord& record) override
    {
        while (Next < Read.Records.size() && Read.Records[Next].Task < task)
            ++Next;
        if (Next == Read.Records.size() || Read.Records[Next].Task != task || !Read.Records[Next].Ok)
            return false;
        record = Read.Records[Next].Record;
        return true;
    }

private:
    const TFeedRead& Read;
    bool Open;
    std::size_t Next = 0;
};
