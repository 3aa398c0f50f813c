/*
 * Turns an activity record into the texts of the session panel, converting the remote side's
 * strings with OemToAnsiText and printing the counts as plain decimals.
 */
#include "SessionPanel.h"

#include "common/DateTime.h"
#include "common/Text.h"

namespace {

std::string RemoteInfo(const TActivityRecord& record)
{
    std::string info = OemToAnsiText(record.RemoteSystem());
    const std::string extra = record.RemoteExtra();
    // "Alpha" with the extra "v2" gives "Alpha (v2)"; no empty brackets appear without one.
    if (!extra.empty())
        info += " (" + OemToAnsiText(extra) + ")";
    return info;
}

std::string SessionTime(const TActivityRecord& record, const TDateTimeFormatter& formatter)
{
    // Without this test, a start of 0 would show as a session in 1980.
    if (record.SessionStart() == 0)
        return {};
    const TDateTime start = UnixToDateTime(record.SessionStart());
    const char* direction = (record.SessionFlags() & sessOutbound) != 0 ? "Outbound:" : "Inbound:";
    return std::string(direction) + " " + formatter.ShortDate(start) + ", " + formatter.LongTime(start);
}

} // namespace

TSessionPanelTexts SessionPanelTexts(const TActivityRecord& record, const TDateTimeFormatter& formatter)
{
    // The values are matched to the struct's fields by position, and all are strings, so a swapped
    // pair would still compile.
    return {RemoteInfo(record),
            OemToAnsiText(record.RemoteAddress()),
            SessionTime(record, formatter),
            std::to_string(record.FilesSent()),
            std::to_string(record.BytesSent()),
            std::to_string(record.FilesReceived()),
            std::to_string(record.BytesReceived())};
}
