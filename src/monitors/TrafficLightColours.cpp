#include "TrafficLightColours.h"

#include "common/Text.h"

namespace {

using namespace TrafficLight;

// Which way a file or fax goes; white when nothing is transferred.
TColour DirectionColour(std::uint16_t activityCode)
{
    switch (activityCode) {
    case 1002: // receiving a file
    case 1003: // receiving a fax
        return Yellow;
    case 1004: // sending a file
    case 1005: // sending a fax
        return Green;
    default:
        return White;
    }
}

} // namespace

TTrafficLight TrafficLightColours(std::uint32_t state, std::uint16_t activityCode)
{
    const auto has = [state](std::uint32_t bits) { return (state & bits) != 0; };
    if (has(stExternalProgram | stExternalText))
        return {Navy, White, White, true};
    if (!has(stActive))
        return {White, White, White, false};
    if (has(stSession))
        return {Green, Green, DirectionColour(activityCode), true};
    if (has(stCalling | stAnswering))
        return {Green, Yellow, White, true};
    return {has(stFrozen) ? Yellow : Green, White, White, true};
}

TTrafficLight DecodeTrafficLight(TTaskMonitorFields& monitor)
{
    const TTrafficLight light = TrafficLightColours(monitor.Record().State(), monitor.Record().ActivityCode());
    if (light.TakesProgramName)
        monitor.TaskText() = OemToAnsiText(ProgramNameText(monitor.Record()));
    return light;
}
