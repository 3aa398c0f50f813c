#pragma once

#include <cstdint>
#include <string>

// Monitor type numbers as profiles and the configuration file store them, by name.
constexpr std::int16_t mtStandard = 0;
constexpr std::int16_t mtSimpleTLB = 1;
constexpr std::int16_t mtSimpleTTL = 2;
constexpr std::int16_t mtHistMon = 3;

// Any number outside the table is named "Standard".
std::string MonitorTypeName(std::int16_t type);

// Only ASCII capitals fold; any name not in the table, "Standard" included, gives 0.
std::int16_t MonitorTypeFromName(const std::string& name);
