/*
 * Checks the table behind tbtop: which tasks it shows, the texts and colours of their rows, the
 * log of each task, the indicators and the counts. Test data takes the real path, from a record
 * written to a database file through the refreshed index to a poll of the table, and the tests
 * then read the table's results. The time of a poll is an argument, so spans of minutes are tested
 * without waiting. The index must be refreshed before the poll, as Write does, for the table to
 * see a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RowTexts.h"
#include "TaskTable.h"
#include "activity/ActivityDB.h"
#include "support/DatabaseFile.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/TempDir.h"

namespace {

// The fingerprint is set to the valid one here, so a test that wants a bad one must overwrite it
// afterwards. Text, code and program stay empty unless given.
TActivityRecord MakeRecord(std::uint32_t state, const std::string& text = "", std::uint16_t code = 0,
                           const std::string& program = "")
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(state);
    record.SetActivityCode(code);
    record.SetActivityText(text);
    record.SetProgramName(program);
    return record;
}

// The figures are picked for the texts they give: 120 * 1024 bytes show as 120 Kb, while 4000
// bytes, a little under 4 * 1024, show as 4 Kb and not 3.
TActivityRecord MakeSession(std::uint32_t flags, std::uint16_t code, const std::string& text)
{
    TActivityRecord record = MakeRecord(stActive | stSession, text, code);
    record.SetSessionFlags(flags);
    record.SetSessionStart(1000);
    record.SetRemoteSystem("Hub");
    record.SetRemoteExtra("Jo");
    record.SetFilesSent(3);
    record.SetBytesSent(120 * 1024);
    record.SetFilesReceived(1);
    record.SetBytesReceived(4000);
    return record;
}

// Gives a wall clock and a running count of seconds that agree: At(211) is 10:03:31 with the count
// 211. The hour is fixed, so the wall clock starts again at 10:00:00 after 3600 seconds while the
// count goes on.
TTickTime At(std::int64_t seconds)
{
    return {{2026, 12, 22, 10, static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)}, seconds};
}

// A real database file that the test writes as the mailer does, and the table over it.
class TaskTableTest : public ::testing::Test {
protected:
    // The file must exist before Open. The poll at 0 sees the database while it is still empty, so
    // whatever a test writes later comes as a change. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override
    {
        WriteEmptyDatabase(File(), ActivityFileSize);
        ASSERT_TRUE(Database.Open(Dir.Folder()));
        DatabaseOpen = true;
        Table.InvalidateAll(Database);
        ASSERT_TRUE(Database.RefreshIndex());
        Table.Poll(Database, At(0));
    }
    // DatabaseOpen is not declared in this fixture and keeps its value after the test, so it has
    // to be put back for the next one.
    void TearDown() override { DatabaseOpen = false; }

    [[nodiscard]] std::filesystem::path File() const { return Dir.Path() / "ACTMONDB.TB"; }

    // `extraStatus` goes into the index entry only and not into the record, which lets a test
    // raise a flag that the record does not have. The result is what Poll reports: the numbers of
    // the tasks that changed.
    std::vector<std::uint16_t> Write(std::uint16_t task, const TActivityRecord& record, std::int64_t at,
                                     std::uint32_t extraStatus = 0)
    {
        WriteTask(File(), task, record, record.State() | extraStatus);
        EXPECT_TRUE(Database.RefreshIndex());
        return Table.Poll(Database, At(at));
    }

    // Cuts off the time before the first blank, so that tests can compare the texts alone. A line
    // without a blank stays whole, because npos + 1 is 0.
    std::vector<std::string> LogTexts(std::uint16_t task) const
    {
        std::vector<std::string> texts;
        for (const std::string& line : Table.Log(task))
            texts.push_back(line.substr(line.find(' ') + 1));
        return texts;
    }

    TTempDir Dir;
    TFixedDateTimeFormatter Formatter;
    TActivityDB Database;
    // Stands after Formatter because it is built with it, and members are made in the order of
    // declaration.
    TTaskTable Table{Formatter, At(0)};
};

} // namespace

TEST_F(TaskTableTest, OnlyWrittenTasksAreShownUnlessAllAreAsked)
{
    EXPECT_TRUE(Table.Shown(false).empty());
    EXPECT_EQ(Table.Shown(true).size(), 256u);
    EXPECT_EQ(Table.Row(9).State, "Inactive");

    EXPECT_EQ(Write(9, MakeRecord(stActive | stWaiting), 1), std::vector<std::uint16_t>{9});
    Write(2, MakeRecord(0), 2);
    // Task 9 was written first, yet 2 comes before it: the order is by number and not by time.
    // Task 2 counts as written although its state is 0.
    EXPECT_EQ(Table.Shown(false), (std::vector<std::uint16_t>{2, 9}));
}

TEST_F(TaskTableTest, RowsOfEachStateFamily)
{
    struct TCase {
        const char* Name;
        TActivityRecord Record;
        const char* State;
        const char* Detail;
        const char* Program;
        TRowColour Colour;
        TTaskFamily Family;
    };
    // Some results are not plain from the records: a session without the outbound flag reads as
    // inbound, a frozen task belongs to the busy family, code 3004 without a text gives "Editor",
    // and a running program shows its name as the detail while the text "Packing" stays out of the
    // row.
    const std::vector<TCase> cases{
        {"waiting", MakeRecord(stActive | stWaiting), "Waiting", "", "", TRowColour::Active, TTaskFamily::Waiting},
        {"sending in a session", MakeSession(sessEMSI | sessOutbound, 1004, "a.pkt"), "EMSI Session (Outbound)",
         "Remote: Hub (Jo)", "", TRowColour::Session, TTaskFamily::Session},
        {"session without handshake", MakeSession(0, 1002, "b.pkt"), "Session (Inbound)", "Remote: Hub (Jo)", "",
         TRowColour::Session, TTaskFamily::Session},
        {"calling", MakeRecord(stActive | stCalling, "2:280/1"), "Calling", "2:280/1", "", TRowColour::Calling,
         TTaskFamily::Busy},
        {"answering a ring", MakeRecord(stActive | stRing | stAnswering), "RING (Answering)", "", "",
         TRowColour::Calling, TTaskFamily::Busy},
        {"processing mail", MakeRecord(stActive | stProcessingMail, "Tossing"), "Processing mail", "Tossing", "",
         TRowColour::Active, TTaskFamily::Busy},
        {"user interaction", MakeRecord(stActive | stUserInteraction, "", 3004), "User interaction", "Editor", "",
         TRowColour::Active, TTaskFamily::Busy},
        {"frozen", MakeRecord(stActive | stFrozen), "Frozen", "", "", TRowColour::Frozen, TTaskFamily::Busy},
        {"external program", MakeRecord(stActive | stExternalProgram | stExternalText, "Packing", 0, "Pack 1.0"),
         "Pack 1.0", "Pack 1.0", "Pack 1.0", TRowColour::Program, TTaskFamily::Busy},
        {"exit on an error", MakeRecord(stExitError, "Modem"), "Inactive (!)", "Modem", "", TRowColour::Inactive,
         TTaskFamily::Inactive},
        {"never started", MakeRecord(0), "Inactive", "", "", TRowColour::Inactive, TTaskFamily::Inactive},
    };
    // Each case gets a task of its own, 10 to 20, because a row also depends on what the same task
    // showed before.
    std::uint16_t task = 10;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(task, c.Record, 5);
        const TTaskRow& row = Table.Row(task);
        EXPECT_EQ(row.State, c.State);
        EXPECT_EQ(row.Detail, c.Detail);
        EXPECT_EQ(row.Program, c.Program);
        EXPECT_EQ(row.Colour, c.Colour);
        EXPECT_EQ(row.Family, c.Family);
        EXPECT_TRUE(row.Written);
        ++task;
    }
}

TEST_F(TaskTableTest, SessionRowsCarryTheTransferCounts)
{
    Write(1, MakeSession(sessFTS1, 1004, "a.pkt"), 1);
    // `true` asks for what was sent, `false` for what was received. Both texts are filled with
    // blanks on the left to a fixed width.
    EXPECT_EQ(TransferText(Table.Record(1), true), "    3/120 Kb");
    EXPECT_EQ(TransferText(Table.Record(1), false), "      1/4 Kb");
    // --follow without --json: the cells that are not empty, two blanks apart.
    EXPECT_EQ(PlainRow(Table, 1, 61),
              "  1  FTS1 Session (Inbound)      1:00      3/120 Kb        1/4 Kb  Remote: Hub (Jo)");
    Write(1, MakeRecord(stActive | stWaiting), 2);
    // A record that is no longer a session has no counts to show, so the text is empty and not a
    // pair of zeros.
    EXPECT_EQ(TransferText(Table.Record(1), true), "");
}

TEST_F(TaskTableTest, AFailedFetchAndABadFingerprintShowTheMonitorsErrorText)
{
    TActivityRecord bad = MakeRecord(stActive | stWaiting);
    bad.SetFingerprint(0x12345678);
    Write(4, bad, 1);
    EXPECT_EQ(Table.Row(4).State, "Invalid activity data fingerprint (12345678)");
    EXPECT_EQ(LogTexts(4).back(), "Invalid activity data fingerprint (12345678)");

    // The task is not switched off: its next change is shown.
    Write(4, MakeRecord(stActive | stWaiting), 2);
    EXPECT_EQ(Table.Row(4).State, "Waiting");
}

TEST_F(TaskTableTest, TimeInStateCountsFromTheChangeOfTheStateText)
{
    Write(3, MakeRecord(stActive | stWaiting), 100);
    // The added flag changes the record but not the text "Waiting". So Changed moves to 130 while
    // Since stays at 100, and at 165 the cell shows 65 seconds, 1:05.
    Write(3, MakeRecord(stActive | stWaiting | stMailWaiting), 130);
    EXPECT_EQ(Table.Row(3).Since.Seconds, 100);
    EXPECT_EQ(Table.Row(3).Changed.Seconds, 130);
    EXPECT_EQ(RowCellText(Table.Row(3), Table.Record(3), TRowColumn::Time, 165), "    1:05");

    Write(3, MakeRecord(stActive | stCalling, "2:280/1"), 160);
    EXPECT_EQ(Table.Row(3).Since.Seconds, 160);
}

TEST(ElapsedText, MinutesThenHoursWithoutEnd)
{
    EXPECT_EQ(ElapsedText(0), "0:00");
    EXPECT_EQ(ElapsedText(59), "0:59");
    // 3725 is 3600 + 2 * 60 + 5. The hours do not wrap after a day, so 90000 seconds are 25 hours,
    // and a negative span counts as zero.
    EXPECT_EQ(ElapsedText(3725), "1:02:05");
    EXPECT_EQ(ElapsedText(90000), "25:00:00");
    EXPECT_EQ(ElapsedText(-4), "0:00");
}

// The row follows the Standard monitor, the log the Simple monitor: after a waiting change
// the same calling line keeps the Standard detail line but is logged again.
TEST_F(TaskTableTest, DetailFollowsTheStandardMonitorAndTheLogTheSimpleMonitor)
{
    Write(5, MakeRecord(stActive | stCalling, "2:280/1"), 1);
    Write(5, MakeRecord(stActive | stWaiting), 2);
    // Brings back the text of the first write. The row leaves its detail empty, as the waiting
    // state had it, but the log gets the line a second time.
    Write(5, MakeRecord(stActive | stCalling, "2:280/1"), 3);
    EXPECT_EQ(Table.Row(5).State, "Calling");
    EXPECT_EQ(Table.Row(5).Detail, "");
    EXPECT_EQ(LogTexts(5), (std::vector<std::string>{"Monitoring started", "Calling: 2:280/1",
                                                     "Waiting for a call or event", "Calling: 2:280/1"}));
}

TEST_F(TaskTableTest, LogKeepsTheNewest200LinesOldestFirstWithTheirTimes)
{
    // Puts lines at the head of the log that must be gone at the end, together with the first ten
    // calls.
    Write(6, MakeRecord(stActive | stExternalProgram, "", 0, "Tosser 1"), 1);
    for (int i = 0; i < 210; ++i)
        Write(6, MakeRecord(stActive | stCalling, "2:280/" + std::to_string(i)), 2 + i);
    // The 210 calls are numbered 0 to 209, so the newest 200 run from 10 to 209. The last was
    // written at 2 + 209 = 211 seconds, which is 10:03:31.
    const auto& log = Table.Log(6);
    ASSERT_EQ(log.size(), 200u);
    EXPECT_EQ(log.back().substr(log.back().find(' ') + 1), "Calling: 2:280/209");
    EXPECT_EQ(log.front().substr(log.front().find(' ') + 1), "Calling: 2:280/10");
    EXPECT_EQ(log.back().substr(0, 8), "10:03:31");
}

TEST_F(TaskTableTest, IndicatorsAndCountsComeFromEveryWrittenTask)
{
    // The two indicator flags go into the index entries alone, so the indicators below must be
    // drawn from there and not from the records.
    Write(1, MakeRecord(stActive | stWaiting), 1, stMailWaiting);
    Write(2, MakeSession(sessEMSI, 1002, "x"), 1, stUndialable);
    Write(3, MakeRecord(stActive | stWaiting), 1);
    Write(4, MakeRecord(stActive | stFrozen), 1);
    Write(5, MakeRecord(0), 1);
    EXPECT_TRUE(Table.Indicators().MailWaiting());
    EXPECT_FALSE(Table.Indicators().FaxWaiting());
    EXPECT_TRUE(Table.Indicators().Undialable());
    const TFamilyCounts counts = Table.Counts();
    // Tasks 1 and 3 wait, 2 is in a session and the frozen task 4 counts as busy. Task 5 is
    // inactive and adds to none of the three.
    EXPECT_EQ(counts.Waiting, 2);
    EXPECT_EQ(counts.Session, 1);
    EXPECT_EQ(counts.Busy, 1);

    // A tick raises only what the index says now.
    Write(1, MakeRecord(stActive | stWaiting), 2);
    Write(2, MakeRecord(stActive | stWaiting), 2);
    EXPECT_FALSE(Table.Indicators().MailWaiting());
    EXPECT_FALSE(Table.Indicators().Undialable());
}
