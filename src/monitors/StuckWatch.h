#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ActivityDecoder.h"
#include "Clock.h"
#include "common/DateTime.h"
#include "common/ProgramState.h"
#include "TaskMonitorFields.h"

// Which limit a state falls under.
enum class TStuckLimit { None, Line, Program };

// The stuck-line watchdog of one task monitor. It learns of every decoded change and is
// asked on every poll whether the task has now stayed too long in the same state; it
// answers yes once per stay.
class TStuckWatch {
public:
    explicit TStuckWatch(const TClock& clock) : Clock(clock) {}

    // After DecodeActivity of a changed record. A change to another state starts a new stay;
    // true when that ends a stay that had fired, so the monitor drops its stuck look.
    [[nodiscard]] bool Observe(const TTaskMonitorFields& monitor, const ActivityTexts& texts);
    // On every poll: the line "Stuck: <state text> since <long time>" the first time the
    // stay reaches its limit. History monitors and monitors switched off never fire.
    // Every monitor checks on every tick, and most are in no state with a limit or well
    // before it: that answer stays in the header, one look at the clock at most.
    [[nodiscard]] std::optional<std::string> Check(const TTaskMonitorFields& monitor, const TStuckLimits& limits,
                                                   const TDateTimeFormatter& formatter)
    {
        if (Stay.Limit == TStuckLimit::None || FFired || (limits == DueLimits && Clock.Seconds() < Due)) [[likely]]
            return std::nullopt;
        return CheckLimit(monitor, limits, formatter);
    }
    // The current stay has fired.
    [[nodiscard]] bool Fired() const { return FFired; }

private:
    struct TStay {
        TStuckLimit Limit = TStuckLimit::None;
        std::string StateText;
        // Two sessions in a row are two stays, even with the same text.
        std::uint32_t SessionStart = 0;

        bool operator==(const TStay&) const = default;
    };

    [[nodiscard]] std::optional<std::string> CheckLimit(const TTaskMonitorFields& monitor, const TStuckLimits& limits,
                                                        const TDateTimeFormatter& formatter);
    [[nodiscard]] static TStay StayOf(const TTaskMonitorFields& monitor, const ActivityTexts& texts);
    [[nodiscard]] static std::int64_t LimitSeconds(TStuckLimit limit, const TStuckLimits& limits);

    // What every check reads comes first, in one cache line.
    const TClock& Clock;
    // Before Due under DueLimits the stay cannot reach its limit; the limits may change
    // and a monitor switched off sets no Due, so either is looked at again.
    std::int64_t Due = 0;
    TStuckLimits DueLimits;
    bool FFired = false;
    TStay Stay;
    std::int64_t Since = 0;
    TDateTime SinceTime;
};
