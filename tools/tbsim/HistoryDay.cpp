/*
 * Fills both history files with a made-up day of finished sessions, all inbound ones first and
 * then all outbound ones. The day is cut into 48 slots of 1800 seconds, and each slot gives one
 * drawn session, turned into a record by SessionEntry and appended at once. The draws share one
 * random source, so their order decides what a seed produces.
 */
#include "HistoryDay.h"

#include "HistoryWriter.h"
#include "RemoteSystems.h"
#include "SessionEntry.h"

namespace {

constexpr std::uint32_t Day = 24 * 60 * 60;
constexpr std::uint32_t Slot = Day / SessionsPerDay;

// One session ending somewhere in its slot of the day; one in six is a fax.
TFinishedSession DrawSession(TSimRandom& random, const std::vector<std::uint8_t>& tasks, std::uint32_t slotStart,
                             bool outbound)
{
    TFinishedSession session;
    session.Outbound = outbound;
    session.Task = tasks[random.Pick(static_cast<std::uint32_t>(tasks.size()))];
    // Only the end is bound to the slot: an end 60 seconds in with a length of 600 starts 540
    // seconds before the slot. Entries still stay in order, as they are ordered by end time.
    session.End = slotStart + static_cast<std::uint32_t>(random.Between(60, Slot - 1));
    session.Start = session.End - static_cast<std::uint32_t>(random.Between(15, 600));
    if (random.Chance(17)) {
        const auto& fax = FaxStations()[random.Pick(static_cast<std::uint32_t>(FaxStations().size()))];
        session.SystemName = fax.Station;
        session.Location = fax.Number;
        (outbound ? session.BytesSent : session.BytesReceived) = random.Between(20000, 280000);
        return session;
    }
    const auto& system = MailSystems()[random.Pick(static_cast<std::uint32_t>(MailSystems().size()))];
    session.SystemName = system.Name;
    session.Location = system.Location;
    session.Zone = system.Zone;
    session.Net = system.Net;
    session.Node = system.Node;
    session.Point = system.Point;
    session.BytesSent = random.Chance(70) ? random.Between(1024, 900000) : 0;
    session.BytesReceived = random.Chance(70) ? random.Between(1024, 900000) : 0;
    return session;
}

} // namespace

TSimResult AppendDayOfSessions(const TSimFolder& folder, const std::vector<std::uint8_t>& tasks, TSimRandom& random,
                               std::uint32_t now)
{
    for (const bool outbound : {false, true}) {
        const std::string file = folder.History(outbound ? THistoryDirection::Outbound : THistoryDirection::Inbound);
        for (int slot = 0; slot < SessionsPerDay; ++slot) {
            // Slot 0 starts 86400 seconds before `now` and slot 47 starts 1800 before it, so the
            // last session ends before `now`.
            const std::uint32_t slotStart = now - Day + static_cast<std::uint32_t>(slot) * Slot;
            if (TSimResult appended = AppendHistoryEntry(file, SessionEntry(DrawSession(random, tasks, slotStart, outbound)));
                !appended.Ok())
                return appended;
        }
    }
    return TSimResult::Success();
}
