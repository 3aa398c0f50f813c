#include "common/MonitorTypes.h"

#include <gtest/gtest.h>

TEST(MonitorTypes, NameOfEveryNumber)
{
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, "Standard"}, {1, "SimpleTLB"}, {2, "SimpleTTL"}, {3, "HistMon"},
        {4, "Standard"}, {-1, "Standard"}, {InboundHistoryTask, "Standard"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(MonitorTypeName(type), name) << type;
}

TEST(MonitorTypes, NumberFromName)
{
    const std::pair<const char*, std::int16_t> cases[] = {
        {"SimpleTLB", 1}, {"simpletlb", 1}, {"SIMPLETTL", 2}, {"hIsTmOn", 3},
        // Anything else is the Standard type, with no trimming and no partial match.
        {"Standard", 0}, {"", 0}, {" HistMon", 0}, {"HistMon ", 0}, {"Hist", 0}, {"SimpleTTLX", 0},
        // Only A to Z are lowered: a non-ASCII capital I does not match "i".
        {"H\xC4\xB0STMON", 0},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(MonitorTypeFromName(name), type) << '"' << name << '"';
}

TEST(MonitorTypes, NamesReadBackAsTheirNumbers)
{
    for (std::int16_t type = 0; type <= 3; ++type)
        EXPECT_EQ(MonitorTypeFromName(MonitorTypeName(type)), type);
}
