#include "monitors/TaskRecordPoll.h"

#include <gtest/gtest.h>

#include "activity/LittleEndian.h"
#include "common/ProgramState.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/LineListSink.h"
#include "support/TempDir.h"

namespace {

constexpr std::uint16_t Task = 5;

class PollTaskRecordTest : public ::testing::Test {
protected:
    PollTaskRecordTest()
    {
        WriteEmptyDatabase(File(), ActivityFileSize);
        Monitor.TaskNum = Task;
        Monitor.Enabled = true;
    }
    ~PollTaskRecordTest() override { ResetProgramState(); }

    [[nodiscard]] std::filesystem::path File() const { return Dir.Path() / "ACTMONDB.TB"; }

    // Rewrites the task as a mailer does: the index entry with a raised counter, then the record.
    void WriteTask(const TActivityRecord& record, std::uint32_t status, std::uint16_t task = Task)
    {
        std::vector<std::uint8_t> bytes = ReadBytes(File());
        std::uint8_t* entry = &bytes[IndexEntryOffset(task)];
        TActivityIndexEntry{ReadU32(entry) + 1, status}.Encode(entry);
        const std::size_t at = RecordOffset(ActivityTaskCount, ActivityRecordSize, task);
        const std::size_t size = std::min<std::size_t>(ActivityRecordSize, bytes.size() - at);
        std::copy_n(record.Bytes.begin(), size, bytes.begin() + static_cast<std::ptrdiff_t>(at));
        WriteBytes(File(), bytes);
    }

    void OpenDatabase()
    {
        DatabaseOpen = Database.Open(Dir.Folder());
        ASSERT_TRUE(DatabaseOpen);
    }

    TPollResult Poll()
    {
        EXPECT_TRUE(Database.RefreshIndex());
        return PollTaskRecord(Monitor, Database, Flags);
    }

    TTempDir Dir;
    TActivityDB Database;
    TTaskMonitorFields Monitor;
    TIndicatorFlags Flags;
};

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
    const TPollResult result = PollTaskRecord(Monitor, Database, Flags);
    EXPECT_EQ(result.Outcome, TPollOutcome::NothingToDo);
    EXPECT_EQ(result.ErrorText(), "");
}

TEST_F(PollTaskRecordTest, ClosedDatabaseIsAnError)
{
    WriteTask(ValidRecord(stActive), stActive | stMailWaiting);
    ASSERT_TRUE(Database.Open(Dir.Folder()));
    ASSERT_TRUE(Database.RefreshIndex());
    DatabaseOpen = false;
    const TPollResult result = PollTaskRecord(Monitor, Database, Flags);
    EXPECT_EQ(result.Outcome, TPollOutcome::Error);
    EXPECT_EQ(result.ErrorText(), "No database access!");
    EXPECT_FALSE(Flags.MailWaiting());
}

// The flag is what the poll tests, also for a task whose record has not moved.
TEST_F(PollTaskRecordTest, ClearedFlagIsAnErrorForAnUnmovedTaskToo)
{
    WriteTask(ValidRecord(stActive), stActive);
    OpenDatabase();
    ASSERT_EQ(Poll().Outcome, TPollOutcome::Changed);
    ASSERT_EQ(Poll().Outcome, TPollOutcome::NothingToDo);
    DatabaseOpen = false;
    EXPECT_EQ(PollTaskRecord(Monitor, Database, Flags).ErrorText(), "No database access!");
}

TEST_F(PollTaskRecordTest, RecordCutShortIsAFetchError)
{
    WriteTask(ValidRecord(stActive), stActive, 255);
    std::filesystem::resize_file(File(), ActivityFileSize - 100);
    Monitor.TaskNum = 255;
    OpenDatabase();
    const TPollResult result = Poll();
    EXPECT_EQ(result.Outcome, TPollOutcome::Error);
    EXPECT_EQ(result.ErrorText(), "Unable to fetch activity data!");
}

TEST_F(PollTaskRecordTest, ChangedRecordIsReadOnceAndTheFlagsRiseOnEveryPoll)
{
    const TActivityRecord record = ValidRecord(stActive | stWaiting, "idle");
    WriteTask(record, stActive | stWaiting | stMailWaiting | stUndialable);
    OpenDatabase();

    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), record);
    EXPECT_TRUE(Flags.MailWaiting());
    EXPECT_FALSE(Flags.FaxWaiting());
    EXPECT_TRUE(Flags.Undialable());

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
    WriteTask(ValidRecord(stActive | stMailWaiting), stActive | stFaxWaiting);
    OpenDatabase();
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
    Database.Invalidate(Task);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), TActivityRecord{});
}

TEST_F(PollTaskRecordTest, InvalidFingerprintIsReportedOncePerChange)
{
    TActivityRecord record = ValidRecord(stActive);
    record.SetFingerprint(0x12345678);
    WriteTask(record, stActive | stFaxWaiting);
    OpenDatabase();

    const TPollResult result = Poll();
    EXPECT_EQ(result.Outcome, TPollOutcome::Error);
    EXPECT_EQ(result.ErrorText(), "Invalid activity data fingerprint (12345678)");
    EXPECT_TRUE(Flags.FaxWaiting());
    EXPECT_EQ(Poll().Outcome, TPollOutcome::NothingToDo);

    // The right value in the other byte order is not the fingerprint.
    record.SetFingerprint(0x6C5C4C3C);
    WriteTask(record, stActive);
    EXPECT_EQ(Poll().ErrorText(), "Invalid activity data fingerprint (6C5C4C3C)");
}

TEST(InvalidFingerprintText, UpperCaseHexWithoutLeadingZeros)
{
    EXPECT_EQ(InvalidFingerprintText(0x0000ABCD), "Invalid activity data fingerprint (ABCD)");
    EXPECT_EQ(InvalidFingerprintText(0xFFFFFFFF), "Invalid activity data fingerprint (FFFFFFFF)");
    EXPECT_EQ(InvalidFingerprintText(0x00000001), "Invalid activity data fingerprint (1)");
}

TEST_F(PollTaskRecordTest, ExitReasonIsLoggedOnceAlthoughTheDecoderShortensTheRecordText)
{
    WriteTask(ValidRecord(stExitOther, "3 Nodelist changed"), stExitOther);
    OpenDatabase();
    TLineListSink sink;
    for (int tick = 0; tick < 4; ++tick) {
        if (Poll().Outcome != TPollOutcome::Changed)
            continue;
        LogActivityEvent(Monitor, sink, DecodeActivity(Monitor, sink));
    }
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Nodelist changed"}));
}

TEST_F(PollTaskRecordTest, RecordWrittenAfterItsIndexEntryIsStillPickedUp)
{
    OpenDatabase();
    // The poll falls between the two writes: the new counter comes with the old record.
    const TActivityRecord waiting = ValidRecord(stActive | stWaiting);
    WriteTask(TActivityRecord{}, stActive | stWaiting);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), TActivityRecord{});

    std::vector<std::uint8_t> bytes = ReadBytes(File());
    std::copy(waiting.Bytes.begin(), waiting.Bytes.end(),
              bytes.begin() + RecordOffset(ActivityTaskCount, ActivityRecordSize, Task));
    WriteBytes(File(), bytes);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::Changed);
    EXPECT_EQ(Monitor.Record(), waiting);
    EXPECT_EQ(Poll().Outcome, TPollOutcome::NothingToDo);
}
