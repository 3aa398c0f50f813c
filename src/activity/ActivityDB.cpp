#include "ActivityDB.h"

bool DatabaseOpen = false;

namespace {
constexpr const char* DatabaseFileName = "ACTMONDB.TB";
}

bool TActivityDB::Open(const std::string& databaseDir)
{
    Close();
    FFileName = databaseDir + DatabaseFileName;
    if (!SharedOpen(FFileName, opRead | shDenyNone, &FFile))
        return false;
    if (SharedRead(&FFile, FHeader.Bytes.data(), ActivityHeaderSize) != ActivityHeaderSize ||
        FHeader.RecordSize() != ActivityRecordSize) {
        Close();
        return false;
    }
    Known = {};
    IndexBytes = {};
    FDataStart = FHeader.IndexCount() * ActivityIndexEntrySize + ActivityHeaderSize;
    return true;
}

bool TActivityDB::Reopen(const std::string& databaseDir)
{
    return Open(databaseDir);
}

void TActivityDB::Close()
{
    Known = AllClosed();
    if (FFile.IsOpen)
        SharedClose(&FFile);
}

bool TActivityDB::RefreshIndex()
{
    return SharedSeek(&FFile, ActivityIndexOffset, 0) == ActivityIndexOffset &&
           SharedRead(&FFile, IndexBytes.data(), ActivityIndexSize) == ActivityIndexSize;
}

TFetchResult TActivityDB::FetchRecord(std::uint16_t task, TActivityRecord& record)
{
    if (!FFile.IsOpen)
        return {};
    if (task >= ActivityTaskCount)
        return {true, false, 0};
    const std::uint32_t counter = CurrentCounter(task);
    bool changed = false;
    if ((Known[task] & ~RecheckBit) != counter) {
        SetKnown(task, counter, false);
        if (!ReadRecord(task, record))
            return {};
        SetKnown(task, counter, true);
        (*LastRead)[task] = record;
        changed = true;
    } else if (!Recheck(task, record, changed)) {
        return {};
    }
    return {true, changed, CurrentStatus(task)};
}

void TActivityDB::Invalidate(std::uint16_t task)
{
    if (task < ActivityTaskCount && FFile.IsOpen)
        SetKnown(task, ~static_cast<std::uint32_t>(Known[task]), false);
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
    SetKnown(task, CurrentCounter(task), changed);
    if (changed) {
        record = fresh;
        last = fresh;
    }
    return read;
}
