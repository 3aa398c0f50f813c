#include "DateTime.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr std::int32_t Earliest = 315532800; // 1980-01-01 00:00:00
}

TDateTime UnixToDateTime(std::uint32_t seconds)
{
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds{std::max(static_cast<std::int32_t>(seconds), Earliest)}};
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
