#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "activity/ActivityLayout.h"

// What every monitor window keeps about its task, with the values a new window starts
// from. The windows own one of these; the poll and the decoder work on it.
struct TTaskMonitorFields {
    // The record and the texts live apart, so that a tick over many monitors touches one
    // small block for each: the fields it reads on every poll.
    [[nodiscard]] TActivityRecord& Record() { return Cold->Record; }
    [[nodiscard]] const TActivityRecord& Record() const { return Cold->Record; }
    // Task monitors: the program name last announced; history monitors: the history file.
    [[nodiscard]] std::string& TaskText() { return Cold->TaskText; }
    [[nodiscard]] const std::string& TaskText() const { return Cold->TaskText; }
    [[nodiscard]] std::string& LastActivityText() { return Cold->LastActivityText; }
    [[nodiscard]] const std::string& LastActivityText() const { return Cold->LastActivityText; }

    std::int16_t TaskNum = -1;
    bool Enabled = false;
    bool LastWasWaiting = false;
    std::int16_t TaskType = 0;
    bool Session = false;
    bool Verbose = false;
    // No session start can equal this, so the first session seen is announced.
    std::uint32_t LastSessionStart = 0xFFFFFFFF;
    // The last poll of the enabled monitor found the database closed: it stopped for that.
    bool StoppedWithoutDatabase = false;

private:
    struct TColdPart {
        TActivityRecord Record;
        std::string TaskText;
        std::string LastActivityText;
    };
    std::unique_ptr<TColdPart> Cold = std::make_unique<TColdPart>();
};
