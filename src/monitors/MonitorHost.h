#pragma once

#include <cstdint>
#include <string>

#include "activity/TaskFetch.h"

class TClock;
class TDateTimeFormatter;
class TaskMonitor;
struct THistoryFound;
struct THistoryWanted;
struct TStuckLimits;

// What a monitor window needs of the main window: the file reads of the tick, the user's
// date and time formats, and the two placement services of the monitors' pop-up menus.
// The alerts: the clock and limits of the stuck-line watchdog, and where a monitor reports
// that it stopped by an error or found its line stuck.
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

    [[nodiscard]] virtual const TClock& Clock() const = 0;
    [[nodiscard]] virtual const TStuckLimits& StuckLimits() const = 0;
    // `caption` is the caption the monitor now shows.
    virtual void MonitorStopped(TaskMonitor& monitor, const std::string& caption) = 0;
    // `line` is the "Stuck: ..." line the monitor logged.
    virtual void MonitorStuck(TaskMonitor& monitor, const std::string& line) = 0;
    // While the database is closed: what could not be opened, and why; else empty.
    [[nodiscard]] virtual std::string DatabaseProblem() const { return {}; }
};
