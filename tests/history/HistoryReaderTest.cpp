/*
 * Checks how ReadHistoryFile decides whether to read a history file and what it makes of the
 * contents. Tests write a file into the fixture's temporary directory, then cut it, extend it or
 * shift its modification time, and compare the outcome, heading and rows of the next look. Poll
 * carries the last stamp from one look to the next, so tests of change detection go through it,
 * while tests that rewrite the file in a loop pass no stamp and force a read. Entries carry their
 * record number as cost, which lets a row be traced back to its place in the file.
 */
#include "history/HistoryReader.h"

#include <fstream>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

#include "support/FixedDateTimeFormatter.h"
#include "support/HistoryFileWriter.h"
#include "support/NoFreeDescriptors.h"
#include "support/TempDir.h"

namespace {

// Listing the directory itself holds a descriptor, so the result includes it. Compare two results
// with each other rather than with an absolute number.
std::ptrdiff_t OpenDescriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

// The seconds value 5 does not appear in PackedHeading, which stops at the minute; the other
// fields must stay in step with that text.
THistoryEntry PackedHeader()
{
    THistoryEntry header;
    header.End = {2024, 1, 2, 3, 4, 5};
    header.Task = 7;
    return header;
}

constexpr const char* PackedHeading = "History file created/packed on 2024-01-02 at 03:04 by task 7";

// Entries whose cost is their record number, so that a row tells which record it came from.
std::vector<THistoryEntry> NumberedEntries(int count)
{
    std::vector<THistoryEntry> entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Cost is 16 bits wide, so the numbers are distinct only up to 65535 entries. End keeps
        // its default, which later tests expect to see as 2024-05-06 at 07:08.
        entries[static_cast<std::size_t>(i)].Cost = static_cast<std::uint16_t>(i + 1);
        entries[static_cast<std::size_t>(i)].Task = static_cast<std::uint8_t>(i % 256);
    }
    return entries;
}

// GoogleTest builds a new fixture for each test, so the directory starts without a history file
// and Remembered starts empty, which makes the first Poll a look without a stamp.
class HistoryReaderTest : public ::testing::Test {
protected:
    std::string File() const { return (Dir.Path() / "INBOUND.HIS").string(); }

    void WriteNumbered(int count) const { WriteHistoryFile(File(), PackedHeader(), NumberedEntries(count)); }

    // Shifts the stamp relative to its present value and leaves the contents alone, so a test need
    // not wait for the clock to advance. A negative shift makes the file older.
    void MoveStamp(std::filesystem::file_time_type::duration by) const
    {
        std::filesystem::last_write_time(File(), std::filesystem::last_write_time(File()) + by);
    }

    // One poll as a history monitor makes it: every outcome but Unchanged is remembered.
    THistoryLook Poll()
    {
        THistoryLook look = ReadHistoryFile(File(), Remembered, Buffer, Formatter);
        // A failed open is remembered too, so a second Poll with the same stamp gives Unchanged
        // instead of another failure.
        if (look.Outcome != THistoryOutcome::Unchanged)
            Remembered = look.Stamp;
        return look;
    }

    static std::vector<std::string> Costs(const THistoryLook& look)
    {
        std::vector<std::string> costs;
        for (const THistoryRow& row : look.Rows)
            costs.push_back(row[HistoryColumn::Cost]);
        return costs;
    }

    TTempDir Dir;
    std::optional<TFileStamp> Remembered;
    THistoryBuffer Buffer;
    TFixedDateTimeFormatter Formatter;
};

} // namespace

TEST_F(HistoryReaderTest, NoOrdinaryFileIsNoChange)
{
    std::filesystem::create_directory(Dir.Path() / "FOLDER.HIS");
    // In order: an empty path, a file not yet written, a directory and a device. None may yield a
    // read, whether or not a stamp is remembered.
    const std::string paths[] = {"", File(), (Dir.Path() / "FOLDER.HIS").string(), "/dev/null"};
    for (const std::string& path : paths) {
        for (const std::optional<TFileStamp>& remembered : {std::optional<TFileStamp>(), std::optional(TFileStamp{1, 2})}) {
            const THistoryLook look = ReadHistoryFile(path, remembered, Buffer, Formatter);
            EXPECT_EQ(look.Outcome, THistoryOutcome::Unchanged) << path;
            EXPECT_EQ(look.Heading, "");
            EXPECT_TRUE(look.Rows.empty());
        }
    }
}

TEST_F(HistoryReaderTest, FirstLookReadsHeadingAndEntries)
{
    std::vector<THistoryEntry> entries = NumberedEntries(3);
    // The single byte 0x82 must come out as an accented e in UTF-8. The escape ends at the v
    // because that is no hex digit; a following letter from a to f would be taken into it.
    entries[1].SystemName = "Gen\x82ve";
    WriteHistoryFile(File(), PackedHeader(), entries);

    const THistoryLook look = Poll();
    ASSERT_EQ(look.Outcome, THistoryOutcome::Read);
    EXPECT_EQ(look.Stamp, RegularFileStamp(File()));
    EXPECT_EQ(look.Heading, PackedHeading);
    ASSERT_EQ(look.Rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(look.Rows[i], HistoryRowTexts(EncodeHistoryEntry(entries[i]), Formatter)) << i;
    EXPECT_EQ(look.Rows[1][HistoryColumn::System], "Gen\u00E9ve");
}

TEST_F(HistoryReaderTest, SameStampIsNotLookedAtEvenWhenTheContentsChanged)
{
    WriteNumbered(3);
    ASSERT_EQ(Poll().Outcome, THistoryOutcome::Read);
    const auto stamp = std::filesystem::last_write_time(File());

    WriteNumbered(5);
    // Putting the old time back hides the rewrite, although the file now holds five entries
    // instead of three: the stamp alone decides.
    std::filesystem::last_write_time(File(), stamp);
    {
        // Opening would fail now, so Unchanged proves the file was not opened.
        const TNoFreeDescriptors noOpen;
        EXPECT_EQ(Poll().Outcome, THistoryOutcome::Unchanged);
    }
    EXPECT_EQ(Poll().Outcome, THistoryOutcome::Unchanged);

    MoveStamp(std::chrono::seconds(1));
    const THistoryLook look = Poll();
    ASSERT_EQ(look.Outcome, THistoryOutcome::Read);
    EXPECT_EQ(Costs(look), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(HistoryReaderTest, TouchedFileIsReadAgain)
{
    WriteNumbered(2);
    ASSERT_EQ(Poll().Outcome, THistoryOutcome::Read);
    // Moving backwards shows that a differing stamp counts as a change, not just a newer one.
    MoveStamp(std::chrono::seconds(-1));
    const THistoryLook look = Poll();
    EXPECT_EQ(look.Outcome, THistoryOutcome::Read);
    EXPECT_EQ(Costs(look), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Poll().Outcome, THistoryOutcome::Unchanged);
}

TEST_F(HistoryReaderTest, ChangeWithinTheSameSecondIsSeen)
{
    WriteNumbered(2);
    // Starting on a whole second keeps the later 250 ms shift inside it. From a fraction of .900
    // the shift would reach the next second, and a comparison of whole seconds would pass as well.
    std::filesystem::last_write_time(File(), std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(File())));
    ASSERT_EQ(Poll().Outcome, THistoryOutcome::Read);
    const auto before = std::filesystem::last_write_time(File());
    MoveStamp(std::chrono::milliseconds(250));
    if (std::filesystem::last_write_time(File()) == before)
        GTEST_SKIP() << "the file system keeps whole seconds only";
    EXPECT_EQ(Poll().Outcome, THistoryOutcome::Read);
}

TEST_F(HistoryReaderTest, FileThatCannotBeOpenedGivesItsNewStamp)
{
    WriteNumbered(2);
    ASSERT_EQ(Poll().Outcome, THistoryOutcome::Read);
    MoveStamp(std::chrono::seconds(1));
    {
        const TNoFreeDescriptors noOpen;
        const THistoryLook look = Poll();
        EXPECT_EQ(look.Outcome, THistoryOutcome::OpenFailed);
        EXPECT_EQ(look.Stamp, RegularFileStamp(File()));
        EXPECT_TRUE(look.Rows.empty());
    }
    // The same contents are not read again until the stamp moves once more.
    EXPECT_EQ(Poll().Outcome, THistoryOutcome::Unchanged);
    MoveStamp(std::chrono::seconds(1));
    EXPECT_EQ(Poll().Outcome, THistoryOutcome::Read);
}

TEST_F(HistoryReaderTest, OnlyWholeRecordsBeyondTheHeaderGiveRowsAndOnlyTheNewest100)
{
    // Entries is the number of whole entries after the header once the file is cut to Size bytes.
    // FirstRecord is the cost expected in the first row, or 0 where no rows are expected.
    struct Case {
        int Entries;
        std::uintmax_t Size;
        bool HeadingRead;
        std::size_t Rows;
        int FirstRecord;
    };
    // Records are 102 bytes, header included. At 204 bytes there is one entry; at 205 the odd byte
    // costs all rows but not the heading. With 150 entries the newest 100 begin at 150 - 100 + 1 =
    // 51.
    const Case cases[] = {
        {0, 0, false, 0, 0},
        {0, 50, false, 0, 0},
        {0, 101, false, 0, 0},
        {0, 102, true, 0, 0},
        {1, 204, true, 1, 1},
        {1, 205, true, 0, 0},
        {3, 407, true, 0, 0},
        {100, 10302, true, 100, 1},
        {101, 10404, true, 100, 2},
        {150, 15402, true, 100, 51},
    };
    for (const Case& c : cases) {
        // One entry more than needed is written so that resizing always cuts real data. For size
        // 205, three records make 306 bytes, and the byte left past the second record comes from a
        // real entry.
        WriteHistoryFile(File(), PackedHeader(), NumberedEntries(c.Entries + 1));
        std::filesystem::resize_file(File(), c.Size);
        // Without a remembered stamp each case is read, even if two rewrites happen to get the
        // same file time.
        const THistoryLook look = ReadHistoryFile(File(), std::nullopt, Buffer, Formatter);
        ASSERT_EQ(look.Outcome, THistoryOutcome::Read) << c.Size;
        EXPECT_EQ(look.Heading, c.HeadingRead ? PackedHeading : NoHistoryInfoText) << c.Size;
        ASSERT_EQ(look.Rows.size(), c.Rows) << c.Size;
        for (std::size_t i = 0; i < c.Rows; ++i) {
            const int record = c.FirstRecord + static_cast<int>(i);
            ASSERT_EQ(look.Rows[i][HistoryColumn::Cost], std::to_string(record)) << c.Size << " row " << i;
            // Row i and Buffer[i] must describe the same record, oldest first.
            ASSERT_EQ(Buffer[i].Cost(), record);
        }
    }
}

TEST_F(HistoryReaderTest, LargeFileGivesItsNewest100WithoutItsOlderPart)
{
    // The header, a hole of never-written (zero) records, and the newest 100 written at the
    // end, numbered 1 to 100: a million entries, and files past 2 GiB and past 4 GiB.
    for (const std::uintmax_t records : {std::uintmax_t{1000001}, (std::uintmax_t{1} << 31) / HistoryRecordSize + 1,
                                         (std::uintmax_t{1} << 32) / HistoryRecordSize + 2}) {
        WriteHistoryFile(File(), PackedHeader(), {});
        // The length includes the header and leaves room for exactly 100 records; growing a file
        // this way fills it with zeros.
        std::filesystem::resize_file(File(), (records - 100) * HistoryRecordSize);
        {
            // The inner block closes the stream, so the tail is flushed before the size is checked
            // and the file is read.
            std::ofstream tail(File(), std::ios::binary | std::ios::app);
            for (const THistoryEntry& entry : NumberedEntries(100)) {
                const THistoryRecord record = EncodeHistoryEntry(entry);
                tail.write(reinterpret_cast<const char*>(record.Bytes.data()), HistoryRecordSize);
            }
        }
        ASSERT_EQ(std::filesystem::file_size(File()), records * HistoryRecordSize);
        const THistoryLook look = ReadHistoryFile(File(), std::nullopt, Buffer, Formatter);
        ASSERT_EQ(look.Outcome, THistoryOutcome::Read) << records;
        EXPECT_EQ(look.Heading, PackedHeading) << records;
        ASSERT_EQ(look.Rows.size(), 100U) << records;
        EXPECT_EQ(look.Rows.front()[HistoryColumn::Cost], "1") << records;
        EXPECT_EQ(look.Rows.back()[HistoryColumn::Cost], "100") << records;
    }
}

TEST_F(HistoryReaderTest, HeaderWithoutAShowableMomentStillLetsTheEntriesBeRead)
{
    THistoryEntry header = PackedHeader();
    // Hours run from 0 to 23, so 24 makes the moment unshowable and the heading falls back to
    // NoHistoryInfoText.
    header.End.Hour = 24;
    WriteHistoryFile(File(), header, NumberedEntries(2));
    const THistoryLook look = Poll();
    EXPECT_EQ(look.Heading, NoHistoryInfoText);
    EXPECT_EQ(Costs(look), (std::vector<std::string>{"1", "2"}));
}

TEST_F(HistoryReaderTest, EntryWithoutAShowableMomentOnlyLosesItsEndText)
{
    std::vector<THistoryEntry> entries = NumberedEntries(3);
    entries[1].End.Month = 13;
    WriteHistoryFile(File(), PackedHeader(), entries);
    const THistoryLook look = Poll();
    ASSERT_EQ(look.Rows.size(), 3u);
    EXPECT_EQ(look.Rows[0][HistoryColumn::End], "2024-05-06 at 07:08");
    EXPECT_EQ(look.Rows[1][HistoryColumn::End], "");
    EXPECT_EQ(look.Rows[1][HistoryColumn::Cost], "2");
    EXPECT_EQ(look.Rows[2][HistoryColumn::End], "2024-05-06 at 07:08");
}

TEST_F(HistoryReaderTest, EveryLookThatOpensTheFileClosesIt)
{
    const std::ptrdiff_t before = OpenDescriptors();
    // The sizes end a look at different points: a partial header, a header alone, a stray byte
    // after one entry, and two whole entries.
    const std::uintmax_t sizes[] = {50, 102, 205, 306};
    for (const std::uintmax_t size : sizes) {
        std::vector<THistoryEntry> entries = NumberedEntries(2);
        // Day 0 gives the first entry no showable end, so the 306-byte look also covers that case.
        entries[0].End.Day = 0;
        WriteHistoryFile(File(), PackedHeader(), entries);
        std::filesystem::resize_file(File(), size);
        ASSERT_EQ(ReadHistoryFile(File(), std::nullopt, Buffer, Formatter).Outcome, THistoryOutcome::Read);
        EXPECT_EQ(OpenDescriptors(), before) << size;
    }
}
