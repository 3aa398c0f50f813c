#pragma once

#include <cstdint>
#include <vector>

// The hours a timeline can span.
inline constexpr int TimelineRanges[] = {1, 6, 24};
inline constexpr int DefaultTimelineRange = 6;

// What a profile keeps of one timeline monitor.
struct TTimelineSettings {
    bool Minimized = false;
    bool Maximized = false;
    bool Enabled = true;
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    int RangeHours = DefaultTimelineRange;
    // Ascending, without repeats; empty: every task that has told something.
    std::vector<std::uint8_t> Tasks;

    bool operator==(const TTimelineSettings&) const = default;
};
