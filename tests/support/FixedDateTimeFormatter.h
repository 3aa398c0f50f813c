/*
 * Turns dates and times into text through fixed, zero-padded printf patterns, which all go through
 * one shared helper.
 */
#pragma once

#include <cstdio>
#include <string>

#include "common/DateTime.h"

// Regional formats that do not depend on the machine: "hh:nn:ss", "hh:nn", "yyyy-mm-dd".
class TFixedDateTimeFormatter : public TDateTimeFormatter {
public:
    [[nodiscard]] std::string LongTime(const TDateTime& at) const override
    {
        return Print("%02d:%02d:%02d", at.Hour, at.Minute, at.Second);
    }
    [[nodiscard]] std::string ShortTime(const TDateTime& at) const override
    {
        return Print("%02d:%02d", at.Hour, at.Minute);
    }
    [[nodiscard]] std::string ShortDate(const TDateTime& at) const override
    {
        return Print("%04d-%02d-%02d", at.Year, at.Month, at.Day);
    }

private:
    template <typename... Args>
    static std::string Print(const char* pattern, Args... values)
    {
        // A four-digit year gives the longest text, 10 characters as in 2024-03-05; snprintf cuts
        // whatever goes past 31 characters instead of overrunning.
        char text[32];
        std::snprintf(text, sizeof text, pattern, values...);
        return text;
    }
};
