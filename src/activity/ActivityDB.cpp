/*
 * Follows a shared database file from tick to tick and hands out a task's record when its bytes
 * may have moved. RefreshIndex belongs before a round of Fetch calls, since Fetch compares the
 * counters it took in with those noted at each task's last read. A changed record is then read
 * again on later fetches and compared with a private copy until it has stayed equal for
 * RecheckSpan.
 */
#include "ActivityDB.h"

TActivityDB::TActivityDB(TNow now) : Now(now) {}

bool TActivityDB::Open(const std::string& databaseDir)
{
    Close();
    FFileName = databaseDir + ActivityDatabaseName;
    if (!SharedOpen(FFileName, opRead | shDenyNone, &FFile))
        return false;
    if (SharedRead(&FFile, FHeader.Bytes.data(), ActivityHeaderSize) != ActivityHeaderSize ||
        FHeader.RecordSize() != ActivityRecordSize) {
        Close();
        return false;
    }
    // With both copies at zero, a Fetch before the first RefreshIndex sees equal counters; after
    // it, any counter other than zero counts as a change.
    KnownIndex = {};
    CurrentIndex = {};
    RecheckPending = {};
    // The header's own count places the records: 256 entries give 256 * 8 + 1083 = 3131.
    FDataStart = FHeader.IndexCount() * ActivityIndexEntrySize + ActivityHeaderSize;
    return true;
}

bool TActivityDB::Reopen(const std::string& databaseDir)
{
    return Open(databaseDir);
}

void TActivityDB::Close()
{
    if (FFile.IsOpen)
        SharedClose(&FFile);
}

bool TActivityDB::RefreshIndex()
{
    // A local buffer leaves CurrentIndex as it was when the seek or read fails.
    std::array<std::uint8_t, ActivityIndexSize> bytes;
    if (SharedSeek(&FFile, ActivityIndexOffset, 0) != ActivityIndexOffset ||
        SharedRead(&FFile, bytes.data(), ActivityIndexSize) != ActivityIndexSize)
        return false;
    for (std::uint32_t task = 0; task < ActivityTaskCount; ++task)
        CurrentIndex[task] = TActivityIndexEntry::Decode(&bytes[task * ActivityIndexEntrySize]);
    return true;
}

TFetchResult TActivityDB::Fetch(std::uint16_t task, TActivityRecord& record)
{
    if (!FFile.IsOpen)
        return {};
    if (task >= ActivityTaskCount)
        return {true, false, 0};
    bool changed = false;
    // The test is for any difference, so a counter that wraps or restarts lower is noticed too.
    if (ReadPending[task] || KnownIndex[task].ChangeCounter != CurrentIndex[task].ChangeCounter) {
        // Taken over before the read, so a record that cannot be read is not tried again
        // until the counter moves.
        KnownIndex[task].ChangeCounter = CurrentIndex[task].ChangeCounter;
        ReadPending[task] = false;
        RecheckPending[task] = false;
        if (!ReadRecord(task, record))
            return {};
        StartRecheck(task, record);
        changed = true;
    } else if (RecheckPending[task] && !Recheck(task, record, changed)) {
        return {};
    }
    return {true, changed, CurrentIndex[task].Status};
}

void TActivityDB::Invalidate(std::uint16_t task)
{
    if (task < ActivityTaskCount)
        ReadPending[task] = true;
}

bool TActivityDB::ReadRecord(std::uint16_t task, TActivityRecord& record)
{
    const std::uint32_t position = FDataStart + ActivityRecordSize * task;
    return SharedSeek(&FFile, position, 0) == position &&
           SharedRead(&FFile, record.Bytes.data(), ActivityRecordSize) == ActivityRecordSize;
}

void TActivityDB::StartRecheck(std::uint16_t task, const TActivityRecord& record)
{
    LastRead[task] = record;
    RecheckPending[task] = true;
    RecheckUntil[task] = Now() + RecheckSpan;
}

bool TActivityDB::Recheck(std::uint16_t task, TActivityRecord& record, bool& changed)
{
    TActivityRecord fresh;
    if (!ReadRecord(task, fresh)) {
        RecheckPending[task] = false;
        return false;
    }
    changed = fresh != LastRead[task];
    if (changed) {
        record = fresh;
        StartRecheck(task, fresh);
    } else if (Now() >= RecheckUntil[task]) {
        // The clock counts only after an equal read, so even fetches further apart than the span
        // get one late comparison.
        RecheckPending[task] = false;
    }
    return true;
}
