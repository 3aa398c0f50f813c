#include "support/TaskWriter.h"

#include <stdexcept>

#include "activity/TaskRecordWriter.h"

void WriteTask(const std::filesystem::path& database, std::uint16_t task, const TActivityRecord& record,
               std::uint32_t status)
{
    const std::uint16_t code =
        RewriteTask(database.string(), task, TaskLockWait, [&](TActivityIndexEntry& entry, TActivityRecord& written) {
            entry.Status = status;
            written = record;
        });
    if (code != 0)
        throw std::runtime_error("cannot rewrite the task in " + database.string());
}
