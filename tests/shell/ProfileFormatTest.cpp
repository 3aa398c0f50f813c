/*
 * Checks the text form of one monitor: splitting a line into fields, writing a line and its key,
 * reading both back, and ordering keys. NextField walks a line through a position that the caller
 * keeps. MonitorLine and MonitorKey turn a TTaskCTL into the two halves of a "key=line" entry, and
 * ReadMonitorEntry rebuilds it or returns std::nullopt for an entry that is to be left out. The
 * tests work on strings in memory and are mostly tables of input and expected result.
 */
#include "shell/ProfileFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/MonitorTypes.h"
#include "support/TaskSettings.h"

namespace {

// Collects fields until NextField returns an empty view. That works as an end mark because empty
// fields between commas are skipped and so are not returned. The shared position carries the
// progress from call to call.
std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t position = 0;
    for (std::string_view field = NextField(line, position); !field.empty(); field = NextField(line, position))
        fields.emplace_back(field);
    return fields;
}

} // namespace

TEST(ProfileFormat, NextFieldTreatsRunsOfCommasAsOneSeparator)
{
    // Blanks are not separators and are not trimmed: "a b, c" gives "a b" and " c". A line of
    // nothing but commas has no fields, so the first call already reports the end.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Standard,0,0,1", {"Standard", "0", "0", "1"}},
        {"Standard,,0,1", {"Standard", "0", "1"}},
        {",,,a,,,b,,,", {"a", "b"}},
        {"a b, c", {"a b", " c"}},
        {"", {}},
        {",,,", {}},
    };
    for (const auto& [line, fields] : cases)
        EXPECT_EQ(Fields(line), fields) << '"' << line << '"';
}

TEST(ProfileFormat, NextFieldLeavesThePositionAtTheCommaAfterTheField)
{
    // In ",ab,,c" the first call skips the comma at 0, takes 1 and 2, and stops at 3. The second
    // skips 3 and 4, takes the "c" at 5 and stops at 6, the length of the line. A further call
    // stays there, so asking again at the end does no harm.
    std::size_t position = 0;
    EXPECT_EQ(NextField(",ab,,c", position), "ab");
    EXPECT_EQ(position, 3U);
    EXPECT_EQ(NextField(",ab,,c", position), "c");
    EXPECT_EQ(position, 6U);
    EXPECT_EQ(NextField(",ab,,c", position), "");
    EXPECT_EQ(position, 6U);
}

TEST(ProfileFormat, LinesAsWritten)
{
    // The five WithFlags values appear in the line in the same order, as 1 or 0. Of the negative
    // places shown, -20 is kept and -1 becomes 0. A history monitor without a file still gets its
    // last comma, and ReadMonitorEntry refuses such a line under a history key.
    const std::pair<TTaskCTL, const char*> cases[] = {
        {MonitorSettings(5, StandardMonitorType, 10, 10, 363, 350), "Standard,0,0,1,1,1,10,10,363,350"},
        {WithFlags(MonitorSettings(7, SimpleMonitorType, -20, 5, 400, 300), true, false, false, true, false),
         "SimpleTLB,1,0,0,1,0,-20,5,400,300"},
        // -1 would make the line unreadable, so a window one pixel beyond an edge is saved at the edge.
        {WithFlags(MonitorSettings(9, TrafficLightMonitorType, 0, -1, 80, 200), false, true, true, false, false),
         "SimpleTTL,0,1,1,0,0,0,0,80,200"},
        {MonitorSettings(InboundHistoryTask, HistoryMonitorType, 1, 2, 3, 4, "/var/mail/INBOUND.HIS"),
         "HistMon,0,0,1,1,1,1,2,3,4,/var/mail/INBOUND.HIS"},
        // Only history monitors carry a file.
        {MonitorSettings(3, StandardMonitorType, 1, 2, 3, 4, "/ignored"), "Standard,0,0,1,1,1,1,2,3,4"},
        {MonitorSettings(InboundHistoryTask, HistoryMonitorType, 1, 2, 3, 4), "HistMon,0,0,1,1,1,1,2,3,4,"},
    };
    for (const auto& [settings, line] : cases) {
        EXPECT_EQ(MonitorLine(settings), line);
        EXPECT_EQ(MonitorKey(settings), std::to_string(settings.TaskNum));
    }
}

TEST(ProfileFormat, LongLinesAreCutTo255Characters)
{
    // The part before the file name, "HistMon,0,0,1,1,1,1,2,3,4,", takes 26 characters. The cut at
    // 255 leaves 229 for the name, which is the slash and 228 of the 300 letters.
    const std::string file = "/" + std::string(300, 'h');
    const std::string line = MonitorLine(MonitorSettings(OutboundHistoryTask, HistoryMonitorType, 1, 2, 3, 4, file));
    EXPECT_EQ(line, ("HistMon,0,0,1,1,1,1,2,3,4," + file).substr(0, 255));
}

TEST(ProfileFormat, EntriesAsRead)
{
    const std::string history = "/var/mail/INBOUND.HIS";
    // The key, not the type name, decides how many fields are needed: ten for tasks 0 to 255,
    // eleven for 32766 and 32767. Empty fields vanish, so "Standard,,0,1,1,1,10,10,363,350" has
    // nine fields and is refused. Flags are forgiving, with 2, -1 and 7 counting as on, but a bad
    // place rejects the whole line: "35O" ends in a letter, and 40000 is above 32767, the largest
    // signed 16-bit number.
    const std::tuple<const char*, const char*, std::optional<TTaskCTL>> cases[] = {
        // key, line, monitor
        {"5", "Standard,0,0,1,1,1,10,10,363,350", MonitorSettings(5, StandardMonitorType, 10, 10, 363, 350)},
        {"0", "SimpleTLB,1,0,0,1,0,-20,5,400,300",
         WithFlags(MonitorSettings(0, SimpleMonitorType, -20, 5, 400, 300), true, false, false, true, false)},
        {"255", "SimpleTTL,0,1,1,0,0,0,0,80,200",
         WithFlags(MonitorSettings(255, TrafficLightMonitorType, 0, 0, 80, 200), false, true, true, false, false)},
        {"32766", "HistMon,0,0,1,1,1,1,2,3,4,/var/mail/INBOUND.HIS",
         MonitorSettings(InboundHistoryTask, HistoryMonitorType, 1, 2, 3, 4, history)},
        {"32767", "histmon,0,0,1,1,1,1,2,3,4,/var/mail/OUTBOUND.HIS",
         MonitorSettings(OutboundHistoryTask, HistoryMonitorType, 1, 2, 3, 4, "/var/mail/OUTBOUND.HIS")},

        // Type names in any case; a name not known is the Standard type.
        {"1", "standard,0,0,1,1,1,1,2,3,4", MonitorSettings(1, StandardMonitorType, 1, 2, 3, 4)},
        {"1", "STANDARD,0,0,1,1,1,1,2,3,4", MonitorSettings(1, StandardMonitorType, 1, 2, 3, 4)},
        {"1", "Fancy,0,0,1,1,1,1,2,3,4", MonitorSettings(1, StandardMonitorType, 1, 2, 3, 4)},
        {"1", "HISTMON,0,0,1,1,1,1,2,3,4", MonitorSettings(1, HistoryMonitorType, 1, 2, 3, 4)},

        // A flag that is not a number takes its default: off for the window states, on for the rest.
        {"1", "Standard,x,y,x,y,z,1,2,3,4", MonitorSettings(1, StandardMonitorType, 1, 2, 3, 4)},
        {"1", "Standard,2,-1,0,7,0,1,2,3,4",
         WithFlags(MonitorSettings(1, StandardMonitorType, 1, 2, 3, 4), true, true, false, true, false)},
        // Hand-edited blanks around numbers; what follows the last field is ignored.
        {"1", "Standard, 0, 0, 1, 1, 1, 10, 20, 300, 200 ,junk,more",
         MonitorSettings(1, StandardMonitorType, 10, 20, 300, 200)},
        {"1", "Standard,0,0,1,1,1,-2,-5,300,200", MonitorSettings(1, StandardMonitorType, -2, -5, 300, 200)},

        // A history line under a task monitor's key is read with ten fields: its file is ignored.
        {"8", "HistMon,0,0,1,1,1,1,2,3,4,/var/mail/INBOUND.HIS", MonitorSettings(8, HistoryMonitorType, 1, 2, 3, 4)},
        // A Standard line under a history key needs the eleventh field too.
        {"32766", "Standard,0,0,1,1,1,1,2,3,4", std::nullopt},
        {"32766", "Standard,0,0,1,1,1,1,2,3,4,/x",
         MonitorSettings(InboundHistoryTask, StandardMonitorType, 1, 2, 3, 4, "/x")},
        // Blanks are part of a file name; only a name of blanks is missing.
        {"32766", "HistMon,0,0,1,1,1,1,2,3,4,/home/op/Mail Logs/INBOUND.HIS",
         MonitorSettings(InboundHistoryTask, HistoryMonitorType, 1, 2, 3, 4, "/home/op/Mail Logs/INBOUND.HIS")},
        {"32766", "HistMon,0,0,1,1,1,1,2,3,4,   ,/x", std::nullopt},
        {"32766", "HistMon,0,0,1,1,1,1,2,3,4,", std::nullopt},

        // Missing fields shift the rest to the left.
        {"1", "Standard,,0,1,1,1,10,10,363,350", std::nullopt},
        {"1", "Standard,0,0,1,1,1,10,10,363", std::nullopt},
        {"1", "Standard", std::nullopt},
        {"1", ",,,", std::nullopt},
        {"1", "", std::nullopt},
        // A place that is not a number, or is -1.
        {"1", "Standard,0,0,1,1,1,10,ten,363,350", std::nullopt},
        {"1", "Standard,0,0,1,1,1,-1,10,363,350", std::nullopt},
        {"1", "Standard,0,0,1,1,1,10,10,363,-1", std::nullopt},
        {"1", "Standard,0,0,1,1,1,10,10,363,35O", std::nullopt},
        {"1", "Standard,0,0,1,1,1,10,10,40000,350", std::nullopt},
        // Keys that are no task number.
        {"256", "Standard,0,0,1,1,1,1,2,3,4", std::nullopt},
        {"-1", "Standard,0,0,1,1,1,1,2,3,4", std::nullopt},
        {"32765", "Standard,0,0,1,1,1,1,2,3,4", std::nullopt},
        {"abc", "Standard,0,0,1,1,1,1,2,3,4", std::nullopt},
        {"5x", "Standard,0,0,1,1,1,1,2,3,4", std::nullopt},
    };
    // The message shows the entry as it would stand in a profile, so a failing row can be found in
    // the table.
    for (const auto& [key, line, monitor] : cases)
        EXPECT_EQ(ReadMonitorEntry(key, line), monitor) << key << '=' << line;
}

TEST(ProfileFormat, EveryTypeReadsBackAsWritten)
{
    // The places avoid -1, which is saved as 0 and would not compare equal, and the history
    // monitor has a file name, without which its line would be refused. Tasks 0 and 255 are the
    // two ends of the ordinary range.
    const TTaskCTL monitors[] = {
        WithFlags(MonitorSettings(0, StandardMonitorType, 10, 10, 363, 350), false, false, false, true, false),
        WithFlags(MonitorSettings(17, SimpleMonitorType, -2, 0, 420, 260), true, false, true, true, true),
        WithFlags(MonitorSettings(255, TrafficLightMonitorType, 500, 400, 60, 150), false, true, true, false, false),
        MonitorSettings(OutboundHistoryTask, HistoryMonitorType, 30, 40, 640, 300, "/srv/tb/OUTBOUND.HIS"),
    };
    for (const TTaskCTL& monitor : monitors)
        EXPECT_EQ(ReadMonitorEntry(MonitorKey(monitor), MonitorLine(monitor)), monitor);
}

TEST(ProfileFormat, KeysSortAsTextWithoutRegardToCase)
{
    // Digits are compared character by character, not as numbers: "100" comes before "2" because
    // '1' is less than '2', and "10" comes before "100" because it is the shorter of two equal
    // beginnings.
    std::vector<std::string> keys{"2", "32766", "10", "b", "A", "100", "0"};
    SortMonitorKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "10", "100", "2", "32766", "A", "b"}));
}
