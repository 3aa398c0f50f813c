#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitors/TaskMonitorFields.h"

// The installation at a glance, as the tray icon sums it up after a tick.
struct TTraySummary {
    bool MailWaiting = false;
    bool FaxWaiting = false;
    bool Undialable = false;
    bool DatabaseOpen = true;
    // Task numbers, in any order and possibly repeated (two monitors may watch one task).
    std::vector<std::int16_t> StoppedTasks;
    std::vector<std::int16_t> SessionTasks;
};

enum class TTrayColour { Green, Yellow, Red };

// Red: undialable systems, a monitor stopped by an error, or the database closed; yellow:
// mail or fax waiting; green otherwise.
[[nodiscard]] TTrayColour TrayColour(const TTraySummary& summary);
// The program's title, then one line for each thing that is not as it should be: the
// database, the stopped monitors, the raised indicators, the tasks in session.
[[nodiscard]] std::string TrayToolTip(const TTraySummary& summary);

// The monitor's task shows a session now (as its status line does).
[[nodiscard]] bool ShowsSession(const TTaskMonitorFields& monitor);
