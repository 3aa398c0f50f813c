#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TaskCTL.h"

// The next field of a monitor line from `position` on. Commas before it are skipped, so a
// run of commas is one separator and no field is ever empty; `position` is left at the
// comma after the field or at the end. Empty when no field is left.
[[nodiscard]] std::string_view NextField(std::string_view line, std::size_t& position);

// The key a monitor is saved under in the Monitors section: its task number.
[[nodiscard]] std::string MonitorKey(const TTaskCTL& settings);
// Type name, the five flags as 1 or 0, left, top, width, height and, for a history monitor,
// its file; cut to 255 characters.
[[nodiscard]] std::string MonitorLine(const TTaskCTL& settings);

// The monitor that a Monitors entry describes, or nullopt when the entry cannot be used: a
// key that is not a task number (0 to 255, or one of the two history tasks), an empty line,
// too few fields, a place that is not a number, or a history line under a history task
// without a file. History tasks take eleven fields and the others ten, whatever the type in
// the line; what follows the last field is ignored.
[[nodiscard]] std::optional<TTaskCTL> ReadMonitorEntry(std::string_view key, std::string_view line);

// The order in which the monitors of a profile are created: the keys as text, without
// regard to case, so that 10 comes before 2.
void SortMonitorKeys(std::vector<std::string>& keys);
