/*
 * Rewrites the index entry and the record of one task in the shared activity database. The file is
 * opened, its header checked and the entry locked before anything is read; then both parts are
 * changed in memory and written back. The caller gets the entry and the record as they were
 * written, or an error that names the database.
 */
#include "TaskWriter.h"

#include "filelayer/SharedFile.h"

namespace {

class TTaskRewrite {
public:
    TTaskRewrite(const std::string& database, std::uint8_t task) : Database(database), Task(task) {}
    TTaskRewrite(const TTaskRewrite&) = delete;
    TTaskRewrite& operator=(const TTaskRewrite&) = delete;
    // Closes the file on the early returns of Run.
    ~TTaskRewrite()
    {
        if (File.IsOpen)
            SharedClose(&File);
    }

    [[nodiscard]] TSimResult Run(const TTaskView& view, std::uint32_t now, TTaskWrite& written)
    {
        if (!SharedOpen(Database, opReadWrite | shDenyNone, &File))
            return Failed();
        TActivityHeader header;
        if (SharedRead(&File, header.Bytes.data(), ActivityHeaderSize) != ActivityHeaderSize)
            return Failed();
        if (!header.IsStandard())
            return TSimResult::Failure(Database + ": " + ErrorText(feInvalidFormat));
        // Kept out of the read-modify-write of tbpost for the same task, as tbpost keeps out of ours.
        if (!SharedLockRange(&File, EntryAt, ActivityIndexEntrySize, TaskWriteWait) || !ReadEntry(written.Entry) ||
            !ReadRecord(written.Record))
            return Failed();
        Change(view, now, written);
        if (!Write(EntryAt, EntryBytes, ActivityIndexEntrySize) ||
            !Write(RecordAt, written.Record.Bytes.data(), ActivityRecordSize))
            return Failed();
        // A close that fails makes the whole write fail.
        return SharedClose(&File) ? TSimResult::Success() : Failed();
    }

private:
    [[nodiscard]] TSimResult Failed() const { return TSimResult::Failure(Database + ": " + ErrorText(FileError)); }

    bool SeekTo(std::uint32_t position) { return SharedSeek(&File, static_cast<std::int32_t>(position), 0) == position; }

    bool ReadEntry(TActivityIndexEntry& entry)
    {
        if (!SeekTo(EntryAt) || SharedRead(&File, EntryBytes, ActivityIndexEntrySize) != ActivityIndexEntrySize)
            return false;
        entry = TActivityIndexEntry::Decode(EntryBytes);
        return true;
    }

    bool ReadRecord(TActivityRecord& record)
    {
        if (!SeekTo(RecordAt))
            return false;
        const std::uint32_t got = SharedRead(&File, record.Bytes.data(), ActivityRecordSize);
        // Nothing read means the file ends before this record, which is allowed; a part of a
        // record is an error.
        if (got != 0 && got != ActivityRecordSize)
            return false;
        // A missing record, or one with another fingerprint, is replaced by a blank one, so no
        // foreign bytes are carried over.
        if (got == 0 || record.Fingerprint() != ActivityFingerprint) {
            record = {};
            record.SetFingerprint(ActivityFingerprint);
        }
        return true;
    }

    void Change(const TTaskView& view, std::uint32_t now, TTaskWrite& written)
    {
        // Counted up from the value read under the lock, so two writers that both take the lock do
        // not use the same number.
        written.Entry.ChangeCounter += 1;
        written.Entry.Status = view.State;
        written.Entry.Encode(EntryBytes);
        view.StoreInto(written.Record);
        written.Record.SetUpdateTime(now);
    }

    bool Write(std::uint32_t position, const std::uint8_t* bytes, std::uint32_t count)
    {
        return SeekTo(position) && SharedWrite(&File, bytes, count) == count;
    }

    // A reference: the string must outlive this object, which WriteTask ensures by using it within
    // one statement.
    const std::string& Database;
    const std::uint8_t Task;
    // Both offsets are worked out from Task, so they must stay declared after it.
    const std::uint32_t EntryAt = IndexEntryOffset(Task);
    const std::uint32_t RecordAt = RecordOffset(ActivityTaskCount, ActivityRecordSize, Task);
    TSharedFile File;
    std::uint8_t EntryBytes[ActivityIndexEntrySize]{};
};

} // namespace

TSimResult WriteTask(const std::string& database, std::uint8_t task, const TTaskView& view, std::uint32_t now,
                     TTaskWrite& written)
{
    return TTaskRewrite(database, task).Run(view, now, written);
}
