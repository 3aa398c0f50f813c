#include "updater/TimeStamp.h"

#include <gtest/gtest.h>

TEST(PackTimeStamp, Dates)
{
    struct Row {
        std::uint16_t Year, Month, Day, Hour, Minute, Second;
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
        EXPECT_EQ(PackTimeStamp(r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second), r.Stamp)
            << r.Year << "-" << r.Month << "-" << r.Day;
}
