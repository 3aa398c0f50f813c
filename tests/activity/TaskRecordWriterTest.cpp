/*
 * Runs RewriteTask on real database files and reads the result back from disk. Each update goes
 * through the fixture's Write, whose callback turns a TTaskView into an index entry and a record.
 * The tests cover which bytes may change, how the change counter goes on, how a short file grows,
 * and that a refused or failed update leaves the file as it was.
 */
#include "activity/TaskRecordWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "TaskView.h"
#include "activity/ActivityDB.h"
#include "support/DatabaseFile.h"
#include "support/FileSizeLimit.h"
#include "updater/TaskRecordUpdate.h"

namespace {

struct TTaskWrite {
    TActivityIndexEntry Entry;
    TActivityRecord Record;
};

class TaskRecordWriterTest : public ::testing::Test {
protected:
    std::uint16_t Write(std::uint8_t task, const TTaskView& view, std::uint32_t now = 1000)
    {
        // The callback sets the state in both the entry and the record but leaves the counter
        // alone, which is RewriteTask's part. The copy in Written shows what the callback ended
        // with, for comparison with the file.
        return RewriteTask(File.FileName(), task, TaskLockWait, [&](TActivityIndexEntry& entry, TActivityRecord& record) {
            entry.Status = view.State;
            view.StoreInto(record);
            record.SetUpdateTime(now);
            Written = {entry, record};
        });
    }

    TDatabaseFile File;
    TTaskWrite Written;
};

std::vector<std::uint8_t> EmptyDatabaseBytes()
{
    return TDatabaseFile().Bytes();
}

TTaskView SessionView()
{
    TTaskView view;
    view.State = stActive | stSession | stMailWaiting;
    view.ActivityCode = 1002;
    view.ActivityText = "PICTURES.ZIP";
    view.SessionFlags = sessEMSI | sessOutbound;
    view.SessionStart = 900;
    view.FilesSent = 1;
    view.BytesSent = 2048;
    view.FilesReceived = 2;
    // A negative count shows that the field keeps its sign on the way through the file.
    view.BytesReceived = -3;
    view.RemoteSystem = "Lakeside Hub";
    view.RemoteExtra = "Anna Berger";
    view.RemoteAddress = "2:280/1";
    view.ProgramName = "TBSIM 1.0";
    return view;
}

} // namespace

TEST_F(TaskRecordWriterTest, WritesTheEntryAndTheWholeRecordWithTheSameState)
{
    const TTaskView view = SessionView();
    ASSERT_EQ(0, Write(7, view, 123456));

    EXPECT_EQ(File.Entry(7), (TActivityIndexEntry{1, view.State}));
    const TActivityRecord r = File.Record(7);
    EXPECT_EQ(r.Fingerprint(), ActivityFingerprint);
    EXPECT_EQ(r.UpdateTime(), 123456u);
    EXPECT_EQ(r.State(), view.State);
    EXPECT_EQ(r.ActivityCode(), 1002);
    EXPECT_EQ(r.ActivityText(), "PICTURES.ZIP");
    EXPECT_EQ(r.SessionFlags(), sessEMSI | sessOutbound);
    EXPECT_EQ(r.SessionStart(), 900u);
    EXPECT_EQ(r.FilesSent(), 1);
    EXPECT_EQ(r.BytesSent(), 2048);
    EXPECT_EQ(r.FilesReceived(), 2);
    EXPECT_EQ(r.BytesReceived(), -3);
    EXPECT_EQ(r.RemoteSystem(), "Lakeside Hub");
    EXPECT_EQ(r.RemoteExtra(), "Anna Berger");
    EXPECT_EQ(r.RemoteAddress(), "2:280/1");
    EXPECT_EQ(r.ProgramName(), "TBSIM 1.0");
    EXPECT_EQ(Written.Record, r);
    // The copy was taken inside the callback, so its counter of 1 shows that the entry had been
    // counted up before the callback ran.
    EXPECT_EQ(Written.Entry, File.Entry(7));

    // Nothing but the task's own entry and record changed.
    auto others = File.Bytes();
    // With the entry and record of task 7 zeroed again, every remaining byte must equal that of a
    // freshly made database.
    std::fill_n(others.begin() + IndexEntryOffset(7), ActivityIndexEntrySize, 0);
    std::fill_n(others.begin() + RecordOffset(256, 1024, 7), ActivityRecordSize, 0);
    EXPECT_EQ(others, EmptyDatabaseBytes());
}

TEST_F(TaskRecordWriterTest, TheCounterGoesOnFromTheFileWhoeverWroteLast)
{
    // The counter starts from a value in the file, not from one remembered by the writer: 41
    // becomes 42 here, UpdateTaskRecord makes it 43, and the last write makes it 44.
    File.PutEntry(2, {41, stActive});
    ASSERT_EQ(0, Write(2, SessionView()));
    EXPECT_EQ(File.Entry(2).ChangeCounter, 42u);

    TPostRequest stop;
    stop.DatabaseFolder = File.Folder();
    stop.TaskNumber = 2;
    ASSERT_EQ(UpdateTaskRecord(stop, TDateTime{}), 0);
    EXPECT_EQ(File.Entry(2).ChangeCounter, 43u);

    TTaskView waiting;
    waiting.State = stActive | stWaiting;
    ASSERT_EQ(0, Write(2, waiting));
    EXPECT_EQ(File.Entry(2), (TActivityIndexEntry{44, stActive | stWaiting}));
    EXPECT_EQ(File.Record(2).State(), stActive | stWaiting) << "tbpost's bits do not linger";
    EXPECT_EQ(File.Record(2).ActivityCode(), 0);

    // The counter is an unsigned 32-bit number, so adding one to 0xFFFFFFFF wraps to 0 and is no
    // error.
    File.PutEntry(2, {0xFFFFFFFF, 0});
    ASSERT_EQ(0, Write(2, waiting));
    EXPECT_EQ(File.Entry(2).ChangeCounter, 0u);
}

TEST_F(TaskRecordWriterTest, KeepsTheRecordBytesItDoesNotDescribe)
{
    TActivityRecord before;
    // Without the fingerprint the old record would be dropped, and the marked bytes with it.
    before.SetFingerprint(ActivityFingerprint);
    for (std::size_t at : {std::size_t{8}, std::size_t{15}, std::size_t{24}, std::size_t{27}, RecordField::Unused,
                           RecordField::Unused + RecordField::UnusedSize - 1})
        before.Bytes[at] = 0xA5;
    // What tbpost leaves after a START with a text: 100000 over the code and the word after it.
    before.SetActivityCodeLong(100000);
    File.PutRecord(9, before);

    ASSERT_EQ(0, Write(9, SessionView()));
    const TActivityRecord after = File.Record(9);
    for (std::size_t at : {std::size_t{8}, std::size_t{15}, std::size_t{24}, std::size_t{27}, RecordField::Unused,
                           RecordField::Unused + RecordField::UnusedSize - 1})
        EXPECT_EQ(after.Bytes[at], 0xA5) << at;
    // All four bytes are read because 100000 is 0x186A0: replacing only the low word would leave
    // the 1 above it and give 66538 instead of 1002.
    EXPECT_EQ(ReadU32(&after.Bytes[RecordField::ActivityCode]), 1002u);
}

TEST_F(TaskRecordWriterTest, ARecordWithoutTheFingerprintStartsAfresh)
{
    TActivityRecord foreign;
    // 0x33 in every byte cannot match the fingerprint, so the old contents must be zeroed; byte 8
    // and the unused area show it, as no view field fills them.
    foreign.Bytes.fill(0x33);
    File.PutRecord(4, foreign);
    ASSERT_EQ(0, Write(4, SessionView()));
    const TActivityRecord after = File.Record(4);
    EXPECT_EQ(after.Fingerprint(), ActivityFingerprint);
    EXPECT_EQ(after.Bytes[8], 0);
    EXPECT_EQ(after.Bytes[RecordField::Unused], 0);
}

TEST_F(TaskRecordWriterTest, AFileEndingAfterTheIndexGrowsByTheRecord)
{
    File.Recreate(ActivityDataOffset);
    ASSERT_EQ(0, Write(3, SessionView()));
    // Records are placed by task number, so writing task 3 makes room for records 0 to 3, four in
    // all.
    EXPECT_EQ(std::filesystem::file_size(File.FileName()), ActivityDataOffset + 4 * ActivityRecordSize);

    TActivityDB db;
    ASSERT_TRUE(db.Open(File.Folder()));
    ASSERT_TRUE(db.RefreshIndex());
    TActivityRecord record;
    const TFetchResult fetched = db.Fetch(3, record);
    ASSERT_TRUE(fetched.Ok);
    // A reader that has not yet seen this task must find it changed after the index is refreshed.
    EXPECT_TRUE(fetched.Changed);
    EXPECT_EQ(record.RemoteSystem(), "Lakeside Hub");
}

TEST_F(TaskRecordWriterTest, RefusesAFileThatIsNoStandardDatabase)
{
    struct Case {
        const char* What;
        std::size_t Offset;
        std::uint32_t Value;
    };
    // The magic value is stored lowest byte first, giving 3A 4A 5A 6A, the reverse of the right
    // order. The other rows hold plausible numbers that differ from the standard layout.
    const Case cases[] = {
        {"magic", HeaderField::Magic, 0x6A5A4A3A},
        {"slot count", HeaderField::SlotCount, 255},
        {"index count", HeaderField::IndexCount, 512},
        {"record size", HeaderField::RecordSize, 512},
    };
    for (const Case& c : cases) {
        // Starting from a new file each time keeps one wrong field per case, so an earlier case
        // cannot cause the refusal.
        File.Recreate(ActivityFileSize);
        auto bytes = File.Bytes();
        WriteU32(&bytes[c.Offset], c.Value);
        WriteBytes(File.FileName(), bytes);
        EXPECT_EQ(Write(1, SessionView()), feInvalidFormat) << c.What;
        EXPECT_EQ(File.Bytes(), bytes) << c.What;
    }
    std::filesystem::remove(File.FileName());
    EXPECT_EQ(Write(1, SessionView()), feFileNotFound);
    // An update must not create a missing database.
    EXPECT_FALSE(std::filesystem::exists(File.FileName()));
}

// The disk fills while the record is written past the file's end, once right after the index
// and once at the end of an earlier record: the update fails as a write error and leaves the
// entry, the records and the file's size as they were, so the next update after space was
// freed succeeds.
TEST_F(TaskRecordWriterTest, FullDiskLeavesTheFileAsItWas)
{
    // Record 5 lies past the end in both cases: the file stops before record 0 or after record 1.
    for (const std::uint32_t records : {0u, 2u}) {
        File.Recreate(ActivityDataOffset + records * ActivityRecordSize);
        File.PutEntry(5, {7, stActive});
        const std::vector<std::uint8_t> before = File.Bytes();
        {
            // The limit lets 100 more bytes through, fewer than one record, so growth fails
            // partway and has to be undone. It ends with the block, before the retry.
            const TFileSizeLimit fullDisk(before.size() + 100);
            EXPECT_EQ(Write(5, SessionView()), feWriteError) << records;
        }
        EXPECT_EQ(File.Bytes(), before) << records;
        ASSERT_EQ(0, Write(5, SessionView())) << records;
        // The counter goes from 7 to 8, not 9, because the failed attempt must not use up a
        // number.
        EXPECT_EQ(File.Entry(5).ChangeCounter, 8u) << records;
        EXPECT_EQ(File.Record(5).RemoteSystem(), "Lakeside Hub") << records;
    }
}

// The room for the record is allocated, not a hole a full disk could still refuse.
TEST_F(TaskRecordWriterTest, GrownFileHoldsItsBytesForReal)
{
    File.Recreate(ActivityDataOffset);
    ASSERT_EQ(0, Write(200, SessionView()));
    struct stat info {};
    ASSERT_EQ(::stat(File.FileName().c_str(), &info), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(info.st_size), ActivityDataOffset + 201u * ActivityRecordSize);
    // st_blocks counts units of 512 bytes. A file grown by merely setting its size would report
    // 201 records in st_size but hold far fewer blocks.
    EXPECT_GE(static_cast<std::uint64_t>(info.st_blocks) * 512, static_cast<std::uint64_t>(info.st_size));
}
