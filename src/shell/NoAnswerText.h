#pragma once

#include <chrono>
#include <string>

#include "monitors/DateTime.h"

// The status bar's text while the reader has not answered: "No answer from <folder> since
// hh:nn:ss", the time being that of the last answer.
[[nodiscard]] std::string NoAnswerText(const std::string& folder, const TDateTime& since);

// A moment of the system clock on the local wall clock.
[[nodiscard]] TDateTime LocalDateTime(std::chrono::system_clock::time_point moment);
