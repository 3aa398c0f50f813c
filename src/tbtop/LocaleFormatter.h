#pragma once

#include <string>

#include "common/DateTime.h"

// The regional formats of the C library's locale (LC_TIME): its time format for the long
// time, the same without seconds for the short time, its date format for the short date.
class TLocaleFormatter : public TDateTimeFormatter {
public:
    TLocaleFormatter();

    [[nodiscard]] std::string LongTime(const TDateTime& at) const override;
    [[nodiscard]] std::string ShortTime(const TDateTime& at) const override;
    [[nodiscard]] std::string ShortDate(const TDateTime& at) const override;

private:
    std::string LongTimePattern;
    std::string ShortTimePattern;
    std::string ShortDatePattern;
};
