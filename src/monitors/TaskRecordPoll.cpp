#include "TaskRecordPoll.h"

#include <cstdio>
#include <utility>

namespace {

TPollResult Failure(std::string text)
{
    return {TPollOutcome::Error, std::move(text)};
}

bool IsValidFingerprint(std::uint32_t fingerprint)
{
    // A slot that was never written is all zero and reads as valid.
    return fingerprint == ActivityFingerprint || fingerprint == 0;
}

} // namespace

std::string InvalidFingerprintText(std::uint32_t fingerprint)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(fingerprint));
    return std::string("Invalid activity data fingerprint (") + hex + ")";
}

TPollResult PollTaskRecord(TTaskMonitorFields& monitor, TActivityDB& database, TIndicatorFlags& indicators)
{
    if (!monitor.Enabled)
        return {};
    if (!DatabaseOpen)
        return Failure(NoDatabaseAccessText);
    std::uint32_t status = 0;
    bool changed = false;
    if (!database.Fetch(static_cast<std::uint16_t>(monitor.TaskNum), monitor.Record, status, changed))
        return Failure(FetchFailedText);
    indicators.Raise(status);
    if (!changed)
        return {};
    if (!IsValidFingerprint(monitor.Record.Fingerprint()))
        return Failure(InvalidFingerprintText(monitor.Record.Fingerprint()));
    return {TPollOutcome::Changed, {}};
}
