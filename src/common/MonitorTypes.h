#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Monitor type numbers, as profiles and the configuration file store them by name.
constexpr std::int16_t StandardMonitorType = 0;
constexpr std::int16_t SimpleMonitorType = 1;
constexpr std::int16_t TrafficLightMonitorType = 2;
constexpr std::int16_t HistoryMonitorType = 3;

// History monitors take these task numbers, which no mailer task can have; the main window
// tells from them which history monitors are open.
constexpr std::int16_t InboundHistoryTask = 32766;
constexpr std::int16_t OutboundHistoryTask = 32767;

// "Standard" for every number that is not another type.
[[nodiscard]] std::string MonitorTypeName(std::int16_t type);
// Only ASCII letters are matched without regard to case; an unknown name is the Standard type.
[[nodiscard]] std::int16_t MonitorTypeFromName(std::string_view name);
