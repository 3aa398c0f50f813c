/*
 * Reads the local clock and packs a date and time into a 32-bit count of seconds.
 */
#include "TimeStamp.h"

#include <array>

#include "monitors/DateTime.h"

namespace {
constexpr std::array<std::uint32_t, 12> DaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::uint32_t SecondsTo1980 = 315532800;
}

TLocalClock ReadLocalClock()
{
    const TDateTime now = LocalNow();
    return {static_cast<std::uint16_t>(now.Year), static_cast<std::uint16_t>(now.Month),
            static_cast<std::uint16_t>(now.Day), static_cast<std::uint16_t>(now.Hour),
            static_cast<std::uint16_t>(now.Minute), static_cast<std::uint16_t>(now.Second)};
}

std::uint32_t PackTimeStamp(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                            std::uint16_t minute, std::uint16_t second)
{
    if (day == 0 || day > 31 || month > 12) {
        year = 1980;
        month = 1;
        day = 1;
    }
    // A year out of range counts as 1980 but keeps its month and day.
    const std::uint32_t y = year >= 1980 && year <= 2050 ? year - 1980u : 0u;
    const std::uint32_t m = month <= 1 ? 0u : month - 1u;
    // The table holds common years. From March of a leap year the day is not reduced by one, which
    // adds 29 February: 1 March 1980 gives 1 + 59 = 60 days.
    const std::uint32_t d = m >= 2 && y % 4 == 0 ? day : day - 1u;
    // (y + 3) / 4 counts the leap days of earlier years: 0 for 1980, 1 for 1981.
    const std::uint32_t days = d + DaysBeforeMonth[m] + (y + 3) / 4 + 365 * y;
    return days * 86400u + hour * 3600u + minute * 60u + second + SecondsTo1980;
}
