#pragma once

#include <cstdint>
#include <string>

#include "common/DateTime.h"

inline constexpr const char* ApplicationTitle = "Tollbrook Activity Monitor";

// The main window's title after the profile changed: what stands before the first asterisk
// of `currentTitle` (the application title and a blank when that is empty), then "* " and
// the profile's file name in lower case, or "* No profile".
[[nodiscard]] std::string MainWindowTitle(const std::string& currentTitle, const std::string& currentProfile);

// The main window's clock: "hh:nn", with an asterisk while the activity database is closed.
[[nodiscard]] std::string ClockText(const TDateTime& now, bool databaseOpen);

// The status bar's text while the reader has not answered: "No answer from <folder> since
// hh:nn:ss", the time being that of the last answer.
[[nodiscard]] std::string NoAnswerText(const std::string& folder, const TDateTime& since);

// What a newcomer needs while the activity database is closed: which file could not be
// opened, why (the file layer's text for `error`, or the header when no error was set), and
// where its folder is set.
[[nodiscard]] std::string DatabaseProblemText(const std::string& file, std::uint16_t error);
