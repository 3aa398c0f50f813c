#pragma once

#include <cstdint>

// The local date and time as the system clock gives them.
struct TLocalClock {
    std::uint16_t Year = 1980;
    std::uint16_t Month = 1;
    std::uint16_t Day = 1;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
};

TLocalClock ReadLocalClock();

// Seconds since 1970 counted from local wall-clock time as if it were universal time.
// Dates the mailer's clock routine cannot hold (before 1980, after 2050, bad days or
// months) are stamped within 1980, as the mailer does.
std::uint32_t PackTimeStamp(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                            std::uint16_t minute, std::uint16_t second);
