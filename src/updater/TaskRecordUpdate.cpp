#include "TaskRecordUpdate.h"

#include "activity/ActivityLayout.h"
#include "filelayer/SharedFile.h"

namespace {

class TTaskUpdate {
public:
    TTaskUpdate(const TPostRequest& request, const TLocalClock& clock) : Request(request), Clock(clock) {}

    std::uint16_t Run(std::chrono::milliseconds lockWait)
    {
        if (!SharedOpen(DatabaseFileName(Request), opReadWrite | shDenyNone, &File))
            return FileError;
        if (SharedRead(&File, Header.Bytes.data(), ActivityHeaderSize) != ActivityHeaderSize)
            return Failed(FileError);
        if (!Header.IsStandard())
            return Failed(feInvalidFormat);
        EntryAt = IndexEntryOffset(Request.TaskNumber);
        RecordAt = RecordOffset(Header.IndexCount(), Header.RecordSize(), Request.TaskNumber);
        if (!SharedLockRange(&File, EntryAt, ActivityIndexEntrySize, lockWait) || !ReadEntry() || !ReadRecord())
            return Failed(FileError);
        Change();
        if (!Write(EntryAt, EntryBytes, ActivityIndexEntrySize) ||
            !Write(RecordAt, Record.Bytes.data(), ActivityRecordSize))
            return Failed(FileError);
        return SharedClose(&File) ? 0 : FileError;
    }

private:
    std::uint16_t Failed(std::uint16_t code)
    {
        SharedClose(&File);
        return code;
    }

    bool SeekTo(std::uint32_t position)
    {
        return SharedSeek(&File, static_cast<std::int32_t>(position), 0) == position;
    }

    bool ReadEntry()
    {
        if (!SeekTo(EntryAt) || SharedRead(&File, EntryBytes, ActivityIndexEntrySize) != ActivityIndexEntrySize)
            return false;
        Entry = TActivityIndexEntry::Decode(EntryBytes);
        return true;
    }

    // A record the file does not reach yet, or one without the fingerprint, starts afresh.
    bool ReadRecord()
    {
        if (!SeekTo(RecordAt))
            return false;
        const std::uint32_t got = SharedRead(&File, Record.Bytes.data(), ActivityRecordSize);
        if (got != 0 && got != ActivityRecordSize)
            return false;
        if (got == 0 || Record.Fingerprint() != ActivityFingerprint) {
            Record = {};
            Record.SetFingerprint(ActivityFingerprint);
        }
        return true;
    }

    void Change()
    {
        std::uint32_t status = Entry.Status & UpdateKeepsStatus;
        Record.SetProgramName(Request.IsStart ? Request.ProgramName : std::string());
        Record.SetActivityText(Request.IsStart ? Request.ActivityInfo : std::string());
        const bool withText = Request.IsStart && !Request.ActivityInfo.empty();
        Record.SetActivityCodeLong(withText ? ActivityTextCode : 0);
        if (Request.IsStart)
            status |= withText ? stExternalProgram | stExternalText : stExternalProgram;
        Entry.ChangeCounter += 1;
        Entry.Status = status;
        Entry.Encode(EntryBytes);
        Record.SetUpdateTime(
            PackTimeStamp(Clock.Year, Clock.Month, Clock.Day, Clock.Hour, Clock.Minute, Clock.Second));
        Record.SetState(status);
    }

    bool Write(std::uint32_t position, const std::uint8_t* bytes, std::uint32_t count)
    {
        return SeekTo(position) && SharedWrite(&File, bytes, count) == count;
    }

    const TPostRequest& Request;
    const TLocalClock& Clock;
    TSharedFile File;
    TActivityHeader Header;
    std::uint32_t EntryAt = 0;
    std::uint32_t RecordAt = 0;
    std::uint8_t EntryBytes[ActivityIndexEntrySize]{};
    TActivityIndexEntry Entry;
    TActivityRecord Record;
};

} // namespace

std::string DatabaseFileName(const TPostRequest& request)
{
    return request.DatabaseFolder + "ACTMONDB.TB";
}

std::uint16_t UpdateTaskRecord(const TPostRequest& request, const TLocalClock& clock, std::chrono::milliseconds lockWait)
{
    return TTaskUpdate(request, clock).Run(lockWait);
}

std::string UpdateFailureText(const TPostRequest& request, std::uint16_t code)
{
    return "\n" + DatabaseFileName(request) + ": " + ErrorText(code) + "\n";
}
