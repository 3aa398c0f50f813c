/*
 * Checks ParseInteger's rules for signs, bases and ranges through a table for a signed 16-bit
 * target, then the limits of unsigned targets. Refused text gives nullopt, which keeps it apart
 * from a valid 0.
 */
#include "common/Numbers.h"

#include <gtest/gtest.h>

TEST(ParseInteger, SignsBasesAndRanges)
{
    struct Row {
        const char* Text;
        int Base;
        TPlusSign Plus;
        std::optional<std::int16_t> Expected;
    };
    // Both ends of the range pass, 32767 and -32768, and one step beyond either gives nullopt
    // instead of wrapping. At most one sign may stand in front, and plus only when allowed. The
    // whole text must be digits of the base, so blanks and a 0x prefix are refused, while "1a" is
    // 26 in base 16.
    const Row rows[] = {
        {"0", 10, TPlusSign::Refused, 0},
        {"-0", 10, TPlusSign::Refused, 0},
        {"007", 10, TPlusSign::Refused, 7},
        {"32767", 10, TPlusSign::Refused, 32767},
        {"-32768", 10, TPlusSign::Refused, -32768},
        {"32768", 10, TPlusSign::Refused, std::nullopt},
        {"-32769", 10, TPlusSign::Refused, std::nullopt},
        {"99999999999999999999999", 10, TPlusSign::Refused, std::nullopt},
        {"+5", 10, TPlusSign::Refused, std::nullopt},
        {"+5", 10, TPlusSign::Allowed, 5},
        {"+-5", 10, TPlusSign::Allowed, std::nullopt},
        {"--5", 10, TPlusSign::Allowed, std::nullopt},
        {"-+5", 10, TPlusSign::Allowed, std::nullopt},
        {"", 10, TPlusSign::Allowed, std::nullopt},
        {"-", 10, TPlusSign::Allowed, std::nullopt},
        {" 5", 10, TPlusSign::Allowed, std::nullopt},
        {"5 ", 10, TPlusSign::Allowed, std::nullopt},
        {"1a", 10, TPlusSign::Allowed, std::nullopt},
        {"1a", 16, TPlusSign::Allowed, 26},
        {"FF", 16, TPlusSign::Allowed, 255},
        {"-ff", 16, TPlusSign::Allowed, -255},
        {"0x1", 16, TPlusSign::Allowed, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ParseInteger<std::int16_t>(r.Text, r.Base, r.Plus), r.Expected) << '"' << r.Text << '"';
}

TEST(ParseInteger, UnsignedTargetsRefuseNegativeNumbers)
{
    EXPECT_EQ(ParseInteger<std::uint8_t>("255"), 255);
    // One past the maximum must be refused; cut to eight bits, 256 would look like 0.
    EXPECT_EQ(ParseInteger<std::uint8_t>("256"), std::nullopt);
    EXPECT_EQ(ParseInteger<std::uint8_t>("-1"), std::nullopt);
    EXPECT_EQ(ParseInteger<std::uint32_t>("4294967295"), 4294967295u);
    EXPECT_EQ(ParseInteger<std::uint32_t>("4294967296"), std::nullopt);
}
