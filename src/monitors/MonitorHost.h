#pragma once

#include <string>

class TActivityDB;
class TDateTimeFormatter;
class TaskMonitor;

// What a monitor window needs of the main window: the one database reader, the user's
// date and time formats, and the two placement services of the monitors' pop-up menus.
class TMonitorHost {
public:
    virtual ~TMonitorHost() = default;

    virtual TActivityDB& ActivityDB() = 0;
    [[nodiscard]] virtual const TDateTimeFormatter& Formatter() const = 0;
    virtual void StretchHorizontally(TaskMonitor& monitor) = 0;
    virtual void StretchVertically(TaskMonitor& monitor) = 0;
    // While the database is closed: what could not be opened, and why; else empty.
    [[nodiscard]] virtual std::string DatabaseProblem() const { return {}; }
};
