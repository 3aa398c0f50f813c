/*
 * Tests the shared file calls against a real ten-byte file: which arguments are refused, how
 * system errors become FileError, and what open, seek, read, write, lock and close answer.
 * FileError is a global that successful calls leave as it was, so tests reset it before a call
 * whose error they check. The first tests need no file and look only at the error tables, the
 * texts and the open mode bits.
 */
#include "filelayer/SharedFile.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"

namespace {

class SharedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileError = 0;
        // Each byte holds its offset plus one, so a value read back tells where in the file it
        // came from.
        WriteBytes(Dir.Path() / "data.bin", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }

    std::string DataFile() const { return (Dir.Path() / "data.bin").string(); }

    TTempDir Dir;
    TSharedFile File;
};

} // namespace

TEST(ErrorCodes, MapOsErrorBothColumns)
{
    struct Row {
        std::uint32_t Os;
        std::uint16_t Dos;
        std::uint16_t Extended;
    };
    // 65535 stands for no entry in that column. Code 19 has only an extended value, 16, while 1
    // and 110 have neither.
    const Row rows[] = {{2, 1, 1},        {3, 2, 2},        {4, 6, 6},        {5, 5, 5},   {6, 12, 12},
                        {19, 65535, 16},  {26, 65535, 18},  {29, 65535, 3},   {32, 65535, 10},
                        {33, 65535, 17},  {80, 14, 14},     {131, 65535, 8},  {132, 65535, 19},
                        {1, 65535, 65535}, {110, 65535, 65535}};
    for (const Row& row : rows) {
        EXPECT_EQ(MapOsError(row.Os, TErrorTable::Dos), row.Dos) << row.Os;
        EXPECT_EQ(MapOsError(row.Os, TErrorTable::Extended), row.Extended) << row.Os;
    }
}

TEST(ErrorCodes, UnmappedCodeIsKept)
{
    UnmappedOsError = 0;
    MapOsError(2);
    EXPECT_EQ(UnmappedOsError, 0u);
    MapOsError(110);
    EXPECT_EQ(UnmappedOsError, 110u);
    // 33 has the extended value 17 but nothing in the Dos column, so a lookup there counts as
    // unmapped and replaces the 110 kept before.
    MapOsError(33, TErrorTable::Dos);
    EXPECT_EQ(UnmappedOsError, 33u);
}

TEST(ErrorCodes, Texts)
{
    EXPECT_EQ(ErrorText(1), "File not found");
    EXPECT_EQ(ErrorText(9), "(LYR) Invalid call parameters");
    EXPECT_EQ(ErrorText(11), "(LYR) Invalid file handle (not open for I/O)");
    EXPECT_EQ(ErrorText(17), "Locking violation");
    EXPECT_EQ(ErrorText(20), "Invalid format");
    EXPECT_EQ(ErrorText(65535), "Unknown error");
    EXPECT_EQ(ErrorText(21), "Unknown error");
}

TEST(OpenModeBits, AccessAndSharingPrecedence)
{
    // The expected values add up from parts: 0x80 whenever an access is given, 0x40 for
    // shDenyNone, and 2 for opReadWrite, which makes 0xC2.
    EXPECT_EQ(OpenModeBits(opReadWrite | shDenyNone), 0xC2);
    EXPECT_EQ(OpenModeBits(opRead | shDenyNone), 0xC0);
    // With all three accesses given opRead wins and adds nothing, which leaves 0x80.
    EXPECT_EQ(OpenModeBits(opRead | opReadWrite | opWrite), 0x80);
    // shDenyRead wins over shDenyAll: 0x80 + 0x30 + 1 for opWrite. In the next line shDenyWrite
    // wins over it as well: 0x80 + 0x20 + 2.
    EXPECT_EQ(OpenModeBits(opWrite | shDenyAll | shDenyRead), 0xB1);
    EXPECT_EQ(OpenModeBits(opReadWrite | shDenyWrite | shDenyAll), 0xA2);
    // Sharing without any access gives 0, not the sharing bits alone.
    EXPECT_EQ(OpenModeBits(shDenyNone), 0);
}

TEST_F(SharedFileTest, RefusedArgumentsNeverReachTheSystem)
{
    const std::string created = (Dir.Path() / "new.bin").string();
    // None of these flags names an access, so the open is refused before the name matters. The
    // check at the end shows that no file was made.
    for (std::uint32_t flags : {0u, shDenyNone, shDenyNone | shDenyAll}) {
        FileError = 0;
        EXPECT_FALSE(SharedOpen(created, flags, &File));
        EXPECT_EQ(FileError, feInvalidParameters);
    }
    FileError = 0;
    EXPECT_FALSE(SharedOpen("", opRead, &File));
    EXPECT_EQ(FileError, feInvalidParameters);
    FileError = 0;
    EXPECT_FALSE(SharedOpen(DataFile(), opRead, nullptr));
    EXPECT_EQ(FileError, feInvalidParameters);
    FileError = 0;
    EXPECT_FALSE(SharedOpen(std::string(256, 'a'), opRead, &File));
    EXPECT_EQ(FileError, feInvalidParameters);
    EXPECT_FALSE(std::filesystem::exists(created));
}

TEST_F(SharedFileTest, NeverCreatesAFile)
{
    const std::string missing = (Dir.Path() / "missing.bin").string();
    EXPECT_FALSE(SharedOpen(missing, opReadWrite | shDenyNone, &File));
    EXPECT_EQ(FileError, feFileNotFound);
    // 2 is the system's ENOENT, kept beside the mapped feFileNotFound.
    EXPECT_EQ(File.LastOsError, 2u);
    EXPECT_FALSE(File.IsOpen);
    EXPECT_EQ(File.Handle, -1);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(SharedFileTest, MissingFolderIsPathNotFound)
{
    EXPECT_FALSE(SharedOpen((Dir.Path() / "nowhere" / "file.bin").string(), opRead, &File));
    EXPECT_EQ(FileError, fePathNotFound);
}

TEST_F(SharedFileTest, FolderOpenedForWritingIsAccessDenied)
{
    EXPECT_FALSE(SharedOpen(Dir.Path().string(), opReadWrite | shDenyNone, &File));
    EXPECT_EQ(FileError, feAccessDenied);
}

// A FIFO would block the open for ever (for reading) or every read (for writing).
TEST_F(SharedFileTest, FilesThatAreNotRegularAreRefusedWithoutWaiting)
{
    const std::string fifo = (Dir.Path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/null")})
        for (const std::uint32_t access : {opRead, opReadWrite}) {
            // The pass before left the same error behind; without this reset a call that set
            // nothing would still seem right.
            FileError = 0;
            EXPECT_FALSE(SharedOpen(name, access | shDenyNone, &File)) << name << access;
            EXPECT_EQ(FileError, feFileIsDevice) << name << access;
            EXPECT_EQ(ErrorText(FileError), "File is device");
            EXPECT_FALSE(File.IsOpen);
        }
}

TEST_F(SharedFileTest, OperationsOnAClosedFileAnswerNotOpen)
{
    std::uint8_t buffer[4];
    // Each entry turns its call's own way of failing into true: seek has a failure value of its
    // own, read and write share another, and close and lock answer false.
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"seek", [&] { return SharedSeek(&File, 0, 0) == SharedSeekFailure; }},
        {"read", [&] { return SharedRead(&File, buffer, 4) == SharedFailure; }},
        {"write", [&] { return SharedWrite(&File, buffer, 4) == SharedFailure; }},
        {"close", [&] { return !SharedClose(&File); }},
        {"lock", [&] { return !SharedLockRange(&File, 0, 4, std::chrono::milliseconds(0)); }},
    };
    for (const auto& [name, call] : calls) {
        FileError = 0;
        EXPECT_TRUE(call()) << name;
        EXPECT_EQ(FileError, feNotOpen) << name;
    }
    FileError = 0;
    // A null file is a wrong parameter, not a file that is not open, so the error differs from the
    // one above.
    EXPECT_EQ(SharedRead(nullptr, buffer, 4), SharedFailure);
    EXPECT_EQ(FileError, feInvalidParameters);
}

TEST_F(SharedFileTest, OpenRecordsNameAndMode)
{
    ASSERT_TRUE(SharedOpen(DataFile(), opRead | opReadWrite | shDenyNone, &File));
    EXPECT_TRUE(File.IsOpen);
    EXPECT_EQ(File.Name, DataFile());
    EXPECT_EQ(File.Mode, 0xC0);
    EXPECT_EQ(File.LastOsError, 0u);
    // opRead won over opReadWrite: the file cannot be written.
    const std::uint8_t byte = 0;
    EXPECT_EQ(SharedWrite(&File, &byte, 1), SharedFailure);
    EXPECT_EQ(FileError, feAccessDenied);
    EXPECT_TRUE(SharedClose(&File));
    EXPECT_FALSE(File.IsOpen);
}

TEST_F(SharedFileTest, ShortReadAnswersCountAndReadError)
{
    ASSERT_TRUE(SharedOpen(DataFile(), opRead | shDenyNone, &File));
    std::uint8_t buffer[8]{};
    // Three bytes before the end of ten is offset 7. Asking for 8 bytes there delivers 8, 9 and
    // 10, and the short count comes together with feReadError.
    EXPECT_EQ(SharedSeek(&File, -3, 2), 7u);
    FileError = 0;
    EXPECT_EQ(SharedRead(&File, buffer, 8), 3u);
    EXPECT_EQ(FileError, feReadError);
    EXPECT_EQ(buffer[0], 8);
    EXPECT_EQ(buffer[2], 10);
    FileError = 0;
    // At the end of the file the answer is a count of 0, not SharedFailure; only FileError tells
    // that bytes were missing.
    EXPECT_EQ(SharedRead(&File, buffer, 8), 0u);
    EXPECT_EQ(FileError, feReadError);
}

TEST_F(SharedFileTest, SuccessLeavesFileErrorAlone)
{
    ASSERT_TRUE(SharedOpen(DataFile(), opRead | shDenyNone, &File));
    // A leftover error is planted here, and it must survive three successful calls.
    FileError = feSeekError;
    std::uint8_t buffer[4];
    EXPECT_EQ(SharedSeek(&File, 2, 0), 2u);
    EXPECT_EQ(SharedRead(&File, buffer, 4), 4u);
    EXPECT_EQ(buffer[0], 3);
    // The read moved the position from 2 to 6, so one further from the current place is 7.
    EXPECT_EQ(SharedSeek(&File, 1, 1), 7u);
    EXPECT_EQ(FileError, feSeekError);
}

TEST_F(SharedFileTest, SeekBeforeTheStartFails)
{
    ASSERT_TRUE(SharedOpen(DataFile(), opRead, &File));
    // 11 before the end of a ten-byte file would be offset -1.
    EXPECT_EQ(SharedSeek(&File, -11, 2), SharedSeekFailure);
    EXPECT_EQ(FileError, feSeekError);
    EXPECT_EQ(SharedSeek(&File, 0, 3), SharedSeekFailure);
    EXPECT_EQ(FileError, feInvalidParameters);
    // Asks for the current position: neither refused seek has moved it from 0.
    EXPECT_EQ(SharedSeek(&File, 0, 1), 0u);
}

TEST_F(SharedFileTest, WriteGoesWhereTheSeekPointed)
{
    ASSERT_TRUE(SharedOpen(DataFile(), opReadWrite | shDenyNone, &File));
    const std::uint8_t bytes[] = {0xAA, 0xBB};
    // Offset 9 is the last byte: 0xAA replaces the 10 and 0xBB makes the file one byte longer.
    ASSERT_EQ(SharedSeek(&File, 9, 0), 9u);
    EXPECT_EQ(SharedWrite(&File, bytes, 2), 2u);
    // A null buffer is accepted when there is nothing to write; with a count of 1 it is refused.
    EXPECT_EQ(SharedWrite(&File, nullptr, 0), 0u);
    EXPECT_TRUE(SharedClose(&File));
    EXPECT_EQ(ReadBytes(DataFile()), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0xAA, 0xBB}));
}

TEST_F(SharedFileTest, WriteWithoutBufferIsRefused)
{
    ASSERT_TRUE(SharedOpen(DataFile(), opReadWrite, &File));
    EXPECT_EQ(SharedWrite(&File, nullptr, 1), SharedFailure);
    EXPECT_EQ(FileError, feInvalidParameters);
}

TEST_F(SharedFileTest, LockHeldByAnotherOpenTimesOut)
{
    TSharedFile other;
    ASSERT_TRUE(SharedOpen(DataFile(), opReadWrite | shDenyNone, &File));
    ASSERT_TRUE(SharedOpen(DataFile(), opReadWrite | shDenyNone, &other));
    // Locks bytes 2 to 5. Byte 4 is therefore taken for the other open, while 6 and 7 lie just
    // behind the range and are free. Both opens are in one process, so the lock has to belong to
    // the open file, not to the process.
    ASSERT_TRUE(SharedLockRange(&File, 2, 4, std::chrono::milliseconds(0)));
    EXPECT_FALSE(SharedLockRange(&other, 4, 1, std::chrono::milliseconds(50)));
    EXPECT_EQ(FileError, feLockingViolation);
    EXPECT_TRUE(SharedLockRange(&other, 6, 2, std::chrono::milliseconds(0)));
    SharedClose(&File);
    // Closing the first file gave up its lock, so the range refused before can now be had without
    // waiting.
    EXPECT_TRUE(SharedLockRange(&other, 4, 1, std::chrono::milliseconds(0)));
    SharedClose(&other);
}
