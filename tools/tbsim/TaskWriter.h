#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "SimResult.h"
#include "TaskView.h"
#include "activity/ActivityLayout.h"

// What one rewrite of a task left in the database.
struct TTaskWrite {
    TActivityIndexEntry Entry;
    TActivityRecord Record;
};

// How long a rewrite waits for tbpost, or another writer, to finish with the same task.
constexpr std::chrono::milliseconds TaskWriteWait{5000};

// Rewrites a task as the mailer does: reads its index entry and record, raises the change
// counter by one, stores the view's state bits in both, then writes the entry and after it
// the whole record. The counter is taken from the file, so it goes on from whatever an
// earlier run or tbpost left there. A record without the fingerprint starts afresh.
[[nodiscard]] TSimResult WriteTask(const std::string& database, std::uint8_t task, const TTaskView& view,
                                   std::uint32_t now, TTaskWrite& written);
