#include "HistoryRecord.h"

#include <chrono>

namespace {

// The years a calendar date of the user's formats can carry.
constexpr unsigned FirstYear = 1;
constexpr unsigned LastYear = 9999;

// The ranges are checked before any chrono type is built, as those hold no defined
// values for numbers beyond their range.
bool InCalendar(unsigned year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    if (year < FirstYear || year > LastYear || month < 1 || month > 12 || day < 1)
        return false;
    const year_month_day_last last{std::chrono::year{static_cast<int>(year)}, month_day_last{std::chrono::month{month}}};
    return day <= static_cast<unsigned>(last.day());
}

bool OnClock(unsigned hour, unsigned minute, unsigned second)
{
    return hour < 24 && minute < 60 && second < 60;
}

} // namespace

std::optional<TDateTime> THistoryRecord::EndTime() const
{
    if (!InCalendar(Year(), Month(), Day()) || !OnClock(Hour(), Minute(), Second()))
        return std::nullopt;
    return TDateTime{Year(), Month(), Day(), Hour(), Minute(), Second()};
}
