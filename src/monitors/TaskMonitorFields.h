#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "activity/ActivityLayout.h"

// What every monitor window keeps about its task, with the values a new window starts
// from. The windows own one of these; the poll and the decoder work on it.
struct TTaskMonitorFields {
    // The record lives apart, and what every tick reads comes first, so that a tick over
    // many monitors touches one small block for each.
    [[nodiscard]] TActivityRecord& Record() { return *RecordBuffer; }
    [[nodiscard]] const TActivityRecord& Record() const { return *RecordBuffer; }

    std::unique_ptr<TActivityRecord> RecordBuffer = std::make_unique<TActivityRecord>();
    std::int16_t TaskNum = -1;
    bool Enabled = false;
    bool LastWasWaiting = false;
    std::int16_t TaskType = 0;
    bool Session = false;
    bool Verbose = false;
    // No session start can equal this, so the first session seen is announced.
    std::uint32_t LastSessionStart = 0xFFFFFFFF;
    // Task monitors: the program name last announced; history monitors: the history file.
    std::string TaskText;
    std::string LastActivityText;
};
