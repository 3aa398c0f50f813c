/*
 * Checks the mapping between monitor type numbers and their names in both directions, with unknown
 * numbers and names falling back to type 0, Standard.
 */
#include "monitors/MonitorTypes.h"

#include <gtest/gtest.h>

TEST(MonitorTypes, NamesOfNumbers)
{
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, "Standard"}, {1, "SimpleTLB"}, {2, "SimpleTTL"}, {3, "HistMon"},
        {-1, "Standard"}, {4, "Standard"}, {32767, "Standard"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(MonitorTypeName(type), name) << type;
}

TEST(MonitorTypes, NumbersOfNamesIgnoreCase)
{
    // Only case is forgiven: a space inside or after the name, as in "HistMon ", gives 0 like an
    // unknown name.
    const std::pair<const char*, std::int16_t> cases[] = {
        {"Standard", 0}, {"STANDARD", 0}, {"SimpleTLB", 1}, {"simpletlb", 1},
        {"SIMPLETTL", 2}, {"HistMon", 3}, {"histmon", 3}, {"HISTMON", 3},
        {"", 0}, {"Hist Mon", 0}, {"HistMon ", 0}, {"Traffic", 0},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(MonitorTypeFromName(name), type) << name;
}
