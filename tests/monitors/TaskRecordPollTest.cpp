/*
 * Exercises PollTaskRecord against a real database file on disk: a test writes a task slot, opens
 * the database, polls, and checks the outcome, the error text, the monitor's record and the
 * indicator flags. The Poll helper refreshes the index first, because a poll decides from the
 * index whether the record has to be read. WriteTask takes two separate states, one inside the
 * record and one for the index entry, and the indicators follow the second. DatabaseOpen is
 * program-wide state that the poll tests before it looks for a change.
 */
#include "monitors/TaskRecordPoll.h"

#include <gtest/gtest.h>

#include "activity/LittleEndian.h"
#include "common/ProgramState.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/LineListSink.h"
#include "support/DatabaseFile.h"

namespace {

constexpr std::uint16_t Task = 5;

class PollTaskRecordTest : public ::testing::Test {
protected:
    PollTaskRecordTest()
    {
        Monitor.TaskNum = Task;
        Monitor.Enabled = true;
    }
    // DatabaseOpen outlives the fixture, so the program state is put back before the next test
    // starts.
    ~PollTaskRecordTest() override { ResetProgramState(); }

    void OpenDatabase()
    {
        // ASSERT_TRUE leaves only this helper; the calling test carries on after a failed open.
        DatabaseOpen = Database.Open(File.Folder());
        ASSERT_TRUE(DatabaseOpen);
    }

    TPollResult Poll()
    {
        // EXPECT rather than ASSERT, since an ASSERT macro needs a function returning void.
        EXPECT_TRUE(Database.RefreshIndex());
        return PollTaskRecord(Monitor, Database, Flags);
    }

    // Declared before Database and therefore destroyed after it.
    TDatabaseFile File;
    TActivityDB Database;
    TTaskMonitorFields Monitor;
    TIndicatorFlags Flags;
};

// The poll answers a record with a wrong fingerprint with an error instead of Changed, so the
// tests that expect a normal read start from this one.
TActivityRecord ValidRecord(std::uint32_t state, const std::string& text = "")
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(state);
    record.SetActivityText(text);
    return record;
}

} // namespace

TEST_F(PollTaskRecordTest, DisabledMonitorDoesNothingEvenWithoutDatabase)
{
    Monitor.Enabled = false;
    // DatabaseOpen was not set here, so the empty error text shows that Enabled is tested first.
    const TPollResult result = PollTaskRecord(Monitor, Database, Flags);
    EXPECT_EQ(result.Outcome, TPollOutcome::NothingToDo);
    EXPECT_EQ(result.ErrorText(), "");
}

TEST_F(PollTaskRecordTest, ClosedDatabaseIsAnError)
{
    File.WriteTask(Task, ValidRecord(stActive), stActive | stMailWaiting);
    ASSERT_TRUE(Database.Open(File.Folder()));
    ASSERT_TRUE(Database.RefreshIndex());
    // The database object stays open with a fresh index and a mail bit waiting; only the
    // program-wide flag is cleared. The poll must stop before it raises the mail indicator.
    DatabaseOpen = false;
    const TPollResult result = PollTaskRecord(Monitor, Database, Flags);
    EXPECT_EQ(result.Outcome, TPollOutcome::Error);
    EXPECT_EQ(result.ErrorText(), "No database access!");
    EXPECT_FALSE(Flags.MailWaiting());
}

// The flag is what the poll tests, also for a task whose record has not moved.
TEST_F(PollTaskRecordTest, ClearedFlagIsAnErrorForAnUnmovedTaskToo)
{
    File.WriteTask(Task, ValidRecord(stActive), stActive);
    OpenDatabase();
    ASSERT_EQ(Poll().Outcome, TPollOutcome::Changed);
    ASSERT_EQ(Poll().Outcome, TPollOutcome::NothingToDo);
    DatabaseOpen = false;
    EXPECT_EQ(PollTaskRecord(Monitor, Database, Flags).ErrorText(), "No database access!");
}

TEST_F(PollTaskRecordTest, RecordCutShortIsAFetchError)
{
    File.WriteTask(255, ValidRecord(stActive), stActive);
    // The record of slot 255 reaches into the last 100 bytes of the file. The index still loads,
    // so the refresh in Poll succeeds and the failure comes from reading the record.
    std::filesystem::resize_file(File.Path(), ActivityFileSize - 100);
    Monitor.TaskNum = 255;
    OpenDatabase();
    const TPollResult result = Poll();
    EXPECT_EQ(result.Outcome, TPollOutcome::Error);
    EXPECT_EQ(result.ErrorText(), "Unable to fetch activity data!");
}

TEST_F(PollTaskRecordTest, ChangedRecordIsReadOnceAndTheFlagsRiseOnEveryPoll)
{
    const TActivityRecord record = ValidRecord(stActive | stWaiting, "idle");
    File.WriteTask(Task, record, stActive | stWaiting | stMailWaiting | stUndialable);
    OpenDatabase();

    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), record);
    EXPECT_TRUE(Flags.MailWaiting());
    EXPECT_FALSE(Flags.FaxWaiting());
    EXPECT_TRUE(Flags.Undialable());

    // With the indicators down and the record unmoved, a poll that answers NothingToDo still has
    // to raise them again from the index status.
    Flags.Clear();
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(Poll().Outcome, TPollOutcome::NothingToDo) << poll;
    EXPECT_TRUE(Flags.MailWaiting());
    EXPECT_FALSE(Flags.FaxWaiting());
    EXPECT_TRUE(Flags.Undialable());
}

TEST_F(PollTaskRecordTest, StatusComesFromTheIndexAndOnlyRaisesFlags)
{
    // The record's own state bits say nothing about the indicators.
    File.WriteTask(Task, ValidRecord(stActive | stMailWaiting), stActive | stFaxWaiting);
    OpenDatabase();
    // Undialable is in neither state written above, so it survives only if the poll adds bits and
    // clears none.
    Flags.Raise(stUndialable);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_FALSE(Flags.MailWaiting());
    EXPECT_TRUE(Flags.FaxWaiting());
    EXPECT_TRUE(Flags.Undialable());
}

TEST_F(PollTaskRecordTest, NeverWrittenSlotIsValidOnceInvalidated)
{
    OpenDatabase();
    EXPECT_EQ(Poll().Outcome, TPollOutcome::NothingToDo);
    // Nothing was written to the slot, so the first poll sees no change. Invalidate forces a read,
    // and the empty record is accepted although no fingerprint was set in it.
    Database.Invalidate(Task);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), TActivityRecord{});
}

TEST_F(PollTaskRecordTest, InvalidFingerprintIsReportedOncePerChange)
{
    TActivityRecord record = ValidRecord(stActive);
    record.SetFingerprint(0x12345678);
    File.WriteTask(Task, record, stActive | stFaxWaiting);
    OpenDatabase();

    const TPollResult result = Poll();
    EXPECT_EQ(result.Outcome, TPollOutcome::Error);
    EXPECT_EQ(result.ErrorText(), "Invalid activity data fingerprint (12345678)");
    // The index status is applied even though the record is rejected. The rejected change also
    // counts as seen, so the next poll is quiet instead of repeating the error.
    EXPECT_TRUE(Flags.FaxWaiting());
    EXPECT_EQ(Poll().Outcome, TPollOutcome::NothingToDo);

    // The right value in the other byte order is not the fingerprint.
    record.SetFingerprint(0x6C5C4C3C);
    File.WriteTask(Task, record, stActive);
    EXPECT_EQ(Poll().ErrorText(), "Invalid activity data fingerprint (6C5C4C3C)");
}

TEST(InvalidFingerprintText, UpperCaseHexWithoutLeadingZeros)
{
    // The fingerprints in the poll tests fill all eight digits, so the missing padding shows only
    // here.
    EXPECT_EQ(InvalidFingerprintText(0x0000ABCD), "Invalid activity data fingerprint (ABCD)");
    EXPECT_EQ(InvalidFingerprintText(0xFFFFFFFF), "Invalid activity data fingerprint (FFFFFFFF)");
    EXPECT_EQ(InvalidFingerprintText(0x00000001), "Invalid activity data fingerprint (1)");
}

TEST_F(PollTaskRecordTest, ExitReasonIsLoggedOnceAlthoughTheDecoderShortensTheRecordText)
{
    File.WriteTask(Task, ValidRecord(stExitOther, "3 Nodelist changed"), stExitOther);
    OpenDatabase();
    TLineListSink sink;
    // Decoding shortens the text in Monitor's record, which then differs from the one on disk. If
    // that difference were taken for a change, the later ticks would log the reason again.
    for (int tick = 0; tick < 4; ++tick) {
        if (Poll().Outcome != TPollOutcome::Changed)
            continue;
        // The argument is evaluated before the call, so decoding is finished when the event is
        // logged.
        LogActivityEvent(Monitor, sink, DecodeActivity(Monitor, sink));
    }
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Nodelist changed"}));
}

TEST_F(PollTaskRecordTest, RecordWrittenAfterItsIndexEntryIsStillPickedUp)
{
    OpenDatabase();
    // The poll falls between the two writes: the new counter comes with the old record.
    const TActivityRecord waiting = ValidRecord(stActive | stWaiting);
    File.WriteTask(Task, TActivityRecord{}, stActive | stWaiting);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), TActivityRecord{});

    // This write brings no new index entry. The poll therefore has to look at the record again
    // after a change before it settles on NothingToDo.
    File.PutRecord(Task, waiting);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), waiting);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::NothingToDo);
}
