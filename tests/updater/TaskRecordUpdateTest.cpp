#include "updater/TaskRecordUpdate.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "activity/ActivityLayout.h"
#include "filelayer/SharedFile.h"
#include "support/TempDir.h"

namespace {

constexpr TDateTime LeapDayNoon{2000, 2, 29, 12, 0, 0};
constexpr std::uint32_t LeapDayNoonStamp = 951825600;

class TaskRecordUpdateTest : public ::testing::Test {
protected:
    void SetUp() override { WriteEmptyDatabase(FileName(), ActivityFileSize); }

    std::string FileName() const { return Dir.Folder() + "ACTMONDB.TB"; }

    TPostRequest Start(std::uint8_t task, const std::string& name, const std::string& text = {}) const
    {
        TPostRequest r;
        r.TaskNumber = task;
        r.DatabaseFolder = Dir.Folder();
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

    void Patch(std::uint32_t offset, const std::vector<std::uint8_t>& bytes) const
    {
        std::fstream file(FileName(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(offset);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void PatchEntry(std::uint32_t task, TActivityIndexEntry entry) const
    {
        std::vector<std::uint8_t> bytes(8);
        entry.Encode(bytes.data());
        Patch(IndexEntryOffset(task), bytes);
    }

    TActivityIndexEntry Entry(std::uint32_t task) const
    {
        return TActivityIndexEntry::Decode(&ReadBytes(FileName())[IndexEntryOffset(task)]);
    }

    TActivityRecord Record(std::uint32_t task) const
    {
        const auto bytes = ReadBytes(FileName());
        TActivityRecord record;
        const auto at = bytes.begin() + RecordOffset(256, 1024, task);
        std::copy(at, at + ActivityRecordSize, record.Bytes.begin());
        return record;
    }

    // A written record whose bytes outside the updater's fields all hold `fill`.
    static std::vector<std::uint8_t> FilledRecord(std::uint8_t fill)
    {
        std::vector<std::uint8_t> bytes(ActivityRecordSize, fill);
        WriteU32(bytes.data(), ActivityFingerprint);
        return bytes;
    }

    static bool Holds(const TActivityRecord& record, std::size_t from, std::size_t to, std::uint8_t value)
    {
        return std::all_of(&record.Bytes[from], &record.Bytes[0] + to, [&](std::uint8_t b) { return b == value; });
    }

    static bool KeepsUnownedBytes(const TActivityRecord& record, std::uint8_t fill)
    {
        return Holds(record, 8, 16, fill) && Holds(record, 24, 28, fill) && Holds(record, 284, 1004, fill);
    }

    TTempDir Dir;
};

} // namespace

TEST_F(TaskRecordUpdateTest, StartOnAFileThatEndsAfterTheIndex)
{
    WriteEmptyDatabase(FileName(), ActivityDataOffset);
    ASSERT_EQ(UpdateTaskRecord(Start(3, "P"), LeapDayNoon), 0);

    EXPECT_EQ(ReadBytes(FileName()).size(), ActivityDataOffset + 4 * ActivityRecordSize);
    EXPECT_EQ(Entry(3), (TActivityIndexEntry{1, 0x40000000}));
    TActivityRecord expected;
    expected.SetFingerprint(ActivityFingerprint);
    expected.SetUpdateTime(LeapDayNoonStamp);
    expected.SetState(0x40000000);
    expected.Bytes[1004] = 'P';
    EXPECT_EQ(Record(3), expected);
}

TEST_F(TaskRecordUpdateTest, StartWithTextThenStopOnAWrittenRecord)
{
    Patch(RecordOffset(256, 1024, 10), FilledRecord(0x5A));
    PatchEntry(10, {41, 0xFFFFFFFF});

    ASSERT_EQ(UpdateTaskRecord(Start(10, "Prog 1.0", "Packing mail"), LeapDayNoon), 0);
    const std::uint32_t started = (0xFFFFFFFF & 0x3FE10F82) | 0xC0000000;
    EXPECT_EQ(Entry(10), (TActivityIndexEntry{42, started}));
    TActivityRecord r = Record(10);
    EXPECT_EQ(r.Fingerprint(), ActivityFingerprint);
    EXPECT_EQ(r.UpdateTime(), LeapDayNoonStamp);
    EXPECT_EQ(r.State(), started);
    EXPECT_EQ((std::vector<int>{r.Bytes[20], r.Bytes[21], r.Bytes[22], r.Bytes[23]}),
              (std::vector<int>{0xA0, 0x86, 0x01, 0x00}));
    EXPECT_EQ(r.Bytes[28], 12);
    EXPECT_EQ(r.ActivityText(), "Packing mail");
    EXPECT_TRUE(Holds(r, 41, 284, 0));
    EXPECT_EQ(r.ProgramName(), "Prog 1.0");
    EXPECT_TRUE(Holds(r, 1012, 1024, 0));
    EXPECT_TRUE(KeepsUnownedBytes(r, 0x5A));

    ASSERT_EQ(UpdateTaskRecord(Stop(10), LeapDayNoon), 0);
    EXPECT_EQ(Entry(10), (TActivityIndexEntry{43, 0xFFFFFFFF & 0x3FE10F82}));
    r = Record(10);
    EXPECT_EQ(r.State(), 0x3FE10F82u);
    EXPECT_TRUE(Holds(r, 20, 24, 0));
    EXPECT_TRUE(Holds(r, 28, 284, 0));
    EXPECT_TRUE(Holds(r, 1004, 1024, 0));
    EXPECT_TRUE(KeepsUnownedBytes(r, 0x5A));
    EXPECT_EQ(r.Fingerprint(), ActivityFingerprint);
}

TEST_F(TaskRecordUpdateTest, OnlyTheTasksEntryAndRecordChange)
{
    Patch(RecordOffset(256, 1024, 0), FilledRecord(0x11));
    const auto before = ReadBytes(FileName());
    ASSERT_EQ(UpdateTaskRecord(Start(1, "Prog", "x"), LeapDayNoon), 0);
    const auto after = ReadBytes(FileName());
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
    Patch(RecordOffset(256, 1024, 5), foreign);
    PatchEntry(5, {7, stActive | stFrozen | stSession});

    ASSERT_EQ(UpdateTaskRecord(Start(5, "Prog"), LeapDayNoon), 0);
    EXPECT_EQ(Entry(5), (TActivityIndexEntry{8, stFrozen | stExternalProgram}));
    const TActivityRecord r = Record(5);
    EXPECT_EQ(r.Fingerprint(), ActivityFingerprint);
    EXPECT_TRUE(KeepsUnownedBytes(r, 0));
}

TEST_F(TaskRecordUpdateTest, StatusBitsKeptAndClearedByEveryUpdate)
{
    for (std::uint32_t bit = 0; bit < 32; ++bit) {
        PatchEntry(0, {0, 1u << bit});
        ASSERT_EQ(UpdateTaskRecord(Stop(0), LeapDayNoon), 0);
        const bool kept = bit == 1 || (bit >= 7 && bit <= 11) || bit == 16 || (bit >= 21 && bit <= 29);
        EXPECT_EQ(Entry(0).Status, kept ? 1u << bit : 0u) << "bit " << bit;
        EXPECT_EQ(Record(0).State(), Entry(0).Status) << "bit " << bit;
    }
}

TEST_F(TaskRecordUpdateTest, CounterWrapsAndLongestNameIsTerminated)
{
    PatchEntry(255, {0xFFFFFFFF, 0});
    ASSERT_EQ(UpdateTaskRecord(Start(255, "1234567890123456789"), LeapDayNoon), 0);
    EXPECT_EQ(Entry(255).ChangeCounter, 0u);
    const TActivityRecord r = Record(255);
    EXPECT_EQ(r.ProgramName(), "1234567890123456789");
    EXPECT_EQ(r.Bytes[1023], 0);
}

TEST_F(TaskRecordUpdateTest, FailuresBeforeTheFirstWriteChangeNothing)
{
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::uint16_t Code;
    };
    const Case cases[] = {
        {"header cut short", [&] { WriteEmptyDatabase(FileName(), 1000); }, feReadError},
        {"signature byte", [&] { Patch(5, {'x'}); }, feInvalidFormat},
        {"signature end byte", [&] { Patch(38, {1}); }, feInvalidFormat},
        {"magic", [&] { Patch(HeaderField::Magic, {0x3A, 0x4A, 0x5A, 0x6A}); }, feInvalidFormat},
        {"slot count", [&] { Patch(HeaderField::SlotCount, {0, 2}); }, feInvalidFormat},
        {"entry size", [&] { Patch(HeaderField::IndexEntrySize, {16}); }, feInvalidFormat},
        {"index count", [&] { Patch(HeaderField::IndexCount, {0, 2}); }, feInvalidFormat},
        {"record size", [&] { Patch(HeaderField::RecordSize, {0, 2}); }, feInvalidFormat},
        {"file ends inside the entry", [&] { WriteEmptyDatabase(FileName(), IndexEntryOffset(9) + 4); }, feReadError},
        {"file ends inside the record",
         [&] { WriteEmptyDatabase(FileName(), RecordOffset(256, 1024, 9) + 100); }, feReadError},
    };
    for (const Case& c : cases) {
        WriteEmptyDatabase(FileName(), ActivityFileSize);
        c.Prepare();
        const auto before = ReadBytes(FileName());
        EXPECT_EQ(UpdateTaskRecord(Start(9, "Prog"), LeapDayNoon), c.Code) << c.Name;
        EXPECT_EQ(ReadBytes(FileName()), before) << c.Name;
    }
}

TEST_F(TaskRecordUpdateTest, MissingDatabaseIsNeverCreated)
{
    TPostRequest request = Start(1, "Prog");
    request.DatabaseFolder = Dir.Folder() + "empty/";
    std::filesystem::create_directory(Dir.Path() / "empty");
    EXPECT_EQ(UpdateTaskRecord(request, LeapDayNoon), feFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "empty" / "ACTMONDB.TB"));
    EXPECT_EQ(UpdateFailureText(request, feFileNotFound), "\n" + Dir.Folder() + "empty/ACTMONDB.TB: File not found\n");

    request.DatabaseFolder = Dir.Folder() + "nowhere/";
    EXPECT_EQ(UpdateTaskRecord(request, LeapDayNoon), fePathNotFound);
}

TEST_F(TaskRecordUpdateTest, WaitsForAnotherUpdateOfTheSameTask)
{
    TSharedFile holder;
    ASSERT_TRUE(SharedOpen(FileName(), opReadWrite | shDenyNone, &holder));
    ASSERT_TRUE(SharedLockRange(&holder, IndexEntryOffset(6), 8, std::chrono::milliseconds(0)));
    const auto before = ReadBytes(FileName());

    EXPECT_EQ(UpdateTaskRecord(Start(6, "Prog"), LeapDayNoon, std::chrono::milliseconds(50)), feLockingViolation);
    EXPECT_EQ(ReadBytes(FileName()), before);
    EXPECT_EQ(UpdateTaskRecord(Start(7, "Prog"), LeapDayNoon, std::chrono::milliseconds(50)), 0);

    SharedClose(&holder);
    EXPECT_EQ(UpdateTaskRecord(Start(6, "Prog"), LeapDayNoon, std::chrono::milliseconds(50)), 0);
    EXPECT_EQ(Entry(6).ChangeCounter, 1u);
}
