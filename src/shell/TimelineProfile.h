#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/TimelineSettings.h"

class TIniFile;

// The profile section of the timeline monitors. It is apart from the Monitors section, whose
// readers know nothing of timelines and pass over a section they do not know.
inline constexpr const char* TimelinesSection = "Timelines";

// The three flags as 1 or 0, left, top, width, height, the hours and the tasks: "all", or
// their numbers with a blank between them. For example 0,0,1,10,10,600,300,6,1 2 5.
[[nodiscard]] std::string TimelineLine(const TTimelineSettings& settings);
// Nothing when the line cannot be used: too few fields, a place that is not a number or is
// -1 (as in monitor lines), or a task that is not one from 0 to 255. Hours other than 1, 6
// or 24 read as 6.
[[nodiscard]] std::optional<TTimelineSettings> ReadTimelineLine(std::string_view line);

// Replaces the section with one key per timeline, numbered from 1 in the given order.
void WriteTimelines(TIniFile& file, const std::vector<TTimelineSettings>& timelines);
// The usable lines of the section, in the order of their numbers.
[[nodiscard]] std::vector<TTimelineSettings> ReadTimelines(const TIniFile& file);
