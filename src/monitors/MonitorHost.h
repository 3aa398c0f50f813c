#pragma once

#include <cstdint>

#include "activity/TaskFetch.h"

class TDateTimeFormatter;
class TaskMonitor;
struct THistoryFound;
struct THistoryWanted;

// What a monitor window needs of the main window: the file reads of the tick, the user's
// date and time formats, and the two placement services of the monitors' pop-up menus.
class TMonitorHost {
public:
    virtual ~TMonitorHost() = default;

    // A number for a new monitor, rising with every call.
    virtual TMonitorKey NewMonitorKey() = 0;
    // The task's record is read at the next fetch, whatever its counter says.
    virtual void Invalidate(std::uint16_t task) = 0;
    // What the tick read for the monitor; nothing when it read nothing for it.
    [[nodiscard]] virtual const TTaskFetch* TaskFetch(const TTaskWanted& wanted) = 0;
    [[nodiscard]] virtual const THistoryFound* HistoryFound(const THistoryWanted& wanted) = 0;
    [[nodiscard]] virtual const TDateTimeFormatter& Formatter() const = 0;
    virtual void StretchHorizontally(TaskMonitor& monitor) = 0;
    virtual void StretchVertically(TaskMonitor& monitor) = 0;
};
