/*
 * Reads and patches one activity database on disk. Nothing is kept in memory: each read loads the
 * whole file again and each patch opens the file anew, so the methods are const although they
 * change what is on disk. The typed patches encode their value and pass through PutBytes, while
 * WriteTask goes through RewriteTask instead.
 */
#include "support/DatabaseFile.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "activity/TaskRecordWriter.h"

TDatabaseFile::TDatabaseFile(std::size_t size)
{
    Recreate(size);
}

void TDatabaseFile::Recreate(std::size_t size) const
{
    WriteEmptyDatabase(Path(), size);
}

std::vector<std::uint8_t> TDatabaseFile::Bytes() const
{
    return ReadBytes(Path());
}

TActivityIndexEntry TDatabaseFile::Entry(std::uint32_t task) const
{
    return TActivityIndexEntry::Decode(&Bytes()[IndexEntryOffset(task)]);
}

TActivityRecord TDatabaseFile::Record(std::uint32_t task) const
{
    const std::vector<std::uint8_t> bytes = Bytes();
    const std::size_t at = RecordOffset(ActivityTaskCount, ActivityRecordSize, task);
    TActivityRecord record;
    if (at < bytes.size()) {
        // When the file ends inside the record, only the part that exists is copied: with 10 bytes
        // left, count is 10.
        const std::size_t count = std::min<std::size_t>(ActivityRecordSize, bytes.size() - at);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, record.Bytes.begin());
    }
    return record;
}

void TDatabaseFile::PutBytes(std::uint32_t offset, const std::vector<std::uint8_t>& bytes) const
{
    // Opening for both reading and writing keeps the existing content, where writing alone would
    // empty the file; it also fails when the file is missing.
    std::fstream file(Path(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed through the seek and the write, so this test catches
    // it too.
    if (!file)
        throw std::runtime_error("cannot patch " + FileName());
}

void TDatabaseFile::PutU32(std::uint32_t offset, std::uint32_t value) const
{
    std::vector<std::uint8_t> bytes(4);
    WriteU32(bytes.data(), value);
    PutBytes(offset, bytes);
}

void TDatabaseFile::PutEntry(std::uint32_t task, const TActivityIndexEntry& entry) const
{
    std::vector<std::uint8_t> bytes(ActivityIndexEntrySize);
    entry.Encode(bytes.data());
    PutBytes(IndexEntryOffset(task), bytes);
}

void TDatabaseFile::PutRecord(std::uint32_t task, const TActivityRecord& record) const
{
    PutBytes(RecordOffset(ActivityTaskCount, ActivityRecordSize, task), {record.Bytes.begin(), record.Bytes.end()});
}

void TDatabaseFile::WriteTask(std::uint16_t task, const TActivityRecord& record, std::uint32_t status) const
{
    ::WriteTask(Path(), task, record, status);
}

void WriteTask(const std::filesystem::path& database, std::uint16_t task, const TActivityRecord& record,
               std::uint32_t status)
{
    const std::uint16_t code =
        RewriteTask(database.string(), task, TaskLockWait, [&](TActivityIndexEntry& entry, TActivityRecord& written) {
            // Only the status and the record are set here; the entry's other fields stay as
            // RewriteTask hands them over.
            entry.Status = status;
            written = record;
        });
    if (code != 0)
        throw std::runtime_error("cannot rewrite the task in " + database.string());
}
