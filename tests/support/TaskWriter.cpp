#include "support/TaskWriter.h"

#include <fstream>
#include <stdexcept>

void WriteTask(const std::filesystem::path& database, std::uint16_t task, const TActivityRecord& record,
               std::uint32_t status)
{
    std::fstream file(database, std::ios::binary | std::ios::in | std::ios::out);
    std::uint8_t entry[ActivityIndexEntrySize];
    file.seekg(IndexEntryOffset(task));
    file.read(reinterpret_cast<char*>(entry), sizeof entry);
    TActivityIndexEntry{TActivityIndexEntry::Decode(entry).ChangeCounter + 1, status}.Encode(entry);
    file.seekp(IndexEntryOffset(task));
    file.write(reinterpret_cast<const char*>(entry), sizeof entry);
    file.seekp(RecordOffset(ActivityTaskCount, ActivityRecordSize, task));
    file.write(reinterpret_cast<const char*>(record.Bytes.data()), ActivityRecordSize);
    if (!file)
        throw std::runtime_error("cannot rewrite the task in " + database.string());
}
