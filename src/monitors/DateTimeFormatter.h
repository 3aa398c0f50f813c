#pragma once

#include <string>

#include "DateTime.h"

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
