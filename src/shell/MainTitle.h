#pragma once

#include <string>

inline constexpr const char* ApplicationTitle = "Tollbrook Activity Monitor";

// The main window's title after the profile changed: what stands before the first asterisk
// of `currentTitle` (the application title and a blank when that is empty), then "* " and
// the profile's file name in lower case, or "* No profile".
[[nodiscard]] std::string MainWindowTitle(const std::string& currentTitle, const std::string& currentProfile);
