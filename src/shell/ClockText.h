#pragma once

#include <string>

#include "common/DateTime.h"

// The main window's clock: "hh:nn", with an asterisk while the activity database is closed.
[[nodiscard]] std::string ClockText(const TDateTime& now, bool databaseOpen);
