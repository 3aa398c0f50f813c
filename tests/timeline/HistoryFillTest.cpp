/*
 * Checks how the stored session history of both directions is turned into stretches of a
 * TStateHistory, so that a timeline has something to show for the time before the program started.
 * The fixture writes an inbound and an outbound file, runs the fill with a fixed start time and
 * reads the stretches back per task. That start time is the border: the fill covers the 24 hours
 * before it and nothing after.
 */
#include "timeline/HistoryFill.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "common/DateTime.h"
#include "support/HistoryFileWriter.h"
#include "support/TempDir.h"

namespace {

// 2024-05-06 12:00:00, when the program started.
const TDateTime StartedAt{2024, 5, 6, 12, 0, 0};
const std::uint32_t Started = DateTimeToUnix(StartedAt);

// An entry stores its end and its length, so the beginning is derived: 10:00 with 65 seconds
// online began at 09:58:55.
THistoryEntry Entry(std::uint8_t task, int hour, int minute, std::uint16_t online, const std::string& name = "Hub")
{
    THistoryEntry entry;
    entry.End = {2024, 5, 6, hour, minute, 0};
    entry.Task = task;
    entry.OnlineSeconds = online;
    entry.SystemName = name;
    return entry;
}

struct TSeen {
    TStateClass Class;
    std::string Brief;
    std::string Detail;
    std::uint32_t Began;
    std::uint32_t Ended;

    // Lets whole vectors be compared in one EXPECT_EQ; the end time counts as well.
    bool operator==(const TSeen&) const = default;
    friend void PrintTo(const TSeen& s, std::ostream* out)
    {
        *out << static_cast<int>(s.Class) << " '" << s.Brief << "' '" << s.Detail << "' " << s.Began;
    }
};

std::vector<TSeen> Seen(const TStateHistory& history, std::uint16_t task)
{
    std::vector<TSeen> seen;
    // The question reaches an hour beyond the start, so a stretch wrongly running past Started
    // would show up.
    for (const TStateStretch& s : history.Stretches(task, 0, Started + 3600))
        seen.push_back({s.Class, s.Brief, s.Detail, s.Began, s.Ended});
    return seen;
}

class HistoryFill : public ::testing::Test {
protected:
    // Both files must be on disk before the fill reads them. Their second argument is a default
    // entry that is not among the sessions expected back.
    void Fill(const std::vector<THistoryEntry>& inbound, const std::vector<THistoryEntry>& outbound)
    {
        WriteHistoryFile(Inbound(), THistoryEntry{}, inbound);
        WriteHistoryFile(Outbound(), THistoryEntry{}, outbound);
        FillFromHistoryFiles(History, Inbound().string(), Outbound().string(), Started);
    }
    [[nodiscard]] std::filesystem::path Inbound() const { return Dir.Path() / "INBOUND.HIS"; }
    [[nodiscard]] std::filesystem::path Outbound() const { return Dir.Path() / "OUTBOUND.HIS"; }

    TTempDir Dir;
    TStateHistory History;
};

} // namespace

TEST_F(HistoryFill, EachEntryIsASessionInItsFilesDirectionEndingAtItsEndTime)
{
    // The 09:30 session comes from the other file, yet it has to appear between the two inbound
    // ones: stretches are ordered by time, not by file. An entry without a system name gets
    // "-unknown-" as its detail.
    Fill({Entry(1, 9, 0, 120), Entry(1, 10, 0, 65, "")}, {Entry(1, 9, 30, 600, "Far Point"), Entry(2, 11, 0, 30)});
    const std::uint32_t nine = Started - 3 * 3600;
    EXPECT_EQ(Seen(History, 1), (std::vector<TSeen>{
                                    {TStateClass::SessionInbound, "Session (Inbound)", "Remote: Hub", nine - 120, nine},
                                    {TStateClass::SessionOutbound, "Session (Outbound)", "Remote: Far Point",
                                     nine + 1800 - 600, nine + 1800},
                                    {TStateClass::SessionInbound, "Session (Inbound)", "-unknown-", nine + 3600 - 65,
                                     nine + 3600},
                                }));
    EXPECT_EQ(Seen(History, 2).size(), 1u);
}

TEST_F(HistoryFill, TakesOnlyTheDayBeforeTheStartAndCutsASessionAtTheStart)
{
    // Ends on 5 May at 11:00, 25 hours before the start and so one hour too old.
    THistoryEntry dayBefore = Entry(1, 11, 0, 60);
    dayBefore.End.Day = 5;
    THistoryEntry afterStart = Entry(1, 12, 10, 60);
    // Runs from 11:55 to 12:05 and is cut to end at 12:00, while afterStart runs from 12:09 to
    // 12:10 and is left out whole.
    THistoryEntry acrossStart = Entry(1, 12, 5, 600);
    Fill({dayBefore, Entry(1, 11, 30, 60), acrossStart, afterStart}, {});
    const auto seen = Seen(History, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Ended, Started - 1800);
    EXPECT_EQ(seen[1].Began, Started + 300 - 600);
    EXPECT_EQ(seen[1].Ended, Started) << "from the start on the live states tell";
}

TEST_F(HistoryFill, ReadsBackFromTheEndOfALongFileOnlyAsFarAsTheDay)
{
    std::vector<THistoryEntry> entries;
    THistoryEntry old = Entry(4, 1, 0, 60);
    old.End.Year = 2023;
    entries.assign(1000, old);
    // The entries end one minute apart, from 01:00 to 07:39, and last 30 seconds each, so none
    // overlaps its neighbour. The 1000 older ones before them in the file must not be counted.
    for (int minute = 0; minute < 400; ++minute)
        entries.push_back(Entry(4, 1 + minute / 60, minute % 60, 30));
    Fill(entries, {});
    EXPECT_EQ(Seen(History, 4).size(), 400u);
}

TEST_F(HistoryFill, AMissingOrHalfWrittenFileAddsNothing)
{
    WriteHistoryFile(Inbound(), THistoryEntry{}, {Entry(1, 9, 0, 60)});
    std::vector<std::uint8_t> bytes = ReadBytes(Inbound());
    // One extra byte makes the length no whole number of entries. The file is then skipped
    // altogether, even though its first entry is complete and falls within the day.
    bytes.push_back(0);
    WriteBytes(Inbound(), bytes);
    FillFromHistoryFiles(History, Inbound().string(), (Dir.Path() / "none.his").string(), Started);
    EXPECT_FALSE(History.Known(1));
}
