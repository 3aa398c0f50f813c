/*
 * Answers index and record reads from a copy of the database file, which Refresh alone renews, so
 * reads between two refreshes agree.
 */
#include "support/DatabaseFileReads.h"

#include <algorithm>

#include "support/TempDir.h"

void TDatabaseFileReads::Refresh()
{
    Bytes = std::filesystem::exists(Database) ? ReadBytes(Database) : std::vector<std::uint8_t>{};
}

std::uint32_t TDatabaseFileReads::Counter(std::uint16_t task) const
{
    return TActivityIndexEntry::Decode(&Bytes[IndexEntryOffset(task)]).ChangeCounter;
}

bool TDatabaseFileReads::ReadRecord(std::uint16_t task, TActivityRecord& record)
{
    const std::size_t at = RecordOffset(ActivityTaskCount, ActivityRecordSize, task);
    // A record the copy holds only in part is refused, and `record` stays untouched.
    if (Bytes.size() < at + ActivityRecordSize)
        return false;
    std::copy_n(Bytes.begin() + static_cast<std::ptrdiff_t>(at), ActivityRecordSize, record.Bytes.begin());
    return true;
}
