#pragma once

#include <filesystem>
#include <string>

#include "activity/ActivityLayout.h"
#include "support/DatabaseFile.h"
#include "support/TempDir.h"

inline TActivityRecord WaitingRecord(const std::string& text)
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(stActive | stWaiting);
    record.SetActivityText(text);
    return record;
}

// A mailer that recreates the database at its start: a new file, one task written once,
// renamed over the old one.
inline void RecreateDatabase(const std::filesystem::path& folder, std::uint16_t task, const TActivityRecord& record)
{
    const std::filesystem::path fresh = folder / "ACTMONDB.NEW";
    WriteEmptyDatabase(fresh, ActivityFileSize);
    WriteTask(fresh, task, record, stActive);
    std::filesystem::rename(fresh, folder / "ACTMONDB.TB");
}
