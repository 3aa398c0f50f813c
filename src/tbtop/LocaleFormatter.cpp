/*
 * Formats times and dates with strftime patterns taken from the C library's locale. The patterns
 * are fetched once, in the constructor, so the locale must be set before an object is made; a
 * later change does not reach it.
 */
#include "LocaleFormatter.h"

#include <ctime>
#include <langinfo.h>

namespace {

std::string Format(const std::string& pattern, const TDateTime& at)
{
    std::tm parts{};
    parts.tm_year = at.Year - 1900;
    parts.tm_mon = at.Month - 1;
    parts.tm_mday = at.Day;
    parts.tm_hour = at.Hour;
    parts.tm_min = at.Minute;
    parts.tm_sec = at.Second;
    // A result that does not fit makes strftime return 0, which gives an empty string here.
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, pattern.c_str(), &parts);
    return std::string(text, length);
}

// "%H:%M:%S" and "%r" style patterns alike lose their seconds field and the separator before it.
std::string WithoutSeconds(std::string pattern)
{
    if (pattern == "%r")
        return "%I:%M %p";
    if (pattern == "%T")
        return "%H:%M";
    // In "%H:%M:%S" the seconds stand at 6, so three characters go from 5 on and "%H:%M" stays.
    if (const std::size_t at = pattern.find("%S"); at != std::string::npos)
        pattern.erase(at > 0 ? at - 1 : at, at > 0 ? 3 : 2);
    return pattern;
}

} // namespace

TLocaleFormatter::TLocaleFormatter()
    : LongTimePattern(nl_langinfo(T_FMT)), ShortTimePattern(WithoutSeconds(LongTimePattern)),
      ShortDatePattern(nl_langinfo(D_FMT))
{
}

std::string TLocaleFormatter::LongTime(const TDateTime& at) const
{
    return Format(LongTimePattern, at);
}

std::string TLocaleFormatter::ShortTime(const TDateTime& at) const
{
    return Format(ShortTimePattern, at);
}

std::string TLocaleFormatter::ShortDate(const TDateTime& at) const
{
    return Format(ShortDatePattern, at);
}
