#pragma once

#include <array>
#include <cstdint>
#include <bitset>
#include <memory>
#include <string>

#include "ActivityLayout.h"
#include "LittleEndian.h"
#include "filelayer/SharedFile.h"

// The monitor program's one reader of ACTMONDB.TB. Per tick the whole index is read in one
// piece; a task's record is read only when its change counter moved.
class TActivityDB {
public:
    // The folder text is joined to "ACTMONDB.TB" as it stands, without a separator.
    [[nodiscard]] bool Open(const std::string& databaseDir);
    [[nodiscard]] bool Reopen(const std::string& databaseDir);
    void Close();
    [[nodiscard]] bool RefreshIndex();
    // Fills `record` only when it is read again; `status` comes from the index. Called for
    // every monitor on every tick, so the unchanged case stays in the header.
    [[nodiscard]] bool Fetch(std::uint16_t task, TActivityRecord& record, std::uint32_t& status, bool& changed)
    {
        changed = false;
        if (!FFile.IsOpen)
            return false;
        if (task >= ActivityTaskCount) {
            status = 0;
            return true;
        }
        if (KnownCounter[task] != CurrentCounter(task) || RecheckPending[task])
            return FetchRecord(task, record, status, changed);
        status = CurrentStatus(task);
        return true;
    }
    void Invalidate(std::uint16_t task);

    [[nodiscard]] const TActivityHeader& Header() const { return FHeader; }
    [[nodiscard]] const std::string& FileName() const { return FFileName; }
    [[nodiscard]] std::uint32_t DataStart() const { return FDataStart; }
    [[nodiscard]] bool IsOpen() const { return FFile.IsOpen; }

private:
    [[nodiscard]] bool FetchRecord(std::uint16_t task, TActivityRecord& record, std::uint32_t& status, bool& changed);
    [[nodiscard]] bool ReadRecord(std::uint16_t task, TActivityRecord& record);
    [[nodiscard]] bool Recheck(std::uint16_t task, TActivityRecord& record, bool& changed);

    // The index is used as read: every tick touches only the entries of watched tasks.
    [[nodiscard]] std::uint32_t CurrentCounter(std::uint16_t task) const
    {
        return ReadU32(&IndexBytes[task * ActivityIndexEntrySize]);
    }
    [[nodiscard]] std::uint32_t CurrentStatus(std::uint16_t task) const
    {
        return ReadU32(&IndexBytes[task * ActivityIndexEntrySize + 4]);
    }

    std::array<std::uint32_t, ActivityTaskCount> KnownCounter{};
    std::array<std::uint8_t, ActivityIndexSize> IndexBytes{};
    TActivityHeader FHeader;
    std::uint32_t FDataStart = 0;
    TSharedFile FFile;
    std::string FFileName;
    // Tasks whose record was read because the counter moved: a writer puts the index entry
    // down before the record, so the next fetch reads the record once more to catch a read
    // that fell between the two writes. It compares with the bytes it read, not with the
    // caller's buffer, which the decoder may have edited.
    std::bitset<ActivityTaskCount> RecheckPending;
    std::unique_ptr<std::array<TActivityRecord, ActivityTaskCount>> LastRead =
        std::make_unique<std::array<TActivityRecord, ActivityTaskCount>>();
};

// True from a successful Open or Reopen until a failed RefreshIndex; the monitor program's
// windows check it before they fetch.
extern bool DatabaseOpen;
