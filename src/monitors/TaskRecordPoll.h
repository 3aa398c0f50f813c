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

// The outcomes of a poll that are not the usual "nothing new".
[[nodiscard]] TPollResult PollFailure(const char* text);
[[nodiscard]] TPollResult ChangedRecordOutcome(const TTaskMonitorFields& monitor);

// The first half of every task monitor's poll: reads the task's record when it changed and
// raises the indicator flags from the task's status, changed or not. Every monitor polls on
// every tick, so the path of an unchanged record stays in the header.
[[nodiscard]] inline TPollResult PollTaskRecord(TTaskMonitorFields& monitor, TActivityDB& database,
                                                TIndicatorFlags& indicators)
{
    if (!monitor.Enabled)
        return {};
    if (!DatabaseOpen)
        return PollFailure(NoDatabaseAccessText);
    std::uint32_t status = 0;
    bool changed = false;
    if (!database.Fetch(static_cast<std::uint16_t>(monitor.TaskNum), monitor.Record, status, changed))
        return PollFailure(FetchFailedText);
    indicators.Raise(status);
    if (!changed)
        return {};
    return ChangedRecordOutcome(monitor);
}
