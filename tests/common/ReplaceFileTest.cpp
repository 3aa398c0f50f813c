/*
 * Checks that ReplaceFile either puts the whole new contents in place or leaves the old file
 * intact, with no temporary file left behind. The tests compare contents, folder listings and,
 * where it matters, inode numbers, which tell a file written in place from one exchanged for
 * another. Links, owners, permissions and full or read-only disks each get their own setup.
 */
#include "common/ReplaceFile.h"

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
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

// The user and group that own nothing.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

bool Replaced(const fs::path& file, const std::string& contents)
{
    // ReplaceFile's result converts to true on failure, so it is negated here to read as success.
    return !ReplaceFile(file.string(), contents);
}

ino_t Inode(const fs::path& file)
{
    struct stat status {};
    stat(file.c_str(), &status);
    return status.st_ino;
}

// Listing the folder exposes leftover temporary files. The names are sorted because a directory
// iterator gives no fixed order.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReplaceFileTest : public ::testing::Test {
protected:
    [[nodiscard]] std::vector<std::string> FolderEntries() const { return Entries(Dir.Path()); }

    TTempDir Dir;
    fs::path File = Dir.Path() / "night.mpr";
};

} // namespace

TEST_F(ReplaceFileTest, CreatesOrReplacesTheWholeFile)
{
    // The mask is fixed so that the mode of a new file is predictable: 0666 without 022 is 0644.
    const mode_t mask = umask(022);
    ASSERT_TRUE(Replaced(File, "[Profile]\nMonitorCount=3\n"));
    umask(mask);
    EXPECT_EQ(ReadText(File), "[Profile]\nMonitorCount=3\n");
    EXPECT_EQ(fs::status(File).permissions(), fs::perms(0644));
    ASSERT_TRUE(Replaced(File, "x"));
    EXPECT_EQ(ReadText(File), "x");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, FailedWriteLeavesTheOldFileWhole)
{
    const std::string before(600, 'a');
    WriteText(File, before);
    {
        // The limit of 100 bytes is below the 700 to be written, so the new contents cannot be
        // completed.
        const TFileSizeLimit fullDisk(100);
        EXPECT_FALSE(Replaced(File, std::string(700, 'b')));
    }
    EXPECT_EQ(ReadText(File), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, KeepsPermissionsAndLinks)
{
    WriteText(File, "old");
    fs::permissions(File, fs::perms(0640));
    fs::create_directory(Dir.Path() / "links");
    // A relative link to a link: the file at the end of the chain is the one replaced.
    fs::create_symlink("../night.mpr", Dir.Path() / "links" / "first.mpr");
    fs::create_symlink("first.mpr", Dir.Path() / "links" / "second.mpr");

    // Both links must stay links, and the file's own 0640 must survive instead of a new file's
    // default mode.
    ASSERT_TRUE(Replaced(Dir.Path() / "links" / "second.mpr", "new"));
    EXPECT_TRUE(fs::is_symlink(Dir.Path() / "links" / "second.mpr"));
    EXPECT_TRUE(fs::is_symlink(Dir.Path() / "links" / "first.mpr"));
    EXPECT_EQ(ReadText(File), "new");
    EXPECT_EQ(fs::status(File).permissions(), fs::perms(0640));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"links", "night.mpr"}));
}

TEST_F(ReplaceFileTest, LinkToAMissingFileMakesThatFile)
{
    const fs::path link = Dir.Path() / "link.mpr";
    fs::create_symlink("night.mpr", link);
    ASSERT_TRUE(Replaced(link, "new"));
    // Renaming over the link itself would turn it into a plain file and leave its target missing.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(File), "new");
}

TEST_F(ReplaceFileTest, EveryHardLinkSeesTheChange)
{
    WriteText(File, "old");
    const fs::path other = Dir.Path() / "other.mpr";
    fs::create_hard_link(File, other);
    ASSERT_TRUE(Replaced(other, "new, and longer than before"));
    EXPECT_EQ(ReadText(File), "new, and longer than before");
    // Two names share one inode, so renaming a new file over one name would leave the other with
    // the old contents.
    EXPECT_EQ(Inode(File), Inode(other));
    // Shorter contents also show that the tail of the longer text is cut off when writing in
    // place.
    ASSERT_TRUE(Replaced(File, "short"));
    EXPECT_EQ(ReadText(other), "short");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"night.mpr", "other.mpr"}));
}

TEST_F(ReplaceFileTest, RefusesWhereNoFileCanBe)
{
    EXPECT_FALSE(Replaced(Dir.Path() / "missing" / "night.mpr", "x"));
    fs::create_directory(File);
    EXPECT_FALSE(Replaced(File, "x"));
    EXPECT_TRUE(fs::is_directory(File));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, FifoIsRefusedWithoutWaiting)
{
    // Opening a FIFO for writing normally blocks until a reader appears, and none does here, so a
    // plain open would hang the test.
    ASSERT_EQ(mkfifo(File.c_str(), 0600), 0);
    EXPECT_FALSE(Replaced(File, "x"));
    EXPECT_TRUE(fs::is_fifo(File));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, ReadOnlyFileIsRefused)
{
    WriteText(File, "old");
    fs::permissions(File, fs::perms::owner_read);
    // Permission bits do not stop the superuser, so the refusal can only be seen without those
    // rights. The file is prepared before they are given up.
    const TUnprivileged asAnyUser;
    EXPECT_FALSE(Replaced(File, "new"));
    EXPECT_EQ(ReadText(File), "old");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
}

TEST_F(ReplaceFileTest, FolderThatRefusesNewFilesGetsTheFileWrittenInPlace)
{
    WriteText(File, std::string(600, 'a'));
    // Mode 0555 forbids new names in the folder, so no temporary file can be made beside the old
    // one, though the file itself stays writable.
    fs::permissions(Dir.Path(), fs::perms(0555));
    const TUnprivileged asAnyUser;
    const ino_t before = Inode(File);
    ASSERT_TRUE(Replaced(File, "new"));
    EXPECT_EQ(ReadText(File), "new");
    // The unchanged inode proves that the old file was written into, not exchanged.
    EXPECT_EQ(Inode(File), before);
    ASSERT_TRUE(Replaced(File, std::string(900, 'c')));
    EXPECT_EQ(ReadText(File), std::string(900, 'c'));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"night.mpr"});
    // Nor may a file be made there.
    EXPECT_FALSE(Replaced(Dir.Path() / "day.mpr", "new"));
}

TEST_F(ReplaceFileTest, FailedWriteInPlacePutsTheOldBytesBack)
{
    const std::string before(600, 'a');
    WriteText(File, before);
    fs::permissions(Dir.Path(), fs::perms(0555));
    const TUnprivileged asAnyUser;
    {
        // The limit of 650 lies between the sizes: the 700 new bytes fail after old ones may have
        // been overwritten, while the 600 old bytes still fit when put back.
        const TFileSizeLimit fullDisk(650);
        EXPECT_FALSE(Replaced(File, std::string(700, 'b')));
    }
    EXPECT_EQ(ReadText(File), before);
}

class ReplaceAnotherUsersFileTest : public ReplaceFileTest {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, where chown would fail.
        if (geteuid() != 0)
            GTEST_SKIP() << "only the superuser can give a file to another user";
    }
};

TEST_F(ReplaceAnotherUsersFileTest, FileKeepsItsOwner)
{
    WriteText(File, "old");
    ASSERT_EQ(chown(File.c_str(), Nobody, NoGroup), 0);
    fs::permissions(File, fs::perms(0640));
    ASSERT_TRUE(Replaced(File, "new"));
    struct stat status {};
    ASSERT_EQ(stat(File.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, Nobody);
    EXPECT_EQ(status.st_gid, NoGroup);
    // The mask drops the file type bits and keeps the permissions with the set-ID and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(ReadText(File), "new");
}

TEST_F(ReplaceAnotherUsersFileTest, StickyFolderThatRefusesTheRenameGetsTheFileWrittenInPlace)
{
    // Anyone may add files here, but only the owner of a file may rename over it.
    const fs::path shared = Dir.Path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), Nobody, NoGroup), 0);
    // The leading 1 is the sticky bit. A temporary file can therefore be created here but not
    // renamed over another user's file, while mode 0666 still allows writing into it.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const fs::path file = shared / "TBVELMO.INI";
    WriteText(file, "[Options]\nHideMenu=0\n");
    ASSERT_EQ(chown(file.c_str(), Nobody, NoGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    const ino_t before = Inode(file);

    const TUnprivileged asAnyUser;
    ASSERT_TRUE(Replaced(file, "[Options]\nHideMenu=1\n"));
    EXPECT_EQ(ReadText(file), "[Options]\nHideMenu=1\n");
    EXPECT_EQ(Inode(file), before);
    // The temporary file made before the refused rename must be gone as well.
    EXPECT_EQ(Entries(shared), std::vector<std::string>{"TBVELMO.INI"});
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
    // Declared after Dir, the disk is destroyed before the folder that holds its mount point.
    TSmallFileSystem Disk{Dir.Path() / "disk", 64 * 1024};
    fs::path File = Dir.Path() / "disk" / "TBVELMO.INI";
    std::string Before = "[Directories]\nDatabase=/srv/tb/\n";
};

TEST_F(ReplaceFileOnASmallDiskTest, FullDiskLeavesTheOldFileWholeAndNoTemporary)
{
    // The disk is filled only after SetUp has written the old file, so the 8192 new bytes find no
    // room; the filler accounts for the second name in the listing.
    Disk.Fill();
    EXPECT_FALSE(Replaced(File, std::string(8192, 'b')));
    EXPECT_EQ(ReadText(File), Before);
    EXPECT_EQ(Entries(File.parent_path()), (std::vector<std::string>{"TBVELMO.INI", "filler"}));
}

TEST_F(ReplaceFileOnASmallDiskTest, ReadOnlyFolderRefusesEvenTheSuperuser)
{
    // Unlike permission bits, a read-only file system also stops the superuser, both for replacing
    // a file and for making a new one.
    ASSERT_TRUE(Disk.MakeReadOnly());
    EXPECT_FALSE(Replaced(File, "new"));
    EXPECT_FALSE(Replaced(File.parent_path() / "night.mpr", "new"));
    EXPECT_EQ(ReadText(File), Before);
    EXPECT_FALSE(fs::exists(File.parent_path() / "night.mpr"));
}
