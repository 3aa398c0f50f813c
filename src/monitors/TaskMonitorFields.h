#pragma once

#include <cstdint>
#include <string>

#include "activity/ActivityLayout.h"

// What every monitor window keeps about its task, with the values a new window starts
// from. The windows own one of these; the poll and the decoder work on it.
struct TTaskMonitorFields {
    TActivityRecord Record;
    // Task monitors: the program name last announced; history monitors: the history file.
    std::string TaskText;
    std::int16_t TaskNum = -1;
    std::int16_t TaskType = 0;
    bool LastWasWaiting = false;
    bool Enabled = false;
    bool Session = false;
    bool Verbose = false;
    // No session start can equal this, so the first session seen is announced.
    std::uint32_t LastSessionStart = 0xFFFFFFFF;
    std::string LastActivityText;
};
