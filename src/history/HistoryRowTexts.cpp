/*
 * Builds the texts of the mail history display from history records: a row of cells for an entry,
 * the heading from the header record, and the caption. HistoryRowTexts fills the cells through
 * small formatting helpers and converts the stored names to UTF-8. A moment or size that cannot be
 * shown becomes an empty cell instead of an error. No state is kept, so rows can be made in any
 * order.
 */
#include "HistoryRowTexts.h"

#include <cstdio>

#include "monitors/ActivityText.h"
#include "monitors/MonitorTypes.h"

namespace {

std::string TaskText(std::uint8_t task)
{
    // The number is right-aligned in three columns, 7 giving two spaces and "7"; the largest, 255,
    // still fits.
    char text[8];
    std::snprintf(text, sizeof text, "%3d", task);
    return text;
}

std::string AddressText(const THistoryRecord& entry)
{
    // Zone 0 means there is no address to show, whatever net, node and point hold.
    if (entry.Zone() == 0)
        return "n/a";
    return FormatNodeAddress(entry.Zone(), entry.Net(), entry.Node(), entry.Point());
}

std::string SizeText(std::int32_t bytes)
{
    // Zero and negative counts leave the cell empty, while 1 to 511 bytes still give "0 Kb"
    // through rounding.
    return bytes > 0 ? FormatKilobytes(bytes) : std::string();
}

std::string EndText(const THistoryRecord& entry, const TDateTimeFormatter& formatter)
{
    const std::optional<TDateTime> end = entry.EndTime();
    return end ? HistoryMomentText(*end, formatter) : std::string();
}

} // namespace

std::string HistoryMomentText(const TDateTime& at, const TDateTimeFormatter& formatter)
{
    return formatter.ShortDate(at) + " at " + formatter.ShortTime(at);
}

std::string OnlineText(std::uint16_t seconds)
{
    // 3725 seconds are 1 hour, 125 / 60 = 2 minutes and 5 seconds, shown as "1:02:05"; 65 seconds
    // give "1:05".
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    char text[16];
    if (hours != 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds % 60);
    return text;
}

THistoryRow HistoryRowTexts(const THistoryRecord& entry, const TDateTimeFormatter& formatter)
{
    THistoryRow row;
    row[HistoryColumn::End] = EndText(entry, formatter);
    row[HistoryColumn::Task] = TaskText(entry.Task());
    row[HistoryColumn::System] = OemToAnsiText(entry.SystemName());
    row[HistoryColumn::Address] = AddressText(entry);
    row[HistoryColumn::Online] = OnlineText(entry.OnlineSeconds());
    row[HistoryColumn::Sent] = SizeText(entry.BytesSent());
    row[HistoryColumn::Rcvd] = SizeText(entry.BytesReceived());
    row[HistoryColumn::Cost] = std::to_string(entry.Cost());
    row[HistoryColumn::Location] = OemToAnsiText(entry.Location());
    return row;
}

std::string HistoryHeadingText(const THistoryRecord& header, const TDateTimeFormatter& formatter)
{
    // A moment that cannot be shown leaves nothing worth telling about the file.
    const std::optional<TDateTime> packed = header.EndTime();
    if (!packed)
        return NoHistoryInfoText;
    return "History file created/packed on " + HistoryMomentText(*packed, formatter) + " by task " +
           std::to_string(header.Task());
}

std::string HistoryDirectionWord(std::int16_t task)
{
    return task == InboundHistoryTask ? "Inbound" : "Outbound";
}

std::string HistoryCaption(std::int16_t task, const std::string& text)
{
    return "[" + HistoryDirectionWord(task) + "] Mail History * " + text;
}
