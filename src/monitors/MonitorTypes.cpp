#include "MonitorTypes.h"

std::string MonitorTypeName(std::int16_t type)
{
    switch (type) {
    case mtSimpleTLB: return "SimpleTLB";
    case mtSimpleTTL: return "SimpleTTL";
    case mtHistMon: return "HistMon";
    default: return "Standard";
    }
}

std::int16_t MonitorTypeFromName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "simpletlb")
        return mtSimpleTLB;
    if (lower == "simplettl")
        return mtSimpleTTL;
    if (lower == "histmon")
        return mtHistMon;
    return mtStandard;
}
