#include "common/DateTime.h"

#include <gtest/gtest.h>

TEST(PackTimeStamp, Dates)
{
    struct Row {
        int Year, Month, Day, Hour, Minute, Second;
        std::uint32_t Stamp;
    };
    const Row rows[] = {
        {1980, 1, 1, 0, 0, 0, 315532800},
        {1980, 3, 1, 0, 0, 0, 320716800},
        {2000, 2, 29, 12, 0, 0, 951825600},
        {2000, 3, 1, 0, 0, 0, 951868800},
        {2026, 12, 21, 23, 59, 59, 1797897599},
        {2050, 12, 31, 0, 0, 0, 2556057600},
        // Years the clock routine cannot hold are stamped in 1980, same month, day and time.
        {2051, 3, 1, 0, 0, 0, 320716800},
        {1979, 3, 1, 0, 0, 0, 320716800},
        // A bad day or month gives 1 January 1980 with the time of day kept.
        {2000, 5, 0, 1, 2, 3, 315532800 + 3723},
        {2000, 5, 32, 1, 2, 3, 315532800 + 3723},
        {2000, 13, 5, 0, 0, 0, 315532800},
        // Month 0 counts as January; the day is not checked against the month's length.
        {1981, 0, 2, 0, 0, 0, 315532800 + 367 * 86400},
        {1981, 2, 31, 0, 0, 0, 315532800 + (366 + 61) * 86400},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PackTimeStamp({r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second}), r.Stamp)
            << r.Year << "-" << r.Month << "-" << r.Day;
}

TEST(UnixToDateTime, CountsFrom1970UnsignedAndClampsTo1980)
{
    const std::pair<std::uint32_t, TDateTime> cases[] = {
        {0, {1980, 1, 1, 0, 0, 0}},
        {315532799, {1980, 1, 1, 0, 0, 0}},
        {315532800, {1980, 1, 1, 0, 0, 0}},
        {315532800 + 86400 * 59, {1980, 2, 29, 0, 0, 0}},
        {315532800 + 86400 * 60 - 1, {1980, 2, 29, 23, 59, 59}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {1000000000, {2001, 9, 9, 1, 46, 40}},
        {2147483647, {2038, 1, 19, 3, 14, 7}},
        // The counts are unsigned: past 2038 they go on up to 2106.
        {2147483648u, {2038, 1, 19, 3, 14, 8}},
        {0xFFFFFFFF, {2106, 2, 7, 6, 28, 15}},
    };
    for (const auto& [seconds, expected] : cases) {
        const TDateTime got = UnixToDateTime(seconds);
        EXPECT_EQ(got, expected) << seconds << " gave " << got.Year << '-' << got.Month << '-' << got.Day << ' '
                                 << got.Hour << ':' << got.Minute << ':' << got.Second;
    }
}
