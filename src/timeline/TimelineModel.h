#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "timeline/StateHistory.h"

// One task's row of a timeline.
struct TTimelineStrip {
    std::uint16_t Task = 0;
    std::vector<TStateStretch> Stretches;
};

// What a timeline shows at one moment: a strip per task over the last hours. The window
// draws it; tests read it.
class TTimelineModel {
public:
    // `tasks` empty: every task that has told something, in task order.
    void Build(const TStateHistory& history, const std::vector<std::uint8_t>& tasks, int hours, std::uint32_t now);

    [[nodiscard]] const std::vector<TTimelineStrip>& Strips() const { return FStrips; }
    [[nodiscard]] std::uint32_t From() const { return FFrom; }
    [[nodiscard]] std::uint32_t To() const { return FTo; }

private:
    std::vector<TTimelineStrip> FStrips;
    std::uint32_t FFrom = 0;
    std::uint32_t FTo = 0;
};

// The state text, the detail line (when it tells more), and when the stretch began and
// ended, each on a line of its own, the times as "ddddd, tt".
[[nodiscard]] std::string StretchToolTip(const TStateStretch& stretch, const TDateTimeFormatter& formatter);
