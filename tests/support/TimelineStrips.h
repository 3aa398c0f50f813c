#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "activity/ActivityLayout.h"
#include "timeline/TimelineModel.h"

// A task in a session that began at `start`, as the mailer writes it.
[[nodiscard]] TActivityRecord SessionRecord(std::uint32_t flags, const std::string& remote, std::uint32_t start);

// What the timeline tests compare of a stretch: its class and its bounds.
struct TBounds {
    TStateClass Class;
    std::uint32_t Began;
    std::uint32_t Ended;

    bool operator==(const TBounds&) const = default;
};

[[nodiscard]] std::vector<TBounds> Bounds(const TTimelineStrip& strip);
// For a failing comparison: class:began-ended, the times in seconds after `origin`.
[[nodiscard]] QString BoundsText(const std::vector<TBounds>& bounds, std::uint32_t origin);
