#include "monitors/StuckWatch.h"

#include <gtest/gtest.h>

#include "common/MonitorTypes.h"
#include "monitors/LineListSink.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/TestClock.h"

namespace {

TActivityRecord MakeRecord(std::uint32_t state, const std::string& text = "", const std::string& program = "Mailer 2.1")
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(state);
    record.SetActivityText(text);
    record.SetProgramName(program);
    return record;
}

TActivityRecord MakeSession(std::uint32_t start, std::uint16_t code = 0, const std::string& text = "")
{
    TActivityRecord record = MakeRecord(stActive | stSession, text);
    record.SetSessionFlags(sessEMSI | sessOutbound);
    record.SetSessionStart(start);
    record.SetActivityCode(code);
    record.SetRemoteSystem("Far Point");
    return record;
}

// A task monitor's poll, as far as the watchdog sees it: the decoder on each change, the
// check on every tick. The clock starts at 08:00:00.
class StuckWatch : public ::testing::Test {
protected:
    StuckWatch()
    {
        Monitor.TaskNum = 3;
        Monitor.Enabled = true;
    }

    // A changed record; answers whether the stuck look ends.
    bool Change(const TActivityRecord& record)
    {
        Monitor.Record() = record;
        const ActivityTexts texts = DecodeActivity(Monitor, Sink);
        return Watch.Observe(Monitor, texts);
    }
    std::optional<std::string> Tick() { return Watch.Check(Monitor, Limits, Formatter); }
    // Ticks once a minute for `minutes` minutes; answers the lines that fired.
    std::vector<std::string> Minutes(int minutes)
    {
        std::vector<std::string> fired;
        for (int i = 0; i < minutes; ++i) {
            Clock.AdvanceMinutes(1);
            if (auto line = Tick())
                fired.push_back(*line);
        }
        return fired;
    }

    TTestClock Clock;
    TFixedDateTimeFormatter Formatter;
    TStuckLimits Limits;
    TTaskMonitorFields Monitor;
    TLineListSink Sink;
    TStuckWatch Watch{Clock};
};

struct TLimitCase {
    const char* Name;
    TActivityRecord Record;
    int Limit; // minutes; 0 = never fires
    const char* StateText;
};

TEST_F(StuckWatch, EachStateFiresAtItsOwnLimitOnce)
{
    const TLimitCase cases[] = {
        {"session", MakeSession(1000), 30, "EMSI Session (Outbound)"},
        {"calling", MakeRecord(stActive | stCalling, "2:280/1"), 30, "Calling"},
        {"answering", MakeRecord(stActive | stRing | stAnswering), 30, "RING (Answering)"},
        {"processing mail", MakeRecord(stActive | stProcessingMail, "Tossing"), 30, "Processing mail"},
        {"external program", MakeRecord(stActive | stExternalProgram, "", "Packer 1.0"), 60, "Packer 1.0"},
        {"program with text", MakeRecord(stActive | stExternalProgram | stExternalText, "Packing"), 60, "Mailer 2.1"},
        {"waiting", MakeRecord(stActive | stWaiting), 0, ""},
        {"ringing only", MakeRecord(stActive | stRing), 0, ""},
        {"frozen session", MakeRecord(stActive | stFrozen | stSession), 0, ""},
        {"inactive", MakeRecord(0), 0, ""},
        {"user interaction", MakeRecord(stActive | stUserInteraction, "Chat"), 0, ""},
    };
    for (const TLimitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestClock clock;
        TStuckWatch watch(clock);
        Monitor.Record() = c.Record;
        EXPECT_FALSE(watch.Observe(Monitor, DecodeActivity(Monitor, Sink)));
        const int span = c.Limit == 0 ? 600 : c.Limit;
        clock.Advance(span * 60 - 1);
        EXPECT_EQ(watch.Check(Monitor, Limits, Formatter), std::nullopt);
        clock.Advance(1);
        const auto line = watch.Check(Monitor, Limits, Formatter);
        if (c.Limit == 0) {
            EXPECT_EQ(line, std::nullopt);
            continue;
        }
        EXPECT_EQ(line, "Stuck: " + std::string(c.StateText) + " since 08:00:00");
        EXPECT_TRUE(watch.Fired());
        clock.Advance(24 * 3600);
        EXPECT_EQ(watch.Check(Monitor, Limits, Formatter), std::nullopt) << "fires once per stay";
    }
}

TEST_F(StuckWatch, ChangesWithinTheSameStateKeepTheStay)
{
    Clock.AdvanceMinutes(5); // the stay begins at 08:05:00
    Change(MakeSession(1000, 1002, "a.pkt"));
    EXPECT_TRUE(Minutes(10).empty());
    // New files in the same session, and a calling line repeated.
    Change(MakeSession(1000, 1004, "b.pkt"));
    EXPECT_TRUE(Minutes(19).empty());
    Change(MakeSession(1000, 1002, "c.pkt"));
    EXPECT_EQ(Minutes(1), (std::vector<std::string>{"Stuck: EMSI Session (Outbound) since 08:05:00"}));
}

TEST_F(StuckWatch, AChangeOfStateStartsANewStayAndEndsTheStuckLook)
{
    Change(MakeRecord(stActive | stCalling, "2:280/1"));
    EXPECT_EQ(Minutes(30).size(), 1U);
    EXPECT_TRUE(Watch.Fired());

    // The call connects: a new stay, which may fire again at its own limit.
    EXPECT_TRUE(Change(MakeSession(2000)));
    EXPECT_FALSE(Watch.Fired());
    EXPECT_TRUE(Minutes(29).empty());
    EXPECT_EQ(Minutes(1), (std::vector<std::string>{"Stuck: EMSI Session (Outbound) since 08:30:00"}));

    // A second session with the same texts is another stay.
    EXPECT_TRUE(Change(MakeSession(2500)));
    EXPECT_TRUE(Minutes(29).empty());
    EXPECT_EQ(Minutes(1).size(), 1U);

    // Leaving a stay that never fired does not touch the look.
    Change(MakeRecord(stActive | stWaiting));
    EXPECT_FALSE(Change(MakeRecord(stActive | stProcessingMail)));
}

TEST_F(StuckWatch, ACallingChangeThatShowsNothingKeepsTheStay)
{
    Change(MakeRecord(stActive | stCalling, "2:280/1"));
    Clock.AdvanceMinutes(20);
    // An empty calling text: the monitor shows nothing of it.
    Change(MakeRecord(stActive | stCalling, ""));
    EXPECT_EQ(Minutes(10).size(), 1U);
}

TEST_F(StuckWatch, ProgramNameChangeIsANewStay)
{
    Change(MakeRecord(stActive | stExternalProgram, "", "Packer 1.0"));
    Clock.AdvanceMinutes(50);
    Change(MakeRecord(stActive | stExternalProgram, "", "Tosser 2.0"));
    EXPECT_TRUE(Minutes(59).empty());
    EXPECT_EQ(Minutes(1), (std::vector<std::string>{"Stuck: Tosser 2.0 since 08:50:00"}));
}

TEST_F(StuckWatch, ZeroSwitchesALimitOff)
{
    Limits = {0, 60};
    Change(MakeSession(1000));
    EXPECT_TRUE(Minutes(600).empty());
    Change(MakeRecord(stActive | stExternalProgram, "", "Packer 1.0"));
    EXPECT_EQ(Minutes(60).size(), 1U);

    Limits = {30, 0};
    Change(MakeRecord(stActive | stExternalProgram, "", "Tosser 2.0"));
    EXPECT_TRUE(Minutes(600).empty());
    // A limit switched on during a long stay fires at the next tick.
    Limits = {30, 5};
    EXPECT_EQ(Minutes(1).size(), 1U);
}

TEST_F(StuckWatch, DisabledMonitorsNeverFireButKeepTheStay)
{
    Change(MakeSession(1000));
    Monitor.Enabled = false;
    EXPECT_TRUE(Minutes(120).empty());
    // Switched on again in the same session, it reports the stay it missed.
    Monitor.Enabled = true;
    EXPECT_EQ(Minutes(1), (std::vector<std::string>{"Stuck: EMSI Session (Outbound) since 08:00:00"}));
}

TEST_F(StuckWatch, HistoryMonitorsNeverFire)
{
    Monitor.TaskType = HistoryMonitorType;
    Monitor.TaskNum = InboundHistoryTask;
    Change(MakeSession(1000));
    EXPECT_TRUE(Minutes(600).empty());
}

TEST_F(StuckWatch, NothingObservedNothingFires)
{
    EXPECT_TRUE(Minutes(600).empty());
}

} // namespace
