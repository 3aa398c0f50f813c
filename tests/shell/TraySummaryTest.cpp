/*
 * Checks the rules behind the tray's colour and tooltip, and the separate rule that decides
 * whether a monitor counts as in session. Both tests run through a table of cases: the first feeds
 * finished summaries to the two text and colour functions, the second builds a monitor for each
 * case and asks ShowsSession about it.
 */
#include "shell/TraySummary.h"

#include <gtest/gtest.h>

#include "common/MonitorTypes.h"

namespace {

struct TSummaryCase {
    const char* Name;
    TTraySummary Summary;
    TTrayColour Colour;
    const char* ToolTip;
};

// Red goes before yellow and yellow before green: undialable mail, a stopped task or a closed
// database gives red, mail or fax alone yellow, and sessions never change the colour. Tooltip
// lines keep a fixed order, and task numbers are sorted without repeats, so {4, 1, 4} reads "1,
// 4".
TEST(TraySummaryTest, ColourAndToolTipFollowTheWorstState)
{
    // Mail, fax, undialable, database open, stopped tasks, tasks in session.
    const TSummaryCase cases[] = {
        {"all quiet", {false, false, false, true, {}, {}}, TTrayColour::Green, "Tollbrook Activity Monitor"},
        {"sessions only", {false, false, false, true, {}, {4, 1, 4}}, TTrayColour::Green,
         "Tollbrook Activity Monitor\nTasks in session: 1, 4"},
        {"mail", {true, false, false, true, {}, {}}, TTrayColour::Yellow,
         "Tollbrook Activity Monitor\nIndicators: Mail"},
        {"fax", {false, true, false, true, {}, {2}}, TTrayColour::Yellow,
         "Tollbrook Activity Monitor\nIndicators: Fax\nTasks in session: 2"},
        {"undialable", {true, false, true, true, {}, {}}, TTrayColour::Red,
         "Tollbrook Activity Monitor\nIndicators: Mail, UnDial"},
        {"stopped monitor", {false, true, false, true, {7, 3}, {}}, TTrayColour::Red,
         "Tollbrook Activity Monitor\nTasks stopped by an error: 3, 7\nIndicators: Fax"},
        {"database closed", {false, false, false, false, {}, {}}, TTrayColour::Red,
         "Tollbrook Activity Monitor\nNo database access!"},
        {"everything", {true, true, true, false, {5}, {1, 2}}, TTrayColour::Red,
         "Tollbrook Activity Monitor\nNo database access!\nTasks stopped by an error: 5\n"
         "Indicators: Mail, Fax, UnDial\nTasks in session: 1, 2"},
    };
    for (const TSummaryCase& c : cases) {
        // Names the case in a failure message, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TrayColour(c.Summary), c.Colour);
        EXPECT_EQ(TrayToolTip(c.Summary), c.ToolTip);
    }
}

TEST(TraySummaryTest, ASessionCountsOnlyWhereTheStatusLineShowsOne)
{
    // The session bit counts even without stActive, but not on a disabled or history monitor, nor
    // together with stFrozen or stExternalProgram.
    const struct {
        std::uint32_t State;
        bool Enabled;
        std::int16_t Type;
        bool InSession;
    } cases[] = {
        {stActive | stSession, true, StandardMonitorType, true},
        {stSession, true, TrafficLightMonitorType, true},
        {stActive | stSession, false, StandardMonitorType, false},
        {stActive | stSession | stFrozen, true, StandardMonitorType, false},
        {stActive | stSession | stExternalProgram, true, SimpleMonitorType, false},
        {stActive | stSession, true, HistoryMonitorType, false},
        {stActive | stCalling, true, StandardMonitorType, false},
    };
    for (const auto& c : cases) {
        TTaskMonitorFields monitor;
        monitor.Record().SetState(c.State);
        monitor.Enabled = c.Enabled;
        monitor.TaskType = c.Type;
        // std::hex stays in force for the rest of the message, so the type is printed in
        // hexadecimal too.
        EXPECT_EQ(ShowsSession(monitor), c.InSession) << std::hex << c.State << " type " << c.Type;
    }
}

} // namespace
