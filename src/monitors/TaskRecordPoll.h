#pragma once

#include <cstdint>
#include <string>

#include "TaskMonitorFields.h"
#include "activity/ActivityDB.h"
#include "activity/TaskFetch.h"
#include "common/ProgramState.h"

enum class TPollOutcome {
    NothingToDo,
    Error,
    // monitor.Record() holds a changed, valid record.
    Changed,
};

inline constexpr const char* NoDatabaseAccessText = "No database access!";
inline constexpr const char* FetchFailedText = "Unable to fetch activity data!";
[[nodiscard]] std::string InvalidFingerprintText(std::uint32_t fingerprint);

// Every monitor polls on every tick, so the result holds no text of its own; the error
// text is put together only when a monitor shows it.
struct TPollResult {
    TPollOutcome Outcome = TPollOutcome::NothingToDo;
    // An error with a fixed text; without one, the error is the fingerprint's.
    const char* FailureText = nullptr;
    std::uint32_t Fingerprint = 0;

    // Set when Outcome is Error: the text the monitor's error reaction shows.
    [[nodiscard]] std::string ErrorText() const;
};

// The first half of every task monitor's poll: reads the task's record when it changed and
// raises the indicator flags from the task's status, changed or not.
[[nodiscard]] TPollResult PollTaskRecord(TTaskMonitorFields& monitor, TActivityDB& database,
                                         TIndicatorFlags& indicators);
// The same over a fetch made elsewhere: nothing to do without one, or with one for another task
// (the monitor was set to a new task since it was asked for).
[[nodiscard]] TPollResult PollTaskRecord(TTaskMonitorFields& monitor, const TTaskFetch* fetch,
                                         TIndicatorFlags& indicators);
