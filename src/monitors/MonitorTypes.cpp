/*
 * Translates monitor types between number and name. The two functions must agree: a new type needs
 * a case in one and a comparison in the other.
 */
#include "MonitorTypes.h"

#include "updater/UpperCase.h"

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
    // Folded once, so the names below must be written in capitals: "HistMon" matches as "HISTMON".
    const std::string upper = UpperCase(std::string(name));
    if (upper == "SIMPLETLB")
        return SimpleMonitorType;
    if (upper == "SIMPLETTL")
        return TrafficLightMonitorType;
    if (upper == "HISTMON")
        return HistoryMonitorType;
    return StandardMonitorType;
}
