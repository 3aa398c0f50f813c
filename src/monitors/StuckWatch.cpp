/*
 * Times how long a monitored task keeps one decoded state and gives a single message when that
 * time reaches the state's limit. Observe turns each decoded change into a TStay and restarts the
 * timing when it differs from the stored one; CheckLimit measures from that start. CheckLimit also
 * stores the time before which the header's Check need not call it again.
 */
#include "StuckWatch.h"

#include <limits>
#include <utility>

#include "common/MonitorTypes.h"

namespace {

// Tested in the order the decoder tests the state bits.
TStuckLimit StuckLimitOf(std::uint32_t state)
{
    const auto has = [state](std::uint32_t bits) { return (state & bits) != 0; };
    if (has(stExternalProgram | stExternalText))
        return TStuckLimit::Program;
    if (has(stFrozen))
        return TStuckLimit::None;
    if (has(stSession))
        return TStuckLimit::Line;
    // A ring that is not being answered is the caller's to end.
    if (has(stRing | stAnswering))
        return has(stAnswering) ? TStuckLimit::Line : TStuckLimit::None;
    if (has(stCalling | stProcessingMail))
        return TStuckLimit::Line;
    return TStuckLimit::None;
}

} // namespace

TStuckWatch::TStay TStuckWatch::StayOf(const TTaskMonitorFields& monitor, const ActivityTexts& texts)
{
    const std::uint32_t state = monitor.Record().State();
    TStay stay{StuckLimitOf(state), texts.BriefText, 0};
    // Only a stay under the line limit carries the session start, so a new session during an
    // external program does not restart the program's time.
    if (stay.Limit == TStuckLimit::Line && (state & stSession) != 0)
        stay.SessionStart = monitor.Record().SessionStart();
    return stay;
}

bool TStuckWatch::Observe(const TTaskMonitorFields& monitor, const ActivityTexts& texts)
{
    // The monitor shows nothing of such a change, so the task has not left its state.
    if (texts.NoUpdate)
        return false;
    TStay stay = StayOf(monitor, texts);
    if (stay == Stay)
        return false;
    Stay = std::move(stay);
    Since = Clock.Seconds();
    SinceTime = Clock.Now();
    // No limit has been worked out for the new stay yet, so Due is set to let the next Check
    // through to CheckLimit.
    Due = Since;
    return std::exchange(FFired, false);
}

std::int64_t TStuckWatch::LimitSeconds(TStuckLimit limit, const TStuckLimits& limits)
{
    switch (limit) {
    case TStuckLimit::Line:
        return std::int64_t{limits.Minutes} * 60;
    case TStuckLimit::Program:
        return std::int64_t{limits.ProgramMinutes} * 60;
    case TStuckLimit::None:
        break;
    }
    return 0;
}

std::optional<std::string> TStuckWatch::CheckLimit(const TTaskMonitorFields& monitor, const TStuckLimits& limits,
                                                   const TDateTimeFormatter& formatter)
{
    if (!monitor.Enabled || monitor.TaskType == HistoryMonitorType)
        return std::nullopt;
    const std::int64_t limit = LimitSeconds(Stay.Limit, limits);
    // With Since at 1000 and a limit of 10 minutes, Due becomes 1600: 1599 returns nothing, 1600
    // fires. A limit of zero or less puts Due out of reach until the limits change.
    if (limit <= 0 || Clock.Seconds() - Since < limit) {
        DueLimits = limits;
        Due = limit <= 0 ? std::numeric_limits<std::int64_t>::max() : Since + limit;
        return std::nullopt;
    }
    FFired = true;
    return "Stuck: " + Stay.StateText + " since " + formatter.LongTime(SinceTime);
}
