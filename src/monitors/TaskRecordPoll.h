#pragma once

#include <cstdint>
#include <string>

#include "IndicatorFlags.h"
#include "TaskMonitorFields.h"
#include "activity/ActivityDB.h"

enum class TPollOutcome {
    NothingToDo,
    Error,
    // monitor.Record holds a changed, valid record.
    Changed,
};

struct TPollResult {
    TPollOutcome Outcome = TPollOutcome::NothingToDo;
    // Set when Outcome is Error: the text the monitor's error reaction shows.
    std::string ErrorText;
};

inline constexpr const char* NoDatabaseAccessText = "No database access!";
inline constexpr const char* FetchFailedText = "Unable to fetch activity data!";
[[nodiscard]] std::string InvalidFingerprintText(std::uint32_t fingerprint);

// The first half of every task monitor's poll: reads the task's record when it changed and
// raises the indicator flags from the task's status, changed or not.
[[nodiscard]] TPollResult PollTaskRecord(TTaskMonitorFields& monitor, TActivityDB& database, TIndicatorFlags& indicators);
