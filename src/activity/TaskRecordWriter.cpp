/*
 * Rewrites one task's index entry and record inside a shared database file and rolls back when
 * writing fails. Each RewriteTask call makes its own TTaskRewrite, whose Run opens the file,
 * checks the header, locks, reads, edits, writes and closes, in that order. The old bytes, the old
 * size and the flags collected on the way tell Undone what there is to restore. Failures before
 * the write step need no restoring and go straight to Failed, which closes the file.
 */
#include "TaskRecordWriter.h"

#include "filelayer/SharedFile.h"

namespace {

// One rewrite, with what it needs to put the file back as it was.
class TTaskRewrite {
public:
    explicit TTaskRewrite(std::uint16_t task)
        : EntryAt(IndexEntryOffset(task)), RecordAt(RecordOffset(ActivityTaskCount, ActivityRecordSize, task))
    {
    }
    TTaskRewrite(const TTaskRewrite&) = delete;
    TTaskRewrite& operator=(const TTaskRewrite&) = delete;

    // `change` is called while the index entry is locked, so a slow one keeps other writers of the
    // same task waiting.
    std::uint16_t Run(const std::string& path, std::chrono::milliseconds lockWait, const TTaskChange& change)
    {
        if (!SharedOpen(path, opReadWrite | shDenyNone, &File))
            return FileError;
        TActivityHeader header;
        if (SharedRead(&File, header.Bytes.data(), ActivityHeaderSize) != ActivityHeaderSize)
            return Failed(FileError);
        if (!header.IsStandard())
            return Failed(feInvalidFormat);
        // The lock comes before the reads, so that the counter raised below is still the current
        // one when it is written back.
        if (!SharedLockRange(&File, EntryAt, ActivityIndexEntrySize, lockWait) || !ReadEntry() || !ReadRecord())
            return Failed(FileError);
        // Decoded into a separate object; OldEntry keeps the raw bytes for a rollback.
        TActivityIndexEntry entry = TActivityIndexEntry::Decode(OldEntry);
        // A record the file does not reach yet, or one without the fingerprint, starts afresh.
        const bool keep = RecordRead && OldRecord.Fingerprint() == ActivityFingerprint;
        TActivityRecord record = keep ? OldRecord : FreshRecord();
        entry.ChangeCounter += 1;
        change(entry, record);
        // FileError is passed by value before Undone runs, so file calls made while restoring
        // cannot replace the code that is reported.
        if (!Write(entry, record))
            return Undone(FileError);
        return SharedClose(&File) ? 0 : FileError;
    }

private:
    static TActivityRecord FreshRecord()
    {
        TActivityRecord record;
        record.SetFingerprint(ActivityFingerprint);
        return record;
    }

    bool ReadAt(std::uint32_t position, void* bytes, std::uint32_t count, std::uint32_t& got)
    {
        // A seek answers the position reached; any other value than the one asked for means it
        // failed.
        if (SharedSeek(&File, position, 0) != position)
            return false;
        got = SharedRead(&File, bytes, count);
        return got != SharedFailure;
    }

    bool WriteAt(std::uint32_t position, const void* bytes, std::uint32_t count)
    {
        return SharedSeek(&File, position, 0) == position && SharedWrite(&File, bytes, count) == count;
    }

    bool ReadEntry()
    {
        std::uint32_t got = 0;
        return ReadAt(EntryAt, OldEntry, ActivityIndexEntrySize, got) && got == ActivityIndexEntrySize;
    }

    // Exactly a whole record, or nothing at all because the file ends at or before it.
    bool ReadRecord()
    {
        std::uint32_t got = 0;
        if (!ReadAt(RecordAt, OldRecord.Bytes.data(), ActivityRecordSize, got))
            return false;
        if (got != 0 && got != ActivityRecordSize)
            return false;
        RecordRead = got == ActivityRecordSize;
        return true;
    }

    bool Write(const TActivityIndexEntry& entry, const TActivityRecord& record)
    {
        // Seeking to the end gives the size, which has to be known before the allocation below can
        // grow the file.
        OldSize = SharedSeek(&File, 0, 2);
        if (OldSize == SharedSeekFailure)
            return false;
        // Set before allocating, so that an allocation that fails partway is also cut back to the
        // old size.
        SizeKnown = true;
        // A sparse extension could still be refused by a full disk halfway through the record.
        if (!SharedAllocate(&File, RecordAt + ActivityRecordSize))
            return false;
        std::uint8_t entryBytes[ActivityIndexEntrySize];
        entry.Encode(entryBytes);
        if (!WriteAt(EntryAt, entryBytes, ActivityIndexEntrySize))
            return false;
        EntryWritten = true;
        return WriteAt(RecordAt, record.Bytes.data(), ActivityRecordSize);
    }

    // Puts back what the failed writes changed, then reports the failure's own code.
    std::uint16_t Undone(std::uint16_t code)
    {
        if (EntryWritten) {
            (void)WriteAt(EntryAt, OldEntry, ActivityIndexEntrySize);
            // When no record was read there are no old bytes to put back, and OldRecord holds only
            // its default contents.
            if (RecordRead)
                (void)WriteAt(RecordAt, OldRecord.Bytes.data(), ActivityRecordSize);
        }
        if (SizeKnown)
            (void)SharedTruncate(&File, OldSize);
        return Failed(code);
    }

    std::uint16_t Failed(std::uint16_t code)
    {
        // The caller's code is returned whatever closing does, so the first failure is the one
        // reported.
        SharedClose(&File);
        return code;
    }

    const std::uint32_t EntryAt;
    const std::uint32_t RecordAt;
    TSharedFile File;
    std::uint8_t OldEntry[ActivityIndexEntrySize]{};
    TActivityRecord OldRecord;
    bool RecordRead = false;
    std::uint64_t OldSize = 0;
    bool SizeKnown = false;
    bool EntryWritten = false;
};

} // namespace

std::uint16_t RewriteTask(const std::string& path, std::uint16_t task, std::chrono::milliseconds lockWait,
                          const TTaskChange& change)
{
    return TTaskRewrite(task).Run(path, lockWait, change);
}
