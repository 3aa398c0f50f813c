/*
 * Tests appending to and packing a history file by comparing its bytes before and after.
 * WriteHistoryFile lays down a header and numbered entries, AppendHistoryEntry or PackHistoryFile
 * then changes the file, and ReadBytes or ReadHistoryFile shows the result. An append may only add
 * bytes at the end, while a pack must put a new file under the old name. Each test has a folder of
 * its own, so leftover files can be counted.
 */
#include "HistoryWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <sys/stat.h>

#include "history/HistoryReader.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/HistoryFileWriter.h"
#include "support/TempDir.h"

namespace {

// Entries whose cost is their number, so a record tells which entry it is.
std::vector<THistoryEntry> NumberedEntries(int count)
{
    // Costs run from 1 to count, so count must stay within 65535, where the 16-bit cost would
    // wrap.
    std::vector<THistoryEntry> entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        entries[static_cast<std::size_t>(i)].Cost = static_cast<std::uint16_t>(i + 1);
    return entries;
}

THistoryRecord RecordAt(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    // Record 0 is the header, so entry n of NumberedEntries sits at index n. The caller must pass
    // at least index + 1 whole records.
    THistoryRecord record;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(index * HistoryRecordSize), HistoryRecordSize,
                record.Bytes.begin());
    return record;
}

class HistoryWriterTest : public ::testing::Test {
protected:
    std::string Name() const { return (Dir.Path() / "INBOUND.HIS").string(); }

    TTempDir Dir;
};

} // namespace

TEST_F(HistoryWriterTest, AppendAddsOneRecordAtTheEndAndTouchesNothingElse)
{
    WriteHistoryFile(Name(), {}, NumberedEntries(2));
    const auto before = ReadBytes(Name());
    THistoryEntry session;
    session.SystemName = "Northwind BBS";
    session.BytesSent = 4096;
    ASSERT_TRUE(AppendHistoryEntry(Name(), EncodeHistoryEntry(session)).Ok());

    const auto after = ReadBytes(Name());
    ASSERT_EQ(after.size(), before.size() + HistoryRecordSize);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    // The header and the two old entries take indexes 0 to 2, which puts the new one at 3.
    EXPECT_EQ(RecordAt(after, 3).Bytes, EncodeHistoryEntry(session).Bytes);
}

TEST_F(HistoryWriterTest, AFileOfPartRecordsIsNeitherAppendedToNorPacked)
{
    // An empty file counts as faulty too, since it lacks even the header.
    for (const std::size_t size : {std::size_t{0}, std::size_t{101}, std::size_t{205}}) {
        WriteBytes(Name(), std::vector<std::uint8_t>(size, 7));
        const TSimResult appended = AppendHistoryEntry(Name(), EncodeHistoryEntry({}));
        EXPECT_FALSE(appended.Ok()) << size;
        EXPECT_NE(appended.Error.find("not a history file"), std::string::npos) << appended.Error;
        EXPECT_FALSE(PackHistoryFile(Name(), 10, THistoryRecord::Header({2024, 1, 1, 0, 0, 0}, 1)).Ok()) << size;
        EXPECT_EQ(ReadBytes(Name()), std::vector<std::uint8_t>(size, 7)) << size;
    }
    // Appending must not create the file, as it would then start without a header.
    EXPECT_FALSE(AppendHistoryEntry((Dir.Path() / "MISSING.HIS").string(), {}).Ok());
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "MISSING.HIS"));
}

TEST_F(HistoryWriterTest, PackKeepsTheNewestEntriesUnderANewHeader)
{
    WriteHistoryFile(Name(), {}, NumberedEntries(120));
    ::chmod(Name().c_str(), 0640);
    const auto before = ReadBytes(Name());
    // Opened before the pack, this descriptor stays on the old file even after its name has gone
    // to a new one.
    const int held = ::open(Name().c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(PackHistoryFile(Name(), 50, THistoryRecord::Header({2024, 6, 3, 9, 30, 0}, 4)).Ok());

    THistoryBuffer buffer;
    const THistoryLook look = ReadHistoryFile(Name(), std::nullopt, buffer, TFixedDateTimeFormatter());
    ASSERT_EQ(look.Outcome, THistoryOutcome::Read);
    EXPECT_EQ(look.Heading, "History file created/packed on 2024-06-03 at 09:30 by task 4");
    ASSERT_EQ(look.Rows.size(), 50u);
    // Of the costs 1 to 120 the newest 50 remain, so the oldest one left is 120 - 50 + 1 = 71.
    EXPECT_EQ(look.Rows.front()[HistoryColumn::Cost], "71");
    EXPECT_EQ(look.Rows.back()[HistoryColumn::Cost], "120");

    struct stat status {};
    ASSERT_EQ(::stat(Name().c_str(), &status), 0);
    // The new file has to take over the mode set above instead of getting a default one.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1) << "no packing file is left";

    // A reader that had the file open still reads the whole old file: no pack happened under it.
    std::vector<std::uint8_t> heldBytes(before.size() + 1);
    // The buffer is one byte longer than the old file, so a file that had grown would return a
    // larger count.
    EXPECT_EQ(::pread(held, heldBytes.data(), heldBytes.size(), 0), static_cast<ssize_t>(before.size()));
    heldBytes.resize(before.size());
    EXPECT_EQ(heldBytes, before);
    ::close(held);
}

TEST_F(HistoryWriterTest, PackOfAShortFileKeepsEveryEntry)
{
    WriteHistoryFile(Name(), {}, NumberedEntries(3));
    const auto before = ReadBytes(Name());
    const THistoryRecord header = THistoryRecord::Header({2024, 6, 3, 9, 30, 0}, 4);
    ASSERT_TRUE(PackHistoryFile(Name(), 50, header).Ok());

    const auto after = ReadBytes(Name());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(RecordAt(after, 0).Bytes, header.Bytes);
    // Three entries are below the limit of 50, so only record 0 may differ.
    EXPECT_TRUE(std::equal(before.begin() + HistoryRecordSize, before.end(), after.begin() + HistoryRecordSize));

    // A file with nothing but a header packs to just the new header.
    WriteHistoryFile(Name(), {}, {});
    ASSERT_TRUE(PackHistoryFile(Name(), 50, header).Ok());
    EXPECT_EQ(ReadBytes(Name()), std::vector<std::uint8_t>(header.Bytes.begin(), header.Bytes.end()));
}
