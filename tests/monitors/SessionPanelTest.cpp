/*
 * Turns made-up session records into the texts of the session panel and compares them with what
 * each case expects. SessionRecord fills a record from the case and adds transfer counters that
 * are the same for all cases. The fixed formatter gives dates and times one known form.
 */
#include "monitors/SessionPanel.h"

#include <gtest/gtest.h>

#include "support/FixedDateTimeFormatter.h"

namespace {

// 2000-02-29 12:00:00 on the mailer's clock.
constexpr std::uint32_t LeapDayNoon = 951825600;

struct TSessionCase {
    const char* Name;
    std::uint32_t Flags;
    std::uint32_t Start;
    const char* RemoteSystem;
    const char* RemoteExtra;
    const char* RemoteAddress;
    TSessionPanelTexts Expected;
};

TActivityRecord SessionRecord(const TSessionCase& c)
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(stActive | stSession);
    record.SetSessionFlags(c.Flags);
    record.SetSessionStart(c.Start);
    record.SetRemoteSystem(c.RemoteSystem);
    record.SetRemoteExtra(c.RemoteExtra);
    record.SetRemoteAddress(c.RemoteAddress);
    record.SetFilesSent(3);
    record.SetBytesSent(123456);
    record.SetFilesReceived(0);
    // A negative count is printed as it is: each case expects "-1".
    record.SetBytesReceived(-1);
    return record;
}

} // namespace

// GoogleTest finds this by argument-dependent lookup to print readable fields when a case fails,
// so it has to stand in the type's own namespace, not in the anonymous one above.
void PrintTo(const TSessionPanelTexts& t, std::ostream* out)
{
    *out << '{' << t.RemoteInfo << " | " << t.RemoteAddress << " | " << t.SessionTime << " | " << t.FilesSent << " | "
         << t.BytesSent << " | " << t.FilesReceived << " | " << t.BytesReceived << '}';
}

TEST(SessionPanelTexts, TextsOfTheRecord)
{
    // Start 0 leaves the time text empty, direction included. 0x80000000 is one second past the
    // largest signed 32-bit time, so a signed conversion on the way would break that case.
    const TSessionCase cases[] = {
        {"outbound with extra text, OEM characters converted", sessEMSI | sessOutbound, LeapDayNoon,
         "M\x81nchen BBS", "J\x94rg", "2:240/1234.5",
         {"M\u00FCnchen BBS (J\u00F6rg)", "2:240/1234.5", "Outbound: 2000-02-29, 12:00:00", "3", "123456", "0", "-1"}},
        {"inbound, no extra text", sessFTS1, LeapDayNoon + 61, "Far Point", "", "+49 30 1234",
         {"Far Point", "+49 30 1234", "Inbound: 2000-02-29, 12:01:01", "3", "123456", "0", "-1"}},
        {"no session start: no time, even outbound", sessOutbound, 0, "", "", "",
         {"", "", "", "3", "123456", "0", "-1"}},
        {"extra text without a system name", 0, LeapDayNoon, "", "Sysop", "1:2/3",
         {" (Sysop)", "1:2/3", "Inbound: 2000-02-29, 12:00:00", "3", "123456", "0", "-1"}},
        {"session started after 2038", sessOutbound, 0x80000000, "Late", "", "",
         {"Late", "", "Outbound: 2038-01-19, 03:14:08", "3", "123456", "0", "-1"}},
    };
    const TFixedDateTimeFormatter formatter;
    for (const TSessionCase& c : cases)
        EXPECT_EQ(SessionPanelTexts(SessionRecord(c), formatter), c.Expected) << c.Name;
}
