#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ActivityLayout.h"
#include "LittleEndian.h"
#include "filelayer/SharedFile.h"

// What one Fetch found: Ok is false when the file is not open or the record could not be
// read; Status comes from the index.
struct TFetchResult {
    bool Ok = false;
    bool Changed = false;
    std::uint32_t Status = 0;
};

// The monitor program's one reader of ACTMONDB.TB. Per tick the whole index is read in one
// piece; a task's record is read only when its change counter moved.
class TActivityDB {
public:
    // The folder text is joined to "ACTMONDB.TB" as it stands, without a separator.
    [[nodiscard]] bool Open(const std::string& databaseDir);
    [[nodiscard]] bool Reopen(const std::string& databaseDir);
    void Close();
    [[nodiscard]] bool RefreshIndex();
    // Fills `record` only when it is read again.
    [[nodiscard]] TFetchResult Fetch(std::uint16_t task, TActivityRecord& record)
    {
        if (Unmoved(task))
            return {true, false, CurrentStatus(task)};
        return FetchRecord(task, record);
    }
    // True when a Fetch of the task would read nothing: the file is open, the counter has
    // not moved and no recheck is due; then CurrentStatus is the task's status. Every
    // monitor asks on every tick, so it costs one comparison.
    [[nodiscard]] bool Unmoved(std::uint16_t task) const
    {
        return task < ActivityTaskCount && Known[task] == CurrentCounter(task);
    }
    [[nodiscard]] std::uint32_t CurrentStatus(std::uint16_t task) const
    {
        return ReadU32(&IndexBytes[std::size_t{task} * ActivityIndexEntrySize + 4]);
    }
    void Invalidate(std::uint16_t task);

    [[nodiscard]] const TActivityHeader& Header() const { return FHeader; }
    [[nodiscard]] const std::string& FileName() const { return FFileName; }
    [[nodiscard]] std::uint32_t DataStart() const { return FDataStart; }
    [[nodiscard]] bool IsOpen() const { return FFile.IsOpen; }
    // For a reader beside the monitors, such as the timeline's: the task's change counter as
    // the last RefreshIndex read it, and its record read without touching what Fetch knows.
    [[nodiscard]] std::uint32_t IndexCounter(std::uint16_t task) const { return CurrentCounter(task); }
    [[nodiscard]] bool PeekRecord(std::uint16_t task, TActivityRecord& record) { return ReadRecord(task, record); }

private:
    // Every case but the unmoved one: a closed file, a task without an entry, a record to read.
    [[nodiscard]] TFetchResult FetchRecord(std::uint16_t task, TActivityRecord& record);
    [[nodiscard]] bool ReadRecord(std::uint16_t task, TActivityRecord& record);
    [[nodiscard]] bool Recheck(std::uint16_t task, TActivityRecord& record, bool& changed);
    void SetKnown(std::uint16_t task, std::uint32_t counter, bool recheck)
    {
        Known[task] = counter | (recheck ? RecheckBit : 0);
    }

    // The index is used as read: every tick touches only the entries of watched tasks.
    [[nodiscard]] std::uint32_t CurrentCounter(std::uint16_t task) const
    {
        return ReadU32(&IndexBytes[std::size_t{task} * ActivityIndexEntrySize]);
    }
    // Per task the change counter last taken over and, above its 32 bits, a pending recheck:
    // a writer puts the index entry down before the record, so the next fetch reads the
    // record once more to catch a read that fell between the two writes. It compares with
    // the bytes it read, not with the caller's buffer, which the decoder may have edited.
    // With the flag set the word can equal no counter, so a fetch tests both at once; while
    // the file is closed every word holds the flag alone, so that test also sees the file.
    static constexpr std::uint64_t RecheckBit = std::uint64_t{1} << 32;
    static constexpr std::array<std::uint64_t, ActivityTaskCount> AllClosed()
    {
        std::array<std::uint64_t, ActivityTaskCount> closed{};
        closed.fill(RecheckBit);
        return closed;
    }
    std::array<std::uint64_t, ActivityTaskCount> Known = AllClosed();
    std::array<std::uint8_t, ActivityIndexSize> IndexBytes{};
    TActivityHeader FHeader;
    std::uint32_t FDataStart = 0;
    TSharedFile FFile;
    std::string FFileName;
    std::unique_ptr<std::array<TActivityRecord, ActivityTaskCount>> LastRead =
        std::make_unique<std::array<TActivityRecord, ActivityTaskCount>>();
};

// True from a successful Open or Reopen until a failed RefreshIndex; the monitor program's
// windows check it before they fetch.
extern bool DatabaseOpen;
