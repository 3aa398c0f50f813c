#include "ActivityDB.h"

#include <cstring>

#include "LittleEndian.h"

bool DatabaseOpen = false;

namespace {
constexpr const char* DatabaseFileName = "ACTMONDB.TB";
}

bool TActivityDB::Open(const std::string& databaseDir)
{
    FFileName = databaseDir + DatabaseFileName;
    if (!SharedOpen(FFileName, opRead | shDenyNone, &FFile))
        return false;
    if (SharedRead(&FFile, FHeader.Bytes.data(), ActivityHeaderSize) != ActivityHeaderSize ||
        FHeader.RecordSize() != ActivityRecordSize) {
        Close();
        return false;
    }
    KnownIndex = {};
    CurrentIndex = {};
    RecheckPending.reset();
    FDataStart = FHeader.IndexCount() * ActivityIndexEntrySize + ActivityHeaderSize;
    return true;
}

bool TActivityDB::Reopen(const std::string& databaseDir)
{
    Close();
    return Open(databaseDir);
}

void TActivityDB::Close()
{
    if (FFile.IsOpen)
        SharedClose(&FFile);
}

bool TActivityDB::RefreshIndex()
{
    if (SharedSeek(&FFile, ActivityIndexOffset, 0) != ActivityIndexOffset ||
        SharedRead(&FFile, IndexBytes.data(), ActivityIndexSize) != ActivityIndexSize)
        return false;
    const std::uint8_t* entry = IndexBytes.data();
    for (TActivityIndexEntry& current : CurrentIndex) {
        current = {ReadU32(entry), ReadU32(entry + 4)};
        entry += ActivityIndexEntrySize;
    }
    return true;
}

bool TActivityDB::FetchRecord(std::uint16_t task, TActivityRecord& record, std::uint32_t& status, bool& changed)
{
    if (KnownIndex[task].ChangeCounter != CurrentIndex[task].ChangeCounter) {
        KnownIndex[task].ChangeCounter = CurrentIndex[task].ChangeCounter;
        RecheckPending.reset(task);
        if (!ReadRecord(task, record))
            return false;
        RecheckPending.set(task);
        (*LastRead)[task] = record;
        changed = true;
    } else if (!Recheck(task, record, changed)) {
        return false;
    }
    status = CurrentIndex[task].Status;
    return true;
}

void TActivityDB::Invalidate(std::uint16_t task)
{
    if (task < ActivityTaskCount)
        KnownIndex[task].ChangeCounter = ~KnownIndex[task].ChangeCounter;
}

bool TActivityDB::ReadRecord(std::uint16_t task, TActivityRecord& record)
{
    const std::uint32_t position = FDataStart + ActivityRecordSize * task;
    return SharedSeek(&FFile, static_cast<std::int32_t>(position), 0) == position &&
           SharedRead(&FFile, record.Bytes.data(), ActivityRecordSize) == ActivityRecordSize;
}

bool TActivityDB::Recheck(std::uint16_t task, TActivityRecord& record, bool& changed)
{
    TActivityRecord& last = (*LastRead)[task];
    TActivityRecord fresh;
    const bool read = ReadRecord(task, fresh);
    changed = read && fresh != last;
    // The write may still have been under way; look once more until two reads agree.
    RecheckPending.set(task, changed);
    if (changed) {
        record = fresh;
        last = fresh;
    }
    return read;
}
