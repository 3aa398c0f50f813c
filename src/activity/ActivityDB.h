#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ActivityLayout.h"
#include "filelayer/SharedFile.h"

// What one Fetch found: Ok is false when the file is not open or the record could not be
// read; Status comes from the index.
struct TFetchResult {
    bool Ok = false;
    bool Changed = false;
    std::uint32_t Status = 0;
};

// The monitor program's one reader of ACTMONDB.TB. Per tick the whole index is read in one
// piece; a task's record is read only when its change counter moved, when the task was
// invalidated, or while the torn-read guard still looks at it.
class TActivityDB {
public:
    using TClock = std::chrono::steady_clock;
    using TNow = TClock::time_point (*)();

    // How long a task's record is read again after its last change: a writer puts the index
    // entry down before the record and may be held up in between for as long as it waits for
    // the posting lock.
    static constexpr std::chrono::milliseconds RecheckSpan = TaskLockWait;

    explicit TActivityDB(TNow now = TClock::now);

    // The folder text is joined to "ACTMONDB.TB" as it stands, without a separator.
    [[nodiscard]] bool Open(const std::string& databaseDir);
    [[nodiscard]] bool Reopen(const std::string& databaseDir);
    void Close();
    [[nodiscard]] bool RefreshIndex();
    // Fills `record` only when it is read again.
    [[nodiscard]] TFetchResult Fetch(std::uint16_t task, TActivityRecord& record);
    // The next Fetch of the task reads its record, whatever the counters say.
    void Invalidate(std::uint16_t task);

    [[nodiscard]] const TActivityHeader& Header() const { return FHeader; }
    [[nodiscard]] const std::string& FileName() const { return FFileName; }
    [[nodiscard]] std::uint32_t DataStart() const { return FDataStart; }
    [[nodiscard]] bool IsOpen() const { return FFile.IsOpen; }
    // The open file's handle; -1 while closed.
    [[nodiscard]] int Handle() const { return FFile.IsOpen ? FFile.Handle : -1; }
    // The task's entry as the last RefreshIndex read it.
    [[nodiscard]] const TActivityIndexEntry& CurrentEntry(std::uint16_t task) const { return CurrentIndex.at(task); }
    // For a reader beside the monitors, such as the timeline's: the record read without
    // touching what Fetch knows.
    [[nodiscard]] bool PeekRecord(std::uint16_t task, TActivityRecord& record) { return ReadRecord(task, record); }

private:
    [[nodiscard]] bool ReadRecord(std::uint16_t task, TActivityRecord& record);
    [[nodiscard]] bool Recheck(std::uint16_t task, TActivityRecord& record, bool& changed);
    void StartRecheck(std::uint16_t task, const TActivityRecord& record);

    TNow Now;
    // Per task, the entry current when its record was last read (only the counter is used).
    std::array<TActivityIndexEntry, ActivityTaskCount> KnownIndex{};
    // The index as read by the last RefreshIndex.
    std::array<TActivityIndexEntry, ActivityTaskCount> CurrentIndex{};
    // Set by Invalidate: a task that must be read even though its counter did not move.
    std::array<bool, ActivityTaskCount> ReadPending{};
    // The torn-read guard: after a change the record is read again on every fetch until it
    // has kept still for RecheckSpan. The re-read compares with the bytes it last read, not
    // with the caller's buffer, which the decoder may have edited.
    std::array<bool, ActivityTaskCount> RecheckPending{};
    std::array<TClock::time_point, ActivityTaskCount> RecheckUntil{};
    std::vector<TActivityRecord> LastRead = std::vector<TActivityRecord>(ActivityTaskCount);
    TActivityHeader FHeader;
    std::uint32_t FDataStart = 0;
    TSharedFile FFile;
    std::string FFileName;
};
