#pragma once

#include <cstdint>

#include "TaskMonitorFields.h"

struct TColour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    bool operator==(const TColour&) const = default;
};

namespace TrafficLight {
inline constexpr TColour White{255, 255, 255};
inline constexpr TColour Green{0, 255, 0};
inline constexpr TColour Yellow{255, 255, 0};
inline constexpr TColour Navy{0, 0, 128};
} // namespace TrafficLight

// The fill colours of the Traffic-light monitor's three circles for one record.
struct TTrafficLight {
    TColour Status = TrafficLight::White;
    TColour Session = TrafficLight::White;
    TColour Direction = TrafficLight::White;
    // The circles speak for the running program, so the monitor takes its name; an inactive
    // task keeps the name last seen.
    bool TakesProgramName = false;

    bool operator==(const TTrafficLight&) const = default;
};

// The first matching row of the state table decides.
[[nodiscard]] TTrafficLight TrafficLightColours(std::uint32_t state, std::uint16_t activityCode);

// A changed record as the Traffic-light monitor shows it; takes the program name into
// monitor.TaskText() when the colours say so.
[[nodiscard]] TTrafficLight DecodeTrafficLight(TTaskMonitorFields& monitor);
