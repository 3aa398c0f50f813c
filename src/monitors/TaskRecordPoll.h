#pragma once

#include <cstdint>
#include <string>

#include "IndicatorFlags.h"
#include "TaskMonitorFields.h"
#include "activity/ActivityDB.h"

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

// The poll of a monitor that is switched off, of a task whose record must be read again,
// or of one that cannot be fetched.
// Marked cold so that the compiler keeps it off the straight path of an unchanged record.
[[nodiscard, gnu::cold]] TPollResult PollOtherRecord(TTaskMonitorFields& monitor, TActivityDB& database,
                                                     TIndicatorFlags& indicators);

// The first half of every task monitor's poll: reads the task's record when it changed and
// raises the indicator flags from the task's status, changed or not. Every monitor polls on
// every tick, so the path of an unchanged record stays in the header and runs straight on.
// It leaves DatabaseOpen to the other path: a task is unmoved only while its file is open,
// and the flag is set from the opening and cleared with the closing of that file.
[[nodiscard]] inline TPollResult PollTaskRecord(TTaskMonitorFields& monitor, TActivityDB& database,
                                                TIndicatorFlags& indicators)
{
    const auto task = static_cast<std::uint16_t>(monitor.TaskNum);
    if (!monitor.Enabled || !database.Unmoved(task)) [[unlikely]]
        return PollOtherRecord(monitor, database, indicators);
    indicators.Raise(database.CurrentStatus(task));
    return {};
}
