#include "TaskRecordPoll.h"

#include <cstdio>

namespace {

bool IsValidFingerprint(std::uint32_t fingerprint)
{
    // A slot that was never written is all zero and reads as valid.
    return fingerprint == ActivityFingerprint || fingerprint == 0;
}

// The outcomes of a poll that are not the usual "nothing new".
TPollResult PollFailure(const char* text)
{
    return {TPollOutcome::Error, text};
}

TPollResult ChangedRecordOutcome(const TTaskMonitorFields& monitor)
{
    const std::uint32_t fingerprint = monitor.Record().Fingerprint();
    if (!IsValidFingerprint(fingerprint))
        return {TPollOutcome::Error, nullptr, fingerprint};
    return {TPollOutcome::Changed};
}

} // namespace

std::string InvalidFingerprintText(std::uint32_t fingerprint)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(fingerprint));
    return std::string("Invalid activity data fingerprint (") + hex + ")";
}

std::string TPollResult::ErrorText() const
{
    if (Outcome != TPollOutcome::Error)
        return {};
    return FailureText ? FailureText : InvalidFingerprintText(Fingerprint);
}

TPollResult PollTaskRecord(TTaskMonitorFields& monitor, TActivityDB& database, TIndicatorFlags& indicators)
{
    if (!monitor.Enabled)
        return {};
    if (!DatabaseOpen)
        return PollFailure(NoDatabaseAccessText);
    const TFetchResult fetched = database.Fetch(static_cast<std::uint16_t>(monitor.TaskNum), monitor.Record());
    if (!fetched.Ok)
        return PollFailure(FetchFailedText);
    indicators.Raise(fetched.Status);
    if (!fetched.Changed)
        return {};
    return ChangedRecordOutcome(monitor);
}
