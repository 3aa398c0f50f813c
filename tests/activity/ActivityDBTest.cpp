/*
 * Tests the activity database reader against a file that the tests write themselves. A test puts
 * down index entries, each with a counter and a status, and records, then refreshes the index and
 * fetches a task. The checks look at three answers: whether the fetch worked, whether it brought a
 * change, and the status. Time comes from FakeNow, which is shared by all tests and not reset
 * between them, so only the steps a test adds to it count.
 */
#include "activity/ActivityDB.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/DatabaseFile.h"

namespace {

// The reader's clock, moved by hand so that the torn-read guard's span passes at once.
TActivityDB::TClock::time_point FakeNow;
// Handed to the reader as its clock, so a step of FakeNow shows at the next fetch.
TActivityDB::TClock::time_point ReadFakeNow()
{
    return FakeNow;
}

class ActivityDBTest : public ::testing::Test {
protected:
    // The state set here differs from the status the tests put in the index, which shows where a
    // fetched status came from.
    static TActivityRecord RecordWithText(const std::string& text)
    {
        TActivityRecord record;
        record.SetFingerprint(ActivityFingerprint);
        record.SetState(stActive | stWaiting);
        record.SetActivityText(text);
        return record;
    }

    // A failed ASSERT ends this helper only; the calling test goes on.
    void OpenAndRefresh()
    {
        ASSERT_TRUE(Db.Open(File.Folder()));
        ASSERT_TRUE(Db.RefreshIndex());
    }

    // Declared before the reader, so the reader is destroyed first, while the file object still
    // exists.
    TDatabaseFile File;
    TActivityDB Db{ReadFakeNow};
    TActivityRecord Buffer;
};

} // namespace

TEST_F(ActivityDBTest, DatabaseWhereNoTaskEverRan)
{
    OpenAndRefresh();
    // 256 entries of 8 bytes follow 1083 bytes of header: 1083 + 2048 = 3131.
    EXPECT_EQ(Db.DataStart(), 3131u);
    // A 16-bit counter, since an 8-bit one could never reach 256 and the loop would not end.
    for (std::uint16_t task = 0; task < 256; ++task) {
        const TFetchResult r = Db.Fetch(task, Buffer);
        EXPECT_TRUE(r.Ok && !r.Changed && r.Status == 0) << task;
    }
    // Fetches without a change must leave the buffer alone.
    EXPECT_EQ(Buffer, TActivityRecord{});
}

TEST_F(ActivityDBTest, ChangedRecordIsReadOnceAndStatusComesFromTheIndex)
{
    const TActivityRecord written = RecordWithText("Hello");
    File.PutRecord(7, written);
    File.PutEntry(7, {3, stActive | stMailWaiting});
    OpenAndRefresh();

    const TFetchResult first = Db.Fetch(7, Buffer);
    EXPECT_TRUE(first.Ok && first.Changed);
    EXPECT_EQ(first.Status, stActive | stMailWaiting);
    EXPECT_EQ(Buffer, written);

    // The counter stays at 3, so repeated refreshes must not report the same record again.
    for (int again = 0; again < 3; ++again) {
        ASSERT_TRUE(Db.RefreshIndex());
        const TFetchResult later = Db.Fetch(7, Buffer);
        EXPECT_TRUE(later.Ok && !later.Changed) << again;
        EXPECT_EQ(later.Status, stActive | stMailWaiting);
    }
}

TEST_F(ActivityDBTest, InvalidateMakesTheNextFetchReadAgain)
{
    File.PutRecord(2, RecordWithText("x"));
    File.PutEntry(2, {1, stActive});
    OpenAndRefresh();
    ASSERT_TRUE(Db.Fetch(2, Buffer).Ok);
    ASSERT_TRUE(Db.Fetch(2, Buffer).Ok);

    // The counter is still 1: only the invalidation can make the next fetch report a change.
    // Reading into a new record proves that the bytes were really delivered.
    Db.Invalidate(2);
    TActivityRecord fresh;
    const TFetchResult r = Db.Fetch(2, fresh);
    EXPECT_TRUE(r.Ok && r.Changed);
    EXPECT_EQ(fresh, Buffer);

    Db.Invalidate(300); // no index entry: ignored
    EXPECT_FALSE(Db.Fetch(2, Buffer).Changed);
}

TEST_F(ActivityDBTest, ReadBetweenIndexWriteAndRecordWriteIsCorrectedOnTheNextFetch)
{
    const TActivityRecord before = RecordWithText("before");
    File.PutRecord(9, before);
    File.PutEntry(9, {1, stActive});
    OpenAndRefresh();
    ASSERT_TRUE(Db.Fetch(9, Buffer).Ok);
    ASSERT_TRUE(Db.Fetch(9, Buffer).Ok);

    // The writer has put down the new entry, but not yet the record.
    File.PutEntry(9, {2, stActive | stSession});
    ASSERT_TRUE(Db.RefreshIndex());
    // The counter has moved, so a change is reported although the record still holds the old text.
    const TFetchResult torn = Db.Fetch(9, Buffer);
    EXPECT_TRUE(torn.Ok && torn.Changed);
    EXPECT_EQ(Buffer, before);

    const TActivityRecord after = RecordWithText("after");
    File.PutRecord(9, after);
    // The counter is still 2, so the refresh brings no news. The new text is found only because
    // the reader looks at a recently changed record again.
    ASSERT_TRUE(Db.RefreshIndex());
    const TFetchResult mended = Db.Fetch(9, Buffer);
    EXPECT_TRUE(mended.Ok && mended.Changed);
    EXPECT_EQ(Buffer, after);

    ASSERT_TRUE(Db.RefreshIndex());
    EXPECT_FALSE(Db.Fetch(9, Buffer).Changed);
    EXPECT_FALSE(Db.Fetch(9, Buffer).Changed);
}

TEST_F(ActivityDBTest, InvalidatedTaskIsReadWhateverItsCounter)
{
    // Zero, the middle and both ends of the counter's range: no value may be mistaken for the one
    // already known after an invalidation.
    for (const std::uint32_t counter : {0u, 1u, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        File.PutRecord(3, RecordWithText("x"));
        File.PutEntry(3, {counter, stActive});
        OpenAndRefresh();
        // A monitor set up before its first poll, and one set up again later.
        Db.Invalidate(3);
        TActivityRecord first;
        EXPECT_TRUE(Db.Fetch(3, first).Changed) << counter;
        EXPECT_EQ(first.ActivityText(), "x") << counter;
        Db.Invalidate(3);
        EXPECT_TRUE(Db.Fetch(3, Buffer).Changed) << counter;
    }
}

// tbpost held up between the entry and the record for longer than a tick: the reader keeps
// looking while the record changes and for the guard's span after that, and reports a
// change only when the bytes differ.
TEST_F(ActivityDBTest, SlowWriterIsFollowedUntilTheRecordKeepsStill)
{
    File.PutRecord(9, RecordWithText("before"));
    File.PutEntry(9, {1, stActive});
    OpenAndRefresh();
    ASSERT_TRUE(Db.Fetch(9, Buffer).Changed);
    File.PutEntry(9, {2, stActive});
    ASSERT_TRUE(Db.RefreshIndex());
    ASSERT_TRUE(Db.Fetch(9, Buffer).Changed);

    // Six ticks of 500 ms make three seconds in which the record is read again but its bytes are
    // the same.
    for (int tick = 0; tick < 6; ++tick) {
        FakeNow += std::chrono::milliseconds(500);
        EXPECT_FALSE(Db.Fetch(9, Buffer).Changed) << tick;
    }
    File.PutRecord(9, RecordWithText("after three seconds"));
    FakeNow += std::chrono::milliseconds(500);
    // Neither the entry nor the index was touched since the last change, so only the comparison of
    // bytes can find this one.
    ASSERT_TRUE(Db.Fetch(9, Buffer).Changed);
    EXPECT_EQ(Buffer.ActivityText(), "after three seconds");

    // The span runs from the last change: a second late write is still caught.
    FakeNow += std::chrono::milliseconds(4900);
    EXPECT_FALSE(Db.Fetch(9, Buffer).Changed);
    File.PutRecord(9, RecordWithText("late"));
    EXPECT_TRUE(Db.Fetch(9, Buffer).Changed);
    EXPECT_EQ(Buffer.ActivityText(), "late");

    // Still for the whole span: the guard lets go, and a write without a counter step is
    // no longer seen.
    FakeNow += TActivityDB::RecheckSpan;
    EXPECT_FALSE(Db.Fetch(9, Buffer).Changed);
    File.PutRecord(9, RecordWithText("unannounced"));
    EXPECT_FALSE(Db.Fetch(9, Buffer).Changed);
    EXPECT_EQ(Buffer.ActivityText(), "late");
}

TEST_F(ActivityDBTest, CounterWrapIsAChange)
{
    // From the highest value the counter goes on to 0. The reader has to test for a different
    // value, not a greater one.
    File.PutEntry(0, {0xFFFFFFFF, stActive});
    OpenAndRefresh();
    EXPECT_TRUE(Db.Fetch(0, Buffer).Changed);
    ASSERT_TRUE(Db.Fetch(0, Buffer).Ok);
    File.PutEntry(0, {0, stActive});
    ASSERT_TRUE(Db.RefreshIndex());
    EXPECT_TRUE(Db.Fetch(0, Buffer).Changed);
}

TEST_F(ActivityDBTest, RecordCutShortByTheFileEndFailsOnce)
{
    // Task 255 has the last record, so a file 100 bytes short cuts into that one alone.
    File.Recreate(ActivityFileSize - 100);
    File.PutEntry(255, {1, stActive});
    OpenAndRefresh();
    EXPECT_FALSE(Db.Fetch(255, Buffer).Ok);
    // The failure is reported once. After it the task counts as unchanged, with its status still
    // taken from the index.
    const TFetchResult next = Db.Fetch(255, Buffer);
    EXPECT_TRUE(next.Ok && !next.Changed);
    EXPECT_EQ(next.Status, stActive);
}

TEST_F(ActivityDBTest, TaskWithoutIndexEntryReadsNothing)
{
    OpenAndRefresh();
    // 256 is the first number past the index. The answer is that of a task that never ran, not an
    // error.
    const TFetchResult r = Db.Fetch(256, Buffer);
    EXPECT_TRUE(r.Ok && !r.Changed);
    EXPECT_EQ(r.Status, 0u);
}

TEST_F(ActivityDBTest, ClosedReaderFetchesNothing)
{
    const TFetchResult neverOpened = Db.Fetch(1, Buffer);
    EXPECT_FALSE(neverOpened.Ok);
    EXPECT_FALSE(neverOpened.Changed);
    File.PutEntry(2, {0xFFFFFFFF, stActive});
    OpenAndRefresh();
    ASSERT_TRUE(Db.Fetch(2, Buffer).Changed);
    ASSERT_TRUE(Db.Fetch(2, Buffer).Ok);
    Db.Close();
    EXPECT_FALSE(Db.IsOpen());
    // What was known before the close, or made up by an invalidation after it, must not
    // pass for an unchanged task.
    Db.Invalidate(2);
    // Task 1 was never fetched from an open reader and task 2 was both known and invalidated; a
    // closed reader must fail for either.
    for (std::uint16_t task : {1, 2})
        EXPECT_FALSE(Db.Fetch(task, Buffer).Ok) << task;
    EXPECT_FALSE(Db.RefreshIndex());
}

TEST_F(ActivityDBTest, HeadersTheReaderRefuses)
{
    // One byte short of the 1083-byte header.
    File.Recreate(1082);
    EXPECT_FALSE(Db.Open(File.Folder()));
    EXPECT_FALSE(Db.IsOpen());

    File.Recreate(ActivityFileSize);
    // Records are 1024 bytes long, so 512 must be refused, and the failed open must leave the
    // reader closed.
    File.PutU32(HeaderField::RecordSize, 512);
    EXPECT_FALSE(Db.Open(File.Folder()));
    EXPECT_FALSE(Db.IsOpen());
}

TEST_F(ActivityDBTest, FifoInPlaceOfTheDatabaseIsRefused)
{
    std::filesystem::remove(File.FileName());
    // Opening a FIFO for reading normally waits for a writer, so a reader that did not look at the
    // file's type first could hang here.
    ASSERT_EQ(::mkfifo(File.FileName().c_str(), 0600), 0);
    EXPECT_FALSE(Db.Open(File.Folder()));
    EXPECT_EQ(FileError, feFileIsDevice);
}

TEST_F(ActivityDBTest, OnlyTheRecordSizeIsChecked)
{
    // Damages the first byte and the magic number and leaves the record size alone; the file must
    // still open.
    File.PutBytes(0, {'X'});
    File.PutU32(HeaderField::Magic, 0);
    EXPECT_TRUE(Db.Open(File.Folder()));
}

TEST_F(ActivityDBTest, RecordAreaFollowsTheHeadersIndexCount)
{
    // One entry fewer moves the records up by 8 bytes, from 3131 to 3123. Task 1 comes second,
    // hence the 1024 added to its place.
    File.PutU32(HeaderField::IndexCount, 255);
    const TActivityRecord shifted = RecordWithText("shifted");
    File.PutBytes(3123 + 1024, {shifted.Bytes.begin(), shifted.Bytes.end()});
    File.PutEntry(1, {1, stActive});
    OpenAndRefresh();
    EXPECT_EQ(Db.DataStart(), 3123u);
    ASSERT_TRUE(Db.Fetch(1, Buffer).Changed);
    EXPECT_EQ(Buffer.ActivityText(), "shifted");
}

TEST_F(ActivityDBTest, IndexCutShortFailsTheRefresh)
{
    // The header is whole, so the open succeeds, but only 917 of the index's 2048 bytes are there.
    File.Recreate(2000);
    ASSERT_TRUE(Db.Open(File.Folder()));
    EXPECT_FALSE(Db.RefreshIndex());
}

TEST_F(ActivityDBTest, FolderIsJoinedWithoutSeparator)
{
    // The path has no trailing separator and the reader adds none, so the name runs into the
    // folder's. Callers must supply it.
    EXPECT_FALSE(Db.Open(File.Dir().Path().string()));
    EXPECT_EQ(Db.FileName(), File.Dir().Path().string() + "ACTMONDB.TB");
}

TEST_F(ActivityDBTest, ReopenStartsAfresh)
{
    File.PutEntry(4, {5, stActive});
    OpenAndRefresh();
    EXPECT_TRUE(Db.Fetch(4, Buffer).Changed);
    ASSERT_TRUE(Db.Fetch(4, Buffer).Ok);

    // A failed reopen must not fall back to the file that was open before.
    EXPECT_FALSE(Db.Reopen(File.Folder() + "missing/"));
    EXPECT_FALSE(Db.IsOpen());
    ASSERT_TRUE(Db.Reopen(File.Folder()));
    ASSERT_TRUE(Db.RefreshIndex());
    // The counter is still 5, as before the reopen, so a change shows that the earlier knowledge
    // was dropped.
    EXPECT_TRUE(Db.Fetch(4, Buffer).Changed);
}
