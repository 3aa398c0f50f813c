#include "DateTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>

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

std::uint32_t DateTimeToUnix(const TDateTime& at)
{
    using namespace std::chrono;
    const sys_days day{year{at.Year} / month{static_cast<unsigned>(at.Month)} / static_cast<unsigned>(at.Day)};
    const auto seconds = (day + hours{at.Hour} + minutes{at.Minute} + std::chrono::seconds{at.Second}).time_since_epoch();
    return static_cast<std::uint32_t>(std::max<long long>(seconds.count(), 0));
}

TDateTime LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
