#pragma once

#include <cstdint>

// A calendar date and time of the local wall clock, without a time zone.
struct TDateTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const TDateTime&) const = default;
};

// The mailer's times count seconds from 1970 on the local wall clock, unsigned, so they
// reach 2106. Times before 1980 read as 1980-01-01 00:00:00.
[[nodiscard]] TDateTime UnixToDateTime(std::uint32_t seconds);

// The local wall-clock date and time now.
[[nodiscard]] TDateTime LocalNow();
