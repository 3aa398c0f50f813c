/*
 * Checks the way from activity records to the state history. TStateFeed asks whether a task's
 * counter moved, decodes the record into a class with two texts and hands it to TStateHistory,
 * which starts a new stretch only if something differs. The first tests call these steps one by
 * one with records made in memory; the last runs whole ticks against a database file that is
 * removed, restored and cut short.
 */
#include "timeline/StateFeed.h"

#include <gtest/gtest.h>

#include <string>
#include <ostream>
#include <vector>

#include "monitors/TaskRecordPoll.h"
#include "support/DatabaseFile.h"
#include "support/DatabaseFileReads.h"
#include "support/TempDir.h"

namespace {

constexpr std::uint32_t T0 = 1717401600; // 2024-06-03 08:00:00
constexpr std::uint16_t Task = 3;

// The fingerprint has to be valid, otherwise the feed records an error in place of the state.
TActivityRecord Record(std::uint32_t state, const std::string& text = {})
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(state);
    record.SetActivityText(text);
    record.SetProgramName("Mailer 2.1");
    return record;
}

TActivityRecord Session(std::uint32_t flags, const std::string& remote, std::uint16_t code, const std::string& file)
{
    TActivityRecord record = Record(stActive | stSession, file);
    record.SetSessionFlags(flags);
    record.SetSessionStart(T0);
    record.SetRemoteSystem(remote);
    record.SetActivityCode(code);
    return record;
}

// Leaves out the end of a stretch: these tests compare only what began and when.
struct TSeen {
    TStateClass Class;
    std::string Brief;
    std::string Detail;
    std::uint32_t Began;

    bool operator==(const TSeen&) const = default;
    friend void PrintTo(const TSeen& s, std::ostream* out)
    {
        *out << static_cast<int>(s.Class) << " '" << s.Brief << "' '" << s.Detail << "' " << s.Began;
    }
};

class StateFeed : public ::testing::Test {
protected:
    void Take(const TActivityRecord& record, std::uint32_t at) { Feed.Take(Task, record, at); }
    [[nodiscard]] std::vector<TSeen> Seen() const
    {
        std::vector<TSeen> seen;
        for (const TStateStretch& s : History.Stretches(Task, 0, T0 + 10000))
            seen.push_back({s.Class, s.Brief, s.Detail, s.Began});
        return seen;
    }

    TStateHistory History;
    // Feed is built on History, so History must be declared first; members are built in this order
    // and destroyed in the reverse one.
    TStateFeed Feed{History};
};

} // namespace

TEST_F(StateFeed, ReadsARecordWhenTheCounterMovedAndOnceMore)
{
    EXPECT_FALSE(Feed.Moved(Task, 0)) << "a slot never written";
    // Moved remembers what it was asked, so the order of these calls matters. A new counter value
    // answers true twice, then false until the value changes again. A counter of 0 stands for a
    // slot that was never written.
    EXPECT_TRUE(Feed.Moved(Task, 5));
    EXPECT_TRUE(Feed.Moved(Task, 5)) << "the record may have been read before the writer put it down";
    EXPECT_FALSE(Feed.Moved(Task, 5));
    EXPECT_TRUE(Feed.Moved(Task, 6));
    EXPECT_FALSE(Feed.Moved(Task + 1, 0)) << "each task keeps its own counter";
    Feed.Reopened();
    EXPECT_TRUE(Feed.Moved(Task, 6)) << "after the database was opened again";
}

TEST_F(StateFeed, KeepsTheDecodersStateAndDetailTextsWithTheirClass)
{
    Take(Record(stActive | stWaiting), T0);
    Take(Record(stActive | stCalling, "2:280/1"), T0 + 10);
    Take(Session(sessEMSI | sessOutbound, "Hub", 1004, "a.pkt"), T0 + 20);
    // Only the activity code and the file differ from the record before. Neither is part of the
    // texts kept, so the session still begins at T0 + 20 and no stretch begins at T0 + 25.
    Take(Session(sessEMSI | sessOutbound, "Hub", 1002, "b.pkt"), T0 + 25);
    Take(Record(stActive | stProcessingMail, "Tossing"), T0 + 30);
    Take(Record(stExitError, "Modem gone"), T0 + 40);
    EXPECT_EQ(Seen(), (std::vector<TSeen>{
                          {TStateClass::Waiting, "Waiting", "", T0},
                          {TStateClass::Calling, "Calling", "2:280/1", T0 + 10},
                          {TStateClass::SessionOutbound, "EMSI Session (Outbound)", "Remote: Hub", T0 + 20},
                          {TStateClass::ProcessingMail, "Processing mail", "Tossing", T0 + 30},
                          {TStateClass::Error, "Inactive (!)", "Modem gone", T0 + 40},
                      }))
        << "a file changing within a session is no new state";
}

TEST_F(StateFeed, ARecordTheMonitorsShowNothingForAddsNothing)
{
    Take(Record(stActive | stCalling, "2:280/1"), T0);
    // Calling without a text gives nothing to show. The record is passed over and does not end the
    // stretch, so the third one finds the same state still running and a single stretch remains.
    Take(Record(stActive | stCalling, ""), T0 + 10);
    Take(Record(stActive | stCalling, "2:280/1"), T0 + 20);
    EXPECT_EQ(Seen(), (std::vector<TSeen>{{TStateClass::Calling, "Calling", "2:280/1", T0}}));
}

TEST_F(StateFeed, AFailureMarksATaskSeenBeforeAndTheNextReadEndsIt)
{
    // A failure does not make an unseen task known; otherwise each unused slot would get a strip
    // of errors.
    Feed.Fail(Task + 1, NoDatabaseAccessText, T0);
    EXPECT_FALSE(History.Known(Task + 1));

    Take(Record(stActive | stWaiting), T0);
    Feed.Fail(Task, NoDatabaseAccessText, T0 + 10);
    TActivityRecord bad = Record(stActive | stWaiting);
    // The wrong fingerprint appears in the message as hex digits.
    bad.SetFingerprint(0x12345678);
    Take(bad, T0 + 15);
    Take(Record(stActive | stWaiting), T0 + 20);
    EXPECT_EQ(Seen(), (std::vector<TSeen>{
                          {TStateClass::Waiting, "Waiting", "", T0},
                          {TStateClass::Error, "No database access!", "", T0 + 10},
                          {TStateClass::Error, "Invalid activity data fingerprint (12345678)", "", T0 + 15},
                          {TStateClass::Waiting, "Waiting", "", T0 + 20},
                      }));
}

TEST_F(StateFeed, AnExternalProgramIsShownByItsName)
{
    TActivityRecord program = Record(stActive | stExternalProgram | stExternalText, "Packing");
    // The program's name serves as both texts, and the activity text "Packing" is not shown.
    program.SetProgramName("Packer 1.0");
    Take(program, T0);
    EXPECT_EQ(Seen(), (std::vector<TSeen>{{TStateClass::ExternalProgram, "Packer 1.0", "Packer 1.0", T0}}));
}

TEST_F(StateFeed, ATickReadsEveryMovedTaskOfARealDatabaseAndMarksItsFailures)
{
    TTempDir dir;
    const std::filesystem::path database = dir.Path() / "ACTMONDB.TB";
    WriteEmptyDatabase(database, ActivityFileSize);
    TDatabaseFileReads reads(database);
    // Refresh has to come before Tick, so that the feed sees the file as it is now, including its
    // removal or return.
    const auto tick = [&](std::uint32_t at) {
        reads.Refresh();
        Feed.Tick(reads, at);
    };
    tick(T0);
    EXPECT_FALSE(History.Known(Task)) << "a slot never written is no task";

    WriteTask(database, Task, Record(stActive | stWaiting), stActive | stWaiting);
    tick(T0 + 1);
    // Uses up the second read that follows each counter change. With it out of the way, the return
    // of the state at T0 + 5 can only come from the database being opened again.
    tick(T0 + 2);
    const std::vector<std::uint8_t> whole = ReadBytes(database);
    std::filesystem::remove(database);
    tick(T0 + 3);
    // The failure goes on, but its text is the same, so no second error stretch begins.
    tick(T0 + 4);
    // The same bytes come back with the same counter, so the counter alone would give no reason to
    // read the record.
    WriteBytes(database, whole);
    tick(T0 + 5);
    WriteTask(database, Task, Record(stActive | stProcessingMail), stActive | stProcessingMail);
    // Cuts the file ten bytes into this task's record. The new state can then not be read whole,
    // and the error appears where the mail processing would have been.
    std::filesystem::resize_file(database, RecordOffset(ActivityTaskCount, ActivityRecordSize, Task) + 10);
    tick(T0 + 6);
    EXPECT_EQ(Seen(), (std::vector<TSeen>{
                          {TStateClass::Waiting, "Waiting", "", T0 + 1},
                          {TStateClass::Error, "No database access!", "", T0 + 3},
                          {TStateClass::Waiting, "Waiting", "", T0 + 5},
                          {TStateClass::Error, "Unable to fetch activity data!", "", T0 + 6},
                      }))
        << "the state comes back when the database is there again, though the task did not change";
    EXPECT_FALSE(History.Known(Task + 1));
}
