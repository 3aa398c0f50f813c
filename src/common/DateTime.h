#pragma once

#include <chrono>
#include <cstdint>
#include <string>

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
// The count of seconds from 1970 that UnixToDateTime turns back into `at`; dates before
// 1970 give 0.
[[nodiscard]] std::uint32_t DateTimeToUnix(const TDateTime& at);

// The mailer's time stamp of a wall-clock moment, counted as if it were universal time.
// Dates its clock routine cannot hold (before 1980, after 2050, bad days or months) are
// stamped within 1980, as the mailer does.
[[nodiscard]] std::uint32_t PackTimeStamp(const TDateTime& at);

// The local wall-clock date and time now.
[[nodiscard]] TDateTime LocalNow();
// A moment of the system clock on the local wall clock.
[[nodiscard]] TDateTime LocalDateTime(std::chrono::system_clock::time_point moment);

// The user's regional date and time formats. The program gives it the desktop's locale;
// tests give it fixed patterns.
class TDateTimeFormatter {
public:
    virtual ~TDateTimeFormatter() = default;

    // "tt"
    [[nodiscard]] virtual std::string LongTime(const TDateTime& at) const = 0;
    // "t"
    [[nodiscard]] virtual std::string ShortTime(const TDateTime& at) const = 0;
    // "ddddd"
    [[nodiscard]] virtual std::string ShortDate(const TDateTime& at) const = 0;
};
