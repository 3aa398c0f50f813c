/*
 * Converts between calendar fields and seconds since 1970, and reads the local clock.
 * UnixToDateTime and DateTimeToUnix rely on the chrono calendar, while PackTimeStamp does its own
 * day count from 1980; none of the three applies a time zone.
 */
#include "DateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

namespace {
constexpr std::uint32_t Earliest = 315532800; // 1980-01-01 00:00:00
constexpr std::array<std::uint32_t, 12> DaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}

TDateTime UnixToDateTime(std::uint32_t seconds)
{
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds{std::max(seconds, Earliest)}};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

std::uint32_t DateTimeToUnix(const TDateTime& at)
{
    using namespace std::chrono;
    const sys_days day{year{at.Year} / month{static_cast<unsigned>(at.Month)} / static_cast<unsigned>(at.Day)};
    const auto seconds = (day + hours{at.Hour} + minutes{at.Minute} + std::chrono::seconds{at.Second}).time_since_epoch();
    return static_cast<std::uint32_t>(std::max<long long>(seconds.count(), 0));
}

std::uint32_t PackTimeStamp(const TDateTime& at)
{
    // The clock gives its values as unsigned 16-bit numbers.
    auto year = static_cast<std::uint16_t>(at.Year);
    // Negative values wrap to large ones here, so a month of -1 becomes 65535 and fails the range
    // check.
    auto month = static_cast<std::uint16_t>(at.Month);
    auto day = static_cast<std::uint16_t>(at.Day);
    if (day == 0 || day > 31 || month > 12) {
        year = 1980;
        month = 1;
        day = 1;
    }
    // A year out of range turns into 1980 but keeps its month and day: 2060-03-05 is stamped as
    // 1980-03-05.
    const std::uint32_t y = year >= 1980 && year <= 2050 ? year - 1980u : 0u;
    const std::uint32_t m = month <= 1 ? 0u : month - 1u;
    // From March of a leap year on, the day is not reduced by one, which adds 29 February. For
    // 2024-03-01, y is 44, m is 2 and d is 1, so days is 1 + 59 + 11 + 16060 = 16131. The simple
    // rule of four holds because 2000 was a leap year.
    const std::uint32_t d = m >= 2 && y % 4 == 0 ? day : day - 1u;
    const std::uint32_t days = d + DaysBeforeMonth[m] + (y + 3) / 4 + 365 * y;
    return days * 86400u + static_cast<std::uint16_t>(at.Hour) * 3600u + static_cast<std::uint16_t>(at.Minute) * 60u +
           static_cast<std::uint16_t>(at.Second) + Earliest;
}

TDateTime LocalNow()
{
    return LocalDateTime(std::chrono::system_clock::now());
}

TDateTime LocalDateTime(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
