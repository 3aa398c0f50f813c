/*
 * Runs UpdateTaskRecord against a real database file and checks the bytes it leaves behind. Each
 * test gets its own file through the fixture, builds its request directly instead of parsing
 * arguments, and reads back the task's index entry or record. An update adds one to the entry's
 * counter, masks and sets its status bits, and puts the same status into the record. The tests
 * also pin what must stay as it was: bytes the updater does not own, other tasks' data, and the
 * whole file when an update is refused.
 */
#include "updater/TaskRecordUpdate.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "activity/ActivityLayout.h"
#include "filelayer/SharedFile.h"
#include "support/DatabaseFile.h"

namespace {

// Noon on 29 February 2000 is 11016 days and 43200 seconds after the start of 1970: 11016 * 86400
// + 43200 = 951825600.
constexpr TDateTime LeapDayNoon{2000, 2, 29, 12, 0, 0};
constexpr std::uint32_t LeapDayNoonStamp = 951825600;

class TaskRecordUpdateTest : public ::testing::Test {
protected:
    TPostRequest Start(std::uint8_t task, const std::string& name, const std::string& text = {}) const
    {
        TPostRequest r;
        r.TaskNumber = task;
        r.DatabaseFolder = Database.Folder();
        r.IsStart = true;
        r.ProgramName = name;
        r.ActivityInfo = text;
        return r;
    }

    TPostRequest Stop(std::uint8_t task) const
    {
        TPostRequest r = Start(task, {});
        r.IsStart = false;
        return r;
    }

    // A written record whose bytes outside the updater's fields all hold `fill`.
    static std::vector<std::uint8_t> FilledRecord(std::uint8_t fill)
    {
        std::vector<std::uint8_t> bytes(ActivityRecordSize, fill);
        // Without the fingerprint the updater would start the record afresh and drop the fill, so
        // no test could see which bytes it preserves.
        WriteU32(bytes.data(), ActivityFingerprint);
        return bytes;
    }

    static bool Holds(const TActivityRecord& record, std::size_t from, std::size_t to, std::uint8_t value)
    {
        // The range excludes `to`. The end is formed by pointer arithmetic because `to` may be
        // 1024, one past the last byte, which must not be indexed.
        return std::all_of(&record.Bytes[from], &record.Bytes[0] + to, [&](std::uint8_t b) { return b == value; });
    }

    static bool KeepsUnownedBytes(const TActivityRecord& record, std::uint8_t fill)
    {
        // What lies between these ranges belongs to the updater: bytes 0 to 7, 16 to 23, 28 to 283
        // and 1004 to 1023.
        return Holds(record, 8, 16, fill) && Holds(record, 24, 28, fill) && Holds(record, 284, 1004, fill);
    }

    TDatabaseFile Database;
};

} // namespace

TEST_F(TaskRecordUpdateTest, StartOnAFileThatEndsAfterTheIndex)
{
    Database.Recreate(ActivityDataOffset);
    ASSERT_EQ(UpdateTaskRecord(Start(3, "P"), LeapDayNoon), 0);

    // Record 3 is the fourth one, so the file grows by three skipped records and the one written.
    EXPECT_EQ(Database.Bytes().size(), ActivityDataOffset + 4 * ActivityRecordSize);
    EXPECT_EQ(Database.Entry(3), (TActivityIndexEntry{1, 0x40000000}));
    TActivityRecord expected;
    expected.SetFingerprint(ActivityFingerprint);
    expected.SetUpdateTime(LeapDayNoonStamp);
    expected.SetState(0x40000000);
    expected.Bytes[1004] = 'P';
    EXPECT_EQ(Database.Record(3), expected);
}

TEST_F(TaskRecordUpdateTest, StartWithTextThenStopOnAWrittenRecord)
{
    Database.PutBytes(RecordOffset(256, 1024, 10), FilledRecord(0x5A));
    Database.PutEntry(10, {41, 0xFFFFFFFF});

    ASSERT_EQ(UpdateTaskRecord(Start(10, "Prog 1.0", "Packing mail"), LeapDayNoon), 0);
    // The mask leaves 0x3FE10F82; the top two bits then mark a started program and its text,
    // giving 0xFFE10F82.
    const std::uint32_t started = (0xFFFFFFFF & 0x3FE10F82) | 0xC0000000;
    EXPECT_EQ(Database.Entry(10), (TActivityIndexEntry{42, started}));
    TActivityRecord r = Database.Record(10);
    EXPECT_EQ(r.Fingerprint(), ActivityFingerprint);
    EXPECT_EQ(r.UpdateTime(), LeapDayNoonStamp);
    EXPECT_EQ(r.State(), started);
    EXPECT_EQ((std::vector<int>{r.Bytes[20], r.Bytes[21], r.Bytes[22], r.Bytes[23]}),
              (std::vector<int>{0xA0, 0x86, 0x01, 0x00}));
    // Byte 28 is the text's length and the text follows at 29, so 12 characters end just before
    // byte 41. The rest up to 284 must be zero, or the tail of an older, longer text would remain.
    EXPECT_EQ(r.Bytes[28], 12);
    EXPECT_EQ(r.ActivityText(), "Packing mail");
    EXPECT_TRUE(Holds(r, 41, 284, 0));
    EXPECT_EQ(r.ProgramName(), "Prog 1.0");
    EXPECT_TRUE(Holds(r, 1012, 1024, 0));
    EXPECT_TRUE(KeepsUnownedBytes(r, 0x5A));

    ASSERT_EQ(UpdateTaskRecord(Stop(10), LeapDayNoon), 0);
    EXPECT_EQ(Database.Entry(10), (TActivityIndexEntry{43, 0xFFFFFFFF & 0x3FE10F82}));
    r = Database.Record(10);
    EXPECT_EQ(r.State(), 0x3FE10F82u);
    EXPECT_TRUE(Holds(r, 20, 24, 0));
    EXPECT_TRUE(Holds(r, 28, 284, 0));
    EXPECT_TRUE(Holds(r, 1004, 1024, 0));
    EXPECT_TRUE(KeepsUnownedBytes(r, 0x5A));
    EXPECT_EQ(r.Fingerprint(), ActivityFingerprint);
}

TEST_F(TaskRecordUpdateTest, OnlyTheTasksEntryAndRecordChange)
{
    Database.PutBytes(RecordOffset(256, 1024, 0), FilledRecord(0x11));
    const auto before = Database.Bytes();
    ASSERT_EQ(UpdateTaskRecord(Start(1, "Prog", "x"), LeapDayNoon), 0);
    const auto after = Database.Bytes();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool entry = i >= IndexEntryOffset(1) && i < IndexEntryOffset(2);
        const bool record = i >= RecordOffset(256, 1024, 1) && i < RecordOffset(256, 1024, 2);
        if (!entry && !record) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
}

TEST_F(TaskRecordUpdateTest, RecordWithoutFingerprintStartsAfresh)
{
    std::vector<std::uint8_t> foreign = FilledRecord(0x77);
    foreign[0] = 0x3C; // the fingerprint in the other byte order
    foreign[1] = 0x4C;
    foreign[2] = 0x5C;
    foreign[3] = 0x6C;
    Database.PutBytes(RecordOffset(256, 1024, 5), foreign);
    Database.PutEntry(5, {7, stActive | stFrozen | stSession});

    ASSERT_EQ(UpdateTaskRecord(Start(5, "Prog"), LeapDayNoon), 0);
    // stFrozen comes from the index entry, not from the foreign record: the entry's status and
    // counter carry on, while the record's 0x77 bytes give way to zeros.
    EXPECT_EQ(Database.Entry(5), (TActivityIndexEntry{8, stFrozen | stExternalProgram}));
    const TActivityRecord r = Database.Record(5);
    EXPECT_EQ(r.Fingerprint(), ActivityFingerprint);
    EXPECT_TRUE(KeepsUnownedBytes(r, 0));
}

TEST_F(TaskRecordUpdateTest, StatusBitsKeptAndClearedByEveryUpdate)
{
    for (std::uint32_t bit = 0; bit < 32; ++bit) {
        Database.PutEntry(0, {0, 1u << bit});
        ASSERT_EQ(UpdateTaskRecord(Stop(0), LeapDayNoon), 0);
        // These are the set bits of 0x3FE10F82, the mask in the start and stop test; its second
        // byte 0xE1, for instance, gives bits 16 and 21 to 23.
        const bool kept = bit == 1 || (bit >= 7 && bit <= 11) || bit == 16 || (bit >= 21 && bit <= 29);
        EXPECT_EQ(Database.Entry(0).Status, kept ? 1u << bit : 0u) << "bit " << bit;
        EXPECT_EQ(Database.Record(0).State(), Database.Entry(0).Status) << "bit " << bit;
    }
}

TEST_F(TaskRecordUpdateTest, CounterWrapsAndLongestNameIsTerminated)
{
    Database.PutEntry(255, {0xFFFFFFFF, 0});
    ASSERT_EQ(UpdateTaskRecord(Start(255, "1234567890123456789"), LeapDayNoon), 0);
    EXPECT_EQ(Database.Entry(255).ChangeCounter, 0u);
    const TActivityRecord r = Database.Record(255);
    EXPECT_EQ(r.ProgramName(), "1234567890123456789");
    // The name starts at 1004, so 19 characters fill it up to 1022 and leave one byte for the
    // zero.
    EXPECT_EQ(r.Bytes[1023], 0);
}

TEST_F(TaskRecordUpdateTest, FailuresBeforeTheFirstWriteChangeNothing)
{
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::uint16_t Code;
    };
    // A file may end before the record, which the update then adds, but not inside it: 100 of its
    // 1024 bytes are a read error, not a short record to complete.
    const Case cases[] = {
        {"header cut short", [&] { Database.Recreate(1000); }, feReadError},
        {"signature byte", [&] { Database.PutBytes(5, {'x'}); }, feInvalidFormat},
        {"signature end byte", [&] { Database.PutBytes(38, {1}); }, feInvalidFormat},
        {"magic", [&] { Database.PutBytes(HeaderField::Magic, {0x3A, 0x4A, 0x5A, 0x6A}); }, feInvalidFormat},
        {"slot count", [&] { Database.PutBytes(HeaderField::SlotCount, {0, 2}); }, feInvalidFormat},
        {"entry size", [&] { Database.PutBytes(HeaderField::IndexEntrySize, {16}); }, feInvalidFormat},
        {"index count", [&] { Database.PutBytes(HeaderField::IndexCount, {0, 2}); }, feInvalidFormat},
        {"record size", [&] { Database.PutBytes(HeaderField::RecordSize, {0, 2}); }, feInvalidFormat},
        {"file ends inside the entry", [&] { Database.Recreate(IndexEntryOffset(9) + 4); }, feReadError},
        {"file ends inside the record",
         [&] { Database.Recreate(RecordOffset(256, 1024, 9) + 100); }, feReadError},
    };
    for (const Case& c : cases) {
        // Restores a sound file, so that each row fails on its own damage and not on that of the
        // row before.
        Database.Recreate(ActivityFileSize);
        c.Prepare();
        const auto before = Database.Bytes();
        EXPECT_EQ(UpdateTaskRecord(Start(9, "Prog"), LeapDayNoon), c.Code) << c.Name;
        EXPECT_EQ(Database.Bytes(), before) << c.Name;
    }
}

TEST_F(TaskRecordUpdateTest, MissingDatabaseIsNeverCreated)
{
    TPostRequest request = Start(1, "Prog");
    request.DatabaseFolder = Database.Folder() + "empty/";
    std::filesystem::create_directory(Database.Dir().Path() / "empty");
    EXPECT_EQ(UpdateTaskRecord(request, LeapDayNoon), feFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(Database.Dir().Path() / "empty" / "ACTMONDB.TB"));
    EXPECT_EQ(UpdateFailureText(request, feFileNotFound), "\n" + Database.Folder() + "empty/ACTMONDB.TB: File not found\n");

    request.DatabaseFolder = Database.Folder() + "nowhere/";
    EXPECT_EQ(UpdateTaskRecord(request, LeapDayNoon), fePathNotFound);
}

TEST_F(TaskRecordUpdateTest, WaitsForAnotherUpdateOfTheSameTask)
{
    TSharedFile holder;
    ASSERT_TRUE(SharedOpen(Database.FileName(), opReadWrite | shDenyNone, &holder));
    // The lock covers just the 8 bytes of entry 6, which is why task 7 gets through below. Holder
    // and update run in one process, so the lock has to conflict between two opens of the file,
    // not just between processes.
    ASSERT_TRUE(SharedLockRange(&holder, IndexEntryOffset(6), 8, std::chrono::milliseconds(0)));
    const auto before = Database.Bytes();

    EXPECT_EQ(UpdateTaskRecord(Start(6, "Prog"), LeapDayNoon, std::chrono::milliseconds(50)), feLockingViolation);
    EXPECT_EQ(Database.Bytes(), before);
    EXPECT_EQ(UpdateTaskRecord(Start(7, "Prog"), LeapDayNoon, std::chrono::milliseconds(50)), 0);

    SharedClose(&holder);
    EXPECT_EQ(UpdateTaskRecord(Start(6, "Prog"), LeapDayNoon, std::chrono::milliseconds(50)), 0);
    EXPECT_EQ(Database.Entry(6).ChangeCounter, 1u);
}
