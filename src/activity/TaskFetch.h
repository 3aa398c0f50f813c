#pragma once

#include <cstdint>
#include <memory>

#include "ActivityDB.h"

// Monitors are named in a tick by a number the window gives each one, rising in the order of
// creation, so that a tick's lists keep that order and an answer is found by the number.
using TMonitorKey = std::uint32_t;

// One task monitor's fetch of its task's record, asked for on one thread and made on another.
struct TTaskWanted {
    TMonitorKey Monitor = 0;
    std::uint16_t Task = 0;
};

struct TTaskFetch {
    TMonitorKey Monitor = 0;
    std::uint16_t Task = 0;
    TFetchResult Result;
    // The record read, when Result.Changed.
    std::unique_ptr<TActivityRecord> Record;
};
