/*
 * Maps monitor type numbers to their stored names and back, falling back to Standard in both
 * directions.
 */
#include "MonitorTypes.h"

std::string MonitorTypeName(std::int16_t type)
{
    switch (type) {
    case SimpleMonitorType:
        return "SimpleTLB";
    case TrafficLightMonitorType:
        return "SimpleTTL";
    case HistoryMonitorType:
        return "HistMon";
    default:
        return "Standard";
    }
}

std::int16_t MonitorTypeFromName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // The name is already folded, so each literal compared here must be all lowercase or it would
    // never match.
    if (lower == "simpletlb")
        return SimpleMonitorType;
    if (lower == "simplettl")
        return TrafficLightMonitorType;
    if (lower == "histmon")
        return HistoryMonitorType;
    return StandardMonitorType;
}
