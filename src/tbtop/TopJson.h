#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TaskTable.h"
#include "common/DateTime.h"

// The text as a JSON string, quotes included; the text is UTF-8.
[[nodiscard]] std::string JsonString(std::string_view text);
// "yyyy-mm-ddThh:nn:ss", the local wall clock without a zone.
[[nodiscard]] std::string JsonTime(const TDateTime& at);

// One task: its row texts, the flags and counters of its record, when it last changed.
[[nodiscard]] std::string TaskJson(const TTaskTable& table, std::uint16_t task);
// The indicators as an object: {"mail":..,"fax":..,"undial":..}.
[[nodiscard]] std::string IndicatorsJson(const TTaskTable& table);
// The whole table at `now`: the database, the time, the indicators, the counts and the tasks.
[[nodiscard]] std::string TableJson(const TTaskTable& table, const std::vector<std::uint16_t>& tasks,
                                    const std::string& database, const TDateTime& now);
