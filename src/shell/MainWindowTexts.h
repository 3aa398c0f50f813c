#pragma once

#include <string>

#include "monitors/DateTime.h"

inline constexpr const char* ApplicationTitle = "Tollbrook Activity Monitor";

// The main window's title after the profile changed: what stands before the first asterisk
// of `currentTitle` (the application title and a blank when that is empty), then "* " and
// the profile's file name in lower case, or "* No profile".
[[nodiscard]] std::string MainWindowTitle(const std::string& currentTitle, const std::string& currentProfile);

// The main window's clock: "hh:nn", with an asterisk while the activity database is closed.
[[nodiscard]] std::string ClockText(const TDateTime& now, bool databaseOpen);
