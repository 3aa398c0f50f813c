#include "shell/NotificationGate.h"

#include <gtest/gtest.h>

#include "support/TestClock.h"

void PrintTo(const TNotification& n, std::ostream* out)
{
    *out << "{" << n.Summary << " | " << n.Body << "}";
}

namespace {

using Sent = std::vector<TNotification>;

const TNotification Mail{"Mail", "Mail waiting"};
const TNotification Fax{"Fax", "Fax waiting"};
const TNotification UnDial{"UnDial", "Undialable systems"};

TAlertSettings AllOn()
{
    TAlertSettings settings;
    settings.NotifyIndicators = settings.NotifyErrors = settings.NotifyStuck = true;
    return settings;
}

class NotificationGateTest : public ::testing::Test {
protected:
    // One tick in which the monitors raised `status`, half a second after the last.
    Sent Tick(std::uint32_t status)
    {
        Clock.Advance(1);
        TIndicatorFlags flags;
        flags.Raise(status);
        return Gate.AfterTick(flags, Settings);
    }

    TTestClock Clock;
    TAlertSettings Settings = AllOn();
    TNotificationGate Gate{Clock};
};

TEST_F(NotificationGateTest, IndicatorsNotifyOnlyWhenTheyGoFromClearToRaised)
{
    EXPECT_EQ(Tick(0), Sent{});
    EXPECT_EQ(Tick(stMailWaiting), Sent{Mail});
    EXPECT_EQ(Tick(stMailWaiting), Sent{}) << "a raised indicator that stays raised repeats nothing";
    EXPECT_EQ(Tick(stMailWaiting | stFaxWaiting | stUndialable), (Sent{Fax, UnDial}));
    EXPECT_EQ(Tick(stMailWaiting | stFaxWaiting | stUndialable), Sent{});
}

TEST_F(NotificationGateTest, AnIndicatorThatFlickersNotifiesOnceInFiveMinutes)
{
    EXPECT_EQ(Tick(stMailWaiting), Sent{Mail});
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Tick(0), Sent{});
        EXPECT_EQ(Tick(stMailWaiting), Sent{});
    }
    // Other indicators have quiet times of their own.
    EXPECT_EQ(Tick(stFaxWaiting), Sent{Fax});
    // The first Mail went out at 1 s, this tick is at 42 s.
    Clock.Advance(TNotificationGate::QuietSeconds - 42);
    EXPECT_EQ(Tick(stMailWaiting), Sent{Mail}) << "five minutes after the last one";
}

TEST_F(NotificationGateTest, KindsSwitchedOffSendNothing)
{
    Settings = TAlertSettings{};
    EXPECT_EQ(Tick(stMailWaiting), Sent{});
    EXPECT_EQ(Gate.MonitorStopped(3, "[3  ] * No database access!", Settings), std::nullopt);
    EXPECT_EQ(Gate.MonitorStuck(3, "Stuck: Calling since 08:00:00", Settings), std::nullopt);
    // An edge passed while switched off is not sent later.
    Settings = AllOn();
    EXPECT_EQ(Tick(stMailWaiting), Sent{});
    // Each kind has its own switch.
    Settings.NotifyErrors = false;
    EXPECT_EQ(Gate.MonitorStopped(3, "[3  ] * No database access!", Settings), std::nullopt);
    EXPECT_NE(Gate.MonitorStuck(3, "Stuck: Calling since 08:00:00", Settings), std::nullopt);
}

TEST_F(NotificationGateTest, MonitorNotificationsSayWhatAndWhichTask)
{
    EXPECT_EQ(Gate.MonitorStopped(3, "[3  ] * No database access!", Settings),
              (TNotification{"Monitor stopped by an error", "[3  ] * No database access!"}));
    EXPECT_EQ(Gate.MonitorStuck(12, "Stuck: EMSI Session (Outbound) since 08:00:00", Settings),
              (TNotification{"Line stuck", "[12 ] * Stuck: EMSI Session (Outbound) since 08:00:00"}));
}

TEST_F(NotificationGateTest, TheSameKindForTheSameTaskWaitsFiveMinutes)
{
    const std::string error = "[3  ] * Unable to fetch activity data!";
    EXPECT_NE(Gate.MonitorStopped(3, error, Settings), std::nullopt);
    Clock.Advance(10);
    EXPECT_EQ(Gate.MonitorStopped(3, error, Settings), std::nullopt);
    // Another task, or another kind for the same task, is not held back.
    EXPECT_NE(Gate.MonitorStopped(4, "[4  ] * No database access!", Settings), std::nullopt);
    EXPECT_NE(Gate.MonitorStuck(3, "Stuck: Calling since 08:00:00", Settings), std::nullopt);

    Clock.Advance(TNotificationGate::QuietSeconds - 11);
    EXPECT_EQ(Gate.MonitorStopped(3, error, Settings), std::nullopt);
    Clock.Advance(1);
    EXPECT_NE(Gate.MonitorStopped(3, error, Settings), std::nullopt);
    // The quiet time counts from the last one sent, not from the last one held back.
    Clock.Advance(TNotificationGate::QuietSeconds - 1);
    EXPECT_EQ(Gate.MonitorStopped(3, error, Settings), std::nullopt);
    Clock.Advance(1);
    EXPECT_NE(Gate.MonitorStopped(3, error, Settings), std::nullopt);
}

} // namespace
