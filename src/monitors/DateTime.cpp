/*
 * Makes TDateTime values from Unix seconds, split by calendar arithmetic without a time zone, and
 * from the current local time.
 */
#include "DateTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {
constexpr std::uint32_t Earliest = 315532800; // 1980-01-01 00:00:00
}

TDateTime UnixToDateTime(std::uint32_t seconds)
{
    using namespace std::chrono;
    // Earlier moments are raised to the start of 1980, so a count of 0 gives 1980-01-01 00:00:00.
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

TDateTime LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the additions.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
