/*
 * Turns one poll of a task into an outcome: nothing to do, an error, or a changed record ready to
 * decode. Both PollTaskRecord overloads take the same path: Unpolled ends the poll for a disabled
 * monitor or a closed database, the record is read from the database or copied from a ready fetch,
 * and FetchedOutcome judges the result. The record has to be in place before that last step,
 * because the fingerprint is checked in monitor.Record().
 */
#include "TaskRecordPoll.h"

#include <cstdio>
#include <optional>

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
    // The null text is deliberate: it makes ErrorText build the message from the fingerprint, and
    // only if it is asked for.
    if (!IsValidFingerprint(fingerprint))
        return {TPollOutcome::Error, nullptr, fingerprint};
    return {TPollOutcome::Changed};
}

// Nothing when the poll can go on to the fetch.
std::optional<TPollResult> Unpolled(TTaskMonitorFields& monitor)
{
    if (!monitor.Enabled)
        return TPollResult{};
    // Written on every enabled poll, so it clears itself once the database is open; a disabled
    // monitor keeps its last value.
    monitor.StoppedWithoutDatabase = !DatabaseOpen;
    if (!DatabaseOpen)
        return PollFailure(NoDatabaseAccessText);
    return std::nullopt;
}

TPollResult FetchedOutcome(const TTaskMonitorFields& monitor, const TFetchResult& fetched, TIndicatorFlags& indicators)
{
    if (!fetched.Ok)
        return PollFailure(FetchFailedText);
    // Raised before the Changed test, so a task whose record stays the same still reports its
    // status; a failed fetch raises nothing.
    indicators.Raise(fetched.Status);
    if (!fetched.Changed)
        return {};
    return ChangedRecordOutcome(monitor);
}

} // namespace

std::string InvalidFingerprintText(std::uint32_t fingerprint)
{
    // Room for the eight digits of a 32-bit value and the terminator. Short values are not padded:
    // 0x1A is shown as 1A.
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
    if (const std::optional<TPollResult> result = Unpolled(monitor))
        return *result;
    const TFetchResult fetched = database.Fetch(static_cast<std::uint16_t>(monitor.TaskNum), monitor.Record());
    return FetchedOutcome(monitor, fetched, indicators);
}

TPollResult PollTaskRecord(TTaskMonitorFields& monitor, const TTaskFetch* fetch, TIndicatorFlags& indicators)
{
    if (const std::optional<TPollResult> result = Unpolled(monitor))
        return *result;
    if (!fetch || fetch->Task != static_cast<std::uint16_t>(monitor.TaskNum))
        return {};
    // The monitor keeps its own copy, and its earlier record stays untouched when the fetch
    // brought nothing new.
    if (fetch->Result.Changed)
        monitor.Record() = *fetch->Record;
    return FetchedOutcome(monitor, fetch->Result, indicators);
}
