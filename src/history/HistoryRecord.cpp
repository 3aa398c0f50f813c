/*
 * Reads the date and time fields of a stored history record as a checked TDateTime, and writes
 * moments, addresses and the header record into its bytes. Reading is strict while writing is not:
 * EndTime refuses a value outside the calendar or the clock, but the setters store what they are
 * given. Header goes through SetEndTime, so its moment is read back by the same EndTime as an
 * entry's.
 */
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
    // The last day depends on month and leap year: 29 February passes for 2024 but not for 2023.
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

void THistoryRecord::SetEndTime(const TDateTime& at)
{
    // The cast keeps the low 16 bits, so 65537 would be stored as 1.
    SetU16(HistoryField::Year, static_cast<std::uint16_t>(at.Year));
    SetU16(HistoryField::Month, static_cast<std::uint16_t>(at.Month));
    SetU16(HistoryField::Day, static_cast<std::uint16_t>(at.Day));
    SetU16(HistoryField::Hour, static_cast<std::uint16_t>(at.Hour));
    SetU16(HistoryField::Minute, static_cast<std::uint16_t>(at.Minute));
    SetU16(HistoryField::Second, static_cast<std::uint16_t>(at.Second));
}

void THistoryRecord::SetAddress(std::uint16_t zone, std::uint16_t net, std::uint16_t node, std::uint16_t point)
{
    SetU16(HistoryField::Zone, zone);
    SetU16(HistoryField::Net, net);
    SetU16(HistoryField::Node, node);
    SetU16(HistoryField::Point, point);
}

THistoryRecord THistoryRecord::Header(const TDateTime& at, std::uint8_t task)
{
    // A new record is all zero bytes, so the fields a header does not set stay zero.
    THistoryRecord header;
    header.SetEndTime(at);
    header.SetTask(task);
    return header;
}
