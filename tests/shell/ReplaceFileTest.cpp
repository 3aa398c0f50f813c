/*
 * Checks that ReplaceFile puts the complete new content in place or returns false and leaves what
 * was there, with no temporary file in the folder. Failures are brought about by a file size
 * limit, a full or read-only file system, file permissions and paths where no file can be written.
 * After a refusal the tests look at the old content, the folder's listing or both.
 */
#include "shell/ReplaceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"

namespace {

class ReplaceFileTest : public ::testing::Test {
protected:
    // Sorted, because a directory iterator gives its entries in no fixed order and the tests
    // compare whole lists.
    [[nodiscard]] std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TTempDir Dir;
    // Uses Dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path File = Dir.Path() / "night.mpr";
};

} // namespace

TEST_F(ReplaceFileTest, CreatesOrReplacesTheWholeFile)
{
    ASSERT_TRUE(ReplaceFile(File.string(), "[Profile]\nMonitorCount=3\n"));
    EXPECT_EQ(ReadText(File), "[Profile]\nMonitorCount=3\n");
    // One character replaces 25, so a write over the old content without cutting it would leave a
    // tail.
    ASSERT_TRUE(ReplaceFile(File.string(), "x"));
    EXPECT_EQ(ReadText(File), "x");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, FailedWriteLeavesTheOldFileWhole)
{
    const std::string before(600, 'a');
    WriteText(File, before);
    {
        // The limit of 100 lies below the 700 characters to be written, so the write fails part of
        // the way. The block ends the limit before the checks.
        const TFileSizeLimit fullDisk(100);
        EXPECT_FALSE(ReplaceFile(File.string(), std::string(700, 'b')));
    }
    EXPECT_EQ(ReadText(File), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, KeepsPermissionsAndLinks)
{
    WriteText(File, "old");
    std::filesystem::permissions(File, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    const std::filesystem::path link = Dir.Path() / "link.mpr";
    std::filesystem::create_symlink(File, link);

    // Written through the link: a rename onto the link's own name would turn it into a plain file
    // and leave the target old.
    ASSERT_TRUE(ReplaceFile(link.string(), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(File), "new");
    EXPECT_EQ(std::filesystem::status(File).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(ReplaceFileTest, RefusesWhereNoFileCanBe)
{
    EXPECT_FALSE(ReplaceFile((Dir.Path() / "missing" / "night.mpr").string(), "x"));
    // A folder now bears the file's name and must survive; the listing at the end also shows that
    // "missing" was not created.
    std::filesystem::create_directory(File);
    EXPECT_FALSE(ReplaceFile(File.string(), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(File));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, ReadOnlyFileIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    WriteText(File, "old");
    // The folder stays writable, so a rename over the file would succeed; the refusal has to come
    // from the file's own mode.
    chmod(File.c_str(), S_IRUSR);
    EXPECT_FALSE(ReplaceFile(File.string(), "new"));
    EXPECT_EQ(ReadText(File), "old");
}

class ReplaceFileOnASmallDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Disk.Mounted())
            GTEST_SKIP() << "this machine allows no mounting";
        WriteText(File, Before);
    }

    TTempDir Dir;
    // Mounted inside Dir and declared after it, so it is destroyed first, before the folder that
    // holds the mount point.
    TSmallFileSystem Disk{Dir.Path() / "disk", 64 * 1024};
    std::filesystem::path File = Dir.Path() / "disk" / "TBVELMO.INI";
    std::string Before = "[Directories]\nDatabase=/srv/tb/\n";
};

TEST_F(ReplaceFileOnASmallDiskTest, FullDiskLeavesTheOldFileWholeAndNoTemporary)
{
    Disk.Fill();
    EXPECT_FALSE(ReplaceFile(File.string(), std::string(8192, 'b')));
    EXPECT_EQ(ReadText(File), Before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(File.parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // "filler" comes from Disk.Fill(); any further name would be a temporary left behind by the
    // failed write.
    EXPECT_EQ(names, (std::vector<std::string>{"TBVELMO.INI", "filler"}));
}

TEST_F(ReplaceFileOnASmallDiskTest, ReadOnlyFolderRefusesEvenTheSuperuser)
{
    // A read-only mount binds the superuser too, unlike file modes; both replacing a file and
    // creating one must fail.
    ASSERT_TRUE(Disk.MakeReadOnly());
    EXPECT_FALSE(ReplaceFile(File.string(), "new"));
    EXPECT_FALSE(ReplaceFile((File.parent_path() / "night.mpr").string(), "new"));
    EXPECT_EQ(ReadText(File), Before);
    EXPECT_FALSE(std::filesystem::exists(File.parent_path() / "night.mpr"));
}
