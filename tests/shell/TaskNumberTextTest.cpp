/*
 * Checks that a text of decimal digits from 0 to 255 gives its number, while "256", " 5", "+5" or
 * an empty text gives -1.
 */
#include "shell/TaskNumberText.h"

#include <gtest/gtest.h>

#include <utility>

TEST(TaskNumberFromText, ReadsDecimalNumbersFrom0To255)
{
    const std::pair<const char*, std::int16_t> cases[] = {
        {"0", 0},       {"255", 255}, {"007", 7},  {"256", -1}, {"-1", -1}, {"", -1},
        {"(none)", -1}, {"2a", -1},   {" 5", -1},  {"5 ", -1},  {"+5", -1}, {"0x1", -1},
        {"4294967296", -1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TaskNumberFromText(text), expected) << '"' << text << '"';
}
