/*
 * Checks the small text and time helpers one by one, with no monitor or log involved: code page
 * conversion, program names, Unix times, node addresses, kilobytes, stamped message lines and task
 * captions. Each test compares input with a literal result, and the cases sit mainly at the
 * limits, such as 255 characters, the full width of a field or the ends of an integer range.
 */
#include "monitors/ActivityText.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "monitors/DateTime.h"
#include "monitors/MessageSink.h"
#include "support/FixedDateTimeFormatter.h"

TEST(OemToAnsiText, ConvertsCodePage437ToUtf8)
{
    // Some literals are split after the hex escape because the next character, such as e or 5, is
    // itself a hex digit and would be read as part of it.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Plain ASCII 0-9", "Plain ASCII 0-9"},
        {"Z\x81rich", "Z\u00FCrich"},
        {"Stra\xE1" "e", "Stra\u00DF" "e"},
        {"\x9C" "5", "\u00A35"},
        {"\xC9\xCD\xBB", "\u2554\u2550\u2557"},
        {"\xFB" "2", "\u221A" "2"},
    };
    for (const auto& [oem, utf8] : cases)
        EXPECT_EQ(OemToAnsiText(oem), utf8) << oem;
}

TEST(OemToAnsiText, ConvertsAtMost255Characters)
{
    // The limit counts characters, not bytes of the result: 255 letters of two bytes each give 510
    // bytes in UTF-8.
    EXPECT_EQ(OemToAnsiText(std::string(300, '\x81')), [] {
        std::string expected;
        for (int i = 0; i < 255; ++i)
            expected += "\u00FC";
        return expected;
    }());
}

TEST(ProgramNameText, StopsAtTheFirstZeroByteOrAfterTwentyCharacters)
{
    TActivityRecord record;
    EXPECT_EQ(ProgramNameText(record), "");

    // Twenty characters fill the field and leave no room for a zero byte, so reading has to stop
    // at the width of the field.
    const std::string full = "ABCDEFGHIJKLMNOPQRST";
    std::copy(full.begin(), full.end(), &record.Bytes[RecordField::ProgramName]);
    EXPECT_EQ(ProgramNameText(record), full);

    // Index 4 held the E; the letters behind the zero byte are still in the record but must not
    // show.
    record.Bytes[RecordField::ProgramName + 4] = 0;
    EXPECT_EQ(ProgramNameText(record), "ABCD");
}

TEST(UnixToDateTime, CountsFrom1970AndClampsTo1980)
{
    // 315532800 is the start of 1980, and anything earlier is raised to it. Day 59 after that is
    // 29 February, since January has 31 days and 28 more lead to it; one second before day 60 is
    // still the same date.
    const std::pair<std::uint32_t, TDateTime> cases[] = {
        {0, {1980, 1, 1, 0, 0, 0}},
        {315532799, {1980, 1, 1, 0, 0, 0}},
        {315532800, {1980, 1, 1, 0, 0, 0}},
        {315532800 + 86400 * 59, {1980, 2, 29, 0, 0, 0}},
        {315532800 + 86400 * 60 - 1, {1980, 2, 29, 23, 59, 59}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {1000000000, {2001, 9, 9, 1, 46, 40}},
        {2147483647, {2038, 1, 19, 3, 14, 7}},
        // Negative as a signed count.
        {2147483648u, {1980, 1, 1, 0, 0, 0}},
        {0xFFFFFFFF, {1980, 1, 1, 0, 0, 0}},
    };
    for (const auto& [seconds, expected] : cases) {
        const TDateTime got = UnixToDateTime(seconds);
        EXPECT_EQ(got, expected) << seconds << " gave " << got.Year << '-' << got.Month << '-' << got.Day << ' '
                                 << got.Hour << ':' << got.Minute << ':' << got.Second;
    }
}

TEST(FormatNodeAddress, ShowsThePointOnlyWhenThereIsOne)
{
    EXPECT_EQ(FormatNodeAddress(2, 280, 1, 0), "2:280/1");
    EXPECT_EQ(FormatNodeAddress(2, 280, 1, 5), "2:280/1.5");
    // A zone of 0 is printed here like any other number; the "n/a" of the history table is not the
    // work of this function.
    EXPECT_EQ(FormatNodeAddress(0, 0, 0, 0), "0:0/0");
    EXPECT_EQ(FormatNodeAddress(65535, 65535, 65535, 65535), "65535:65535/65535.65535");
}

TEST(FormatKilobytes, RoundsToTheNearestKilobyteTowardZero)
{
    // The values fit adding 512 and dividing by 1024 toward zero: -600 gives -88 / 1024 = 0, and
    // -1536 gives -1024 / 1024 = -1. For INT_MAX the sum no longer fits in 32 bits.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0 Kb"},      {511, "0 Kb"},       {512, "1 Kb"},
        {1536, "2 Kb"},   {-600, "0 Kb"},      {-1536, "-1 Kb"},
        // Rounding must not wrap at the top of the range.
        {INT_MAX, "2097152 Kb"}, {INT_MIN, "-2097151 Kb"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatKilobytes(bytes), text) << bytes;
}

TEST(MessageLine, StampsWithTheLongTimeAndCutsTo255Characters)
{
    const TFixedDateTimeFormatter formatter;
    const TDateTime at{2024, 5, 6, 7, 8, 9};
    EXPECT_EQ(MessageLine(formatter, at, "Frozen"), "07:08:09 Frozen");
    // An empty message still gets the stamp and the space after it.
    EXPECT_EQ(MessageLine(formatter, at, ""), "07:08:09 ");

    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "\u00FC";
    const std::string line = MessageLine(formatter, at, umlauts);
    EXPECT_EQ(line.substr(0, 9), "07:08:09 ");
    // 246 two-byte characters after the 9-character stamp: cut between characters.
    EXPECT_EQ(line.size(), 9 + 246 * 2u);
    // The last two bytes must form a complete letter; a cut by bytes could leave half of one.
    EXPECT_EQ(line.substr(line.size() - 2), "\u00FC");
}

TEST(TaskCaption, TaskNumberTakesThreeColumnsAtLeast)
{
    // Short numbers are padded on the right, inside the brackets, and the minus sign takes up one
    // of the three columns.
    const std::pair<std::int16_t, const char*> cases[] = {
        {7, "[7  ]"}, {12, "[12 ]"}, {255, "[255]"}, {-1, "[-1 ]"},
    };
    for (const auto& [task, caption] : cases) {
        EXPECT_EQ(TaskNumberCaption(task), caption);
        EXPECT_EQ(TaskCaption(task, "Waiting"), std::string(caption) + " * Waiting");
    }
}
