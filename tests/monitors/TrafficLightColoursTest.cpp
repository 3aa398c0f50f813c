/*
 * Checks how a task's state bits and activity code become three light colours, and whether the
 * task's program name is shown with them. A table drives TrafficLightColours directly, one row per
 * rule or clash of rules. The remaining tests go through DecodeTrafficLight, which takes state and
 * code from the monitor's record and may update the monitor's task text.
 */
#include "monitors/TrafficLightColours.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/Text.h"

// gtest finds PrintTo through the namespace of the argument's type, so it stays outside the
// unnamed namespace. The int conversions print each channel as a number, even if its type is a
// character type.
void PrintTo(const TColour& colour, std::ostream* out)
{
    *out << '(' << int{colour.Red} << ',' << int{colour.Green} << ',' << int{colour.Blue} << ')';
}

namespace {

using namespace TrafficLight;

constexpr std::uint32_t stExternal = stExternalProgram;

// State and Code are the inputs. Light lists the expected Status, Session and Direction colours,
// then whether the program name is taken.
struct TLightCase {
    const char* Name;
    std::uint32_t State;
    std::uint16_t Code;
    TTrafficLight Light;
};

// Rows that set several bits fix the precedence: external beats session, session beats calling,
// calling beats frozen. For example, session, calling and frozen with code 1002 give green, green,
// yellow. The code counts only in a session, so calling with 1004 keeps a white direction. Without
// stActive or an external state, the lights stay white and no name is taken.
const TLightCase LightCases[] = {
    {"external program", stExternal, 0, {Navy, White, White, true}},
    {"external text over a sending session", stExternalText | stActive | stSession, 1004, {Navy, White, White, true}},
    {"external program of an inactive task", stExternal | stFrozen, 0, {Navy, White, White, true}},
    {"sending a file", stActive | stSession, 1004, {Green, Green, Green, true}},
    {"sending a fax", stActive | stSession, 1005, {Green, Green, Green, true}},
    {"receiving a file", stActive | stSession, 1002, {Green, Green, Yellow, true}},
    {"receiving a fax", stActive | stSession, 1003, {Green, Green, Yellow, true}},
    {"file requests", stActive | stSession, 1006, {Green, Green, White, true}},
    {"session code below the transfers", stActive | stSession, 1001, {Green, Green, White, true}},
    {"session before calling and frozen", stActive | stSession | stCalling | stFrozen, 1002,
     {Green, Green, Yellow, true}},
    {"calling", stActive | stCalling, 1004, {Green, Yellow, White, true}},
    {"answering", stActive | stAnswering, 0, {Green, Yellow, White, true}},
    {"calling while frozen", stActive | stCalling | stFrozen, 0, {Green, Yellow, White, true}},
    {"ring alone", stActive | stRing, 0, {Green, White, White, true}},
    {"frozen", stActive | stFrozen, 0, {Yellow, White, White, true}},
    {"waiting", stActive | stWaiting, 0, {Green, White, White, true}},
    {"active", stActive, 1004, {Green, White, White, true}},
    {"calling while inactive", stCalling, 0, {White, White, White, false}},
    {"session while inactive", stSession, 1004, {White, White, White, false}},
    {"exit error", stExitError | stFrozen, 0, {White, White, White, false}},
    {"all zero", 0, 0, {White, White, White, false}},
};

TActivityRecord Named(std::uint32_t state, const std::string& program)
{
    TActivityRecord record;
    record.SetState(state);
    record.SetProgramName(program);
    return record;
}

} // namespace

TEST(TrafficLightColours, FirstMatchingRowDecides)
{
    for (const auto& c : LightCases) {
        // Adds the row's name to a failure message, which would otherwise show only the colours.
        SCOPED_TRACE(c.Name);
        const TTrafficLight light = TrafficLightColours(c.State, c.Code);
        EXPECT_EQ(light.Status, c.Light.Status);
        EXPECT_EQ(light.Session, c.Light.Session);
        EXPECT_EQ(light.Direction, c.Light.Direction);
        EXPECT_EQ(light.TakesProgramName, c.Light.TakesProgramName);
    }
}

TEST(TrafficLightColours, DecodeTakesTheNameUnlessInactive)
{
    TTaskMonitorFields monitor;
    // The same monitor serves each call, so the task text left by one step is the starting point
    // of the next.
    const auto decode = [&monitor](const TActivityRecord& record) {
        monitor.Record() = record;
        return DecodeTrafficLight(monitor);
    };
    EXPECT_EQ(decode(Named(stActive | stWaiting, "Mailer 2.1")).Status, Green);
    EXPECT_EQ(monitor.TaskText(), "Mailer 2.1");
    // An inactive task leaves the old text standing, while the active task with an empty name
    // further down clears it.
    EXPECT_EQ(decode(Named(0, "")).Status, White);
    EXPECT_EQ(monitor.TaskText(), "Mailer 2.1");
    // Byte 0x81 is the u umlaut of the DOS code page and arrives as U+00FC. The literal is split
    // because the hex escape would otherwise take in the following c as another digit.
    EXPECT_EQ(decode(Named(stExternalText, "P\x81" "ck 1.0")).Status, Navy);
    EXPECT_EQ(monitor.TaskText(), "P\u00FCck 1.0");
    EXPECT_EQ(decode(Named(stActive, "")).Status, Green);
    EXPECT_EQ(monitor.TaskText(), "");
}

TEST(TrafficLightColours, DecodeReadsTheLowWordOfTheActivityCode)
{
    TTaskMonitorFields monitor;
    monitor.Record().SetState(stActive | stSession);
    // The long value is 459754, which matches no transfer code and would leave the direction
    // white. Its low word is 1002, receiving a file, hence yellow.
    monitor.Record().SetActivityCodeLong((7u << 16) | 1002u);
    EXPECT_EQ(DecodeTrafficLight(monitor).Direction, Yellow);
}
