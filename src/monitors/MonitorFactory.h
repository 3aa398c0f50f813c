#pragma once

#include <cstdint>

class TaskMonitor;
class TMonitorHost;

// Creates an unset-up monitor window of the given type, or nullptr for a type that has no
// window. The caller owns the window until it hands it to the main window's client area.
TaskMonitor* CreateMonitor(std::int16_t type, TMonitorHost& host);
