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

// The mailer's times count seconds from 1970 on the local wall clock. Times before 1980,
// and counts from 2^31 on (negative as signed), read as 1980-01-01 00:00:00.
[[nodiscard]] TDateTime UnixToDateTime(std::uint32_t seconds);

// The count of seconds from 1970 that UnixToDateTime turns back into `at`; dates before
// 1970 give 0.
[[nodiscard]] std::uint32_t DateTimeToUnix(const TDateTime& at);

// The local wall-clock date and time now.
[[nodiscard]] TDateTime LocalNow();
