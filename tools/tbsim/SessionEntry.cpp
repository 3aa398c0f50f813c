/*
 * Converts a finished session into a history record, fitting its length and cost into 16 bits.
 */
#include "SessionEntry.h"

#include <algorithm>

#include "common/DateTime.h"

namespace {

// Cost units per started minute of an outbound session.
constexpr std::uint32_t CostPerMinute = 15;

} // namespace

THistoryRecord SessionEntry(const TFinishedSession& session)
{
    // `End` must not lie before `Start`: the unsigned difference would wrap and end up as 65535.
    const std::uint32_t online = std::min<std::uint32_t>(session.End - session.Start, 0xFFFF);
    THistoryRecord entry;
    entry.SetEndTime(UnixToDateTime(session.End));
    entry.SetAddress(session.Zone, session.Net, session.Node, session.Point);
    entry.SetSystemName(session.SystemName);
    entry.SetLocation(session.Location);
    entry.SetTask(session.Task);
    entry.SetOnlineSeconds(static_cast<std::uint16_t>(online));
    entry.SetBytesReceived(session.BytesReceived);
    entry.SetBytesSent(session.BytesSent);
    // Rounds up to whole minutes: 61 seconds count as 2 and cost 30, 0 seconds cost nothing.
    const std::uint32_t cost = session.Outbound ? (online + 59) / 60 * CostPerMinute : 0;
    entry.SetCost(static_cast<std::uint16_t>(std::min<std::uint32_t>(cost, 0xFFFF)));
    return entry;
}
