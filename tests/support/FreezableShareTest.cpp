/*
 * Checks which accesses through a mounted share wait while it is frozen, and what they see once it
 * goes on. The tests change files through Disk(), behind the share's back, and look at them
 * through Mount(). An access that may block runs on a second thread or in a child process, so the
 * test's own thread stays free to thaw or unmount. The usual order is Freeze, start the access,
 * WaitHeld until the share holds it, check that it has not finished, then Thaw and compare the
 * result.
 */
#include "support/FreezableShare.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/RunProcess.h"
#include "support/ShareFixture.h"

using namespace std::chrono_literals;

namespace {

// What a program sees of one file through the share, as one text: its size, its contents or
// the names of a folder.
using TAccess = std::function<std::string(const std::filesystem::path& file)>;

std::string SizeByStat(const std::filesystem::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? std::to_string(info.st_size) : "no file";
}

// Lists the folder that holds the file, not the file itself, so it can share the TAccess
// signature. The set sorts the names because a directory iterator promises no order: "more" and
// "data" always give "data;more;".
std::string Listing(const std::filesystem::path& file)
{
    std::set<std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        sorted.insert(entry.path().filename().string());
    std::string names;
    for (const std::string& name : sorted)
        names += name + ";";
    return names;
}

// Returns as soon as the access is ready, so only an expected "not finished" costs the full wait.
bool Finished(const std::future<std::string>& access, std::chrono::milliseconds wait)
{
    return access.wait_for(wait) == std::future_status::ready;
}

// The first bytes of an open file, or nothing when the read fails.
std::string ReadAt(int fd)
{
    char bytes[16] = {};
    // Reading at offset 0 leaves the file position alone. The 16 bytes are enough for the short
    // texts these tests write.
    const ssize_t count = ::pread(fd, bytes, sizeof bytes, 0);
    return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : std::string();
}

// A mounted file system has a device number of its own, so a mount point differs from its parent
// folder. The answer is also false when either folder cannot be looked up.
bool IsMountPoint(const std::filesystem::path& folder)
{
    struct stat inner {};
    struct stat outer {};
    return ::stat(folder.c_str(), &inner) == 0 && ::stat(folder.parent_path().c_str(), &outer) == 0 &&
           inner.st_dev != outer.st_dev;
}

class FreezableShareTest : public ShareFixture {};

} // namespace

TEST_F(FreezableShareTest, EveryAccessWaitsWhileFrozenAndSeesTheDiskAsItIsAtTheThaw)
{
    struct TCase {
        const char* Name;
        TAccess Access;
        std::string Before;
        std::string After;
    };
    // The sizes are the lengths of the two texts: "old" has 3 bytes, "changed" has 7.
    const std::vector<TCase> cases = {
        {"stat", SizeByStat, "3", "7"},
        {"open and read", [](const auto& file) { return ReadText(file); }, "old", "changed"},
        {"listing", Listing, "data;", "data;more;"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous case left this file behind; with it the listing would start as "data;more;"
        // instead of "data;".
        std::filesystem::remove(Disk() / "more");
        WriteText(Disk() / "data", "old");
        // This access also gives every cache on the way a chance to keep the old answer, which
        // would then show up as a wrong After.
        EXPECT_EQ(c.Access(Mount() / "data"), c.Before);

        Share->Freeze();
        auto access = std::async(std::launch::async, c.Access, Mount() / "data");
        // Without this wait the check below could pass merely because the thread had not reached
        // the share yet.
        ASSERT_TRUE(Share->WaitHeld(1, 5s));
        EXPECT_FALSE(Finished(access, 300ms));
        // The disk changes only after the request is held, so After can come only from an answer
        // made at the thaw.
        WriteText(Disk() / "data", "changed");
        WriteText(Disk() / "more", "");
        Share->Thaw();
        ASSERT_TRUE(Finished(access, 5s));
        EXPECT_EQ(access.get(), c.After);
    }
}

TEST_F(FreezableShareTest, ChangesMadeThroughTheShareReachTheDisk)
{
    std::filesystem::create_directory(Mount() / "folder");
    WriteText(Mount() / "folder" / "written", "through the share");
    std::filesystem::create_symlink("written", Mount() / "folder" / "link");
    EXPECT_EQ(std::filesystem::read_symlink(Mount() / "folder" / "link"), "written");
    EXPECT_EQ(ReadText(Mount() / "folder" / "link"), "through the share");
    std::filesystem::rename(Mount() / "folder" / "written", Mount() / "folder" / "renamed");
    // Keeps the first 7 bytes of "through the share", which leaves "through".
    std::filesystem::resize_file(Mount() / "folder" / "renamed", 7);
    std::filesystem::remove(Mount() / "folder" / "link");

    EXPECT_EQ(ReadText(Disk() / "folder" / "renamed"), "through");
    EXPECT_EQ(Listing(Disk() / "folder" / "renamed"), "renamed;");
    std::filesystem::remove_all(Mount() / "folder");
    EXPECT_FALSE(std::filesystem::exists(Disk() / "folder"));
}

TEST_F(FreezableShareTest, ReadOfAFileOpenBeforeTheFreezeWaitsButItsCloseDoesNot)
{
    WriteText(Disk() / "data", "contents");
    const int fd = ::open((Mount() / "data").c_str(), O_RDONLY);
    ASSERT_NE(fd, -1);

    Share->Freeze();
    auto read = std::async(std::launch::async, [fd] { return ReadAt(fd); });
    ASSERT_TRUE(Share->WaitHeld(1, 5s));
    EXPECT_FALSE(Finished(read, 300ms));
    Share->Thaw();
    ASSERT_TRUE(Finished(read, 5s));
    EXPECT_EQ(read.get(), "contents");

    // Frozen again with the same descriptor still open, so the only difference from the read above
    // is the kind of request.
    Share->Freeze();
    auto close = std::async(std::launch::async, [fd] { return std::to_string(::close(fd)); });
    EXPECT_TRUE(Finished(close, 5s));
    EXPECT_EQ(close.get(), "0");
    EXPECT_EQ(Share->Held(), 0u);
}

TEST_F(FreezableShareTest, UnmountsWhileFrozenAndLetsTheWaitingProgramGoOn)
{
    WriteText(Disk() / "data", "contents");
    ASSERT_TRUE(IsMountPoint(Mount()));
    const int fd = ::open((Mount() / "data").c_str(), O_RDONLY);
    ASSERT_NE(fd, -1);
    Share->Freeze();
    auto read = std::async(std::launch::async, [fd] { return ReadAt(fd); });
    ASSERT_TRUE(Share->WaitHeld(1, 5s));

    // Destroys the share while a read is still held. The read has to come back with the data: a
    // failed one would give an empty text from ReadAt.
    Share.reset();
    ASSERT_TRUE(Finished(read, 5s));
    EXPECT_EQ(read.get(), "contents");
    EXPECT_FALSE(IsMountPoint(Mount()));
    // The connection is gone: the close reports it, and frees the descriptor all the same.
    ::close(fd);
}

TEST_F(FreezableShareTest, AProgramKilledWhileItWaitsEndsAtOnce)
{
    WriteText(Disk() / "data", "contents");
    Share->Freeze();
    // A process of its own is needed here, as SIGKILL ends a whole process and not one thread.
    const pid_t reader = StartTogether(1, "/bin/cat", {(Mount() / "data").string()}, {}).front();
    ASSERT_TRUE(Share->WaitHeld(1, 5s));
    ::kill(reader, SIGKILL);

    // Polls with WNOHANG, since a blocking waitpid would hang the test if the reader did not end.
    // The call that returns the reader's id also reaps it, so WaitProcess below is only for a
    // reader that outlived the 2 seconds.
    bool ended = false;
    for (const auto until = std::chrono::steady_clock::now() + 2s; !ended && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(10ms))
        ended = ::waitpid(reader, nullptr, WNOHANG) == reader;
    EXPECT_TRUE(ended);
    EXPECT_EQ(Share->Held(), 0u);
    Share->Thaw();
    if (!ended)
        WaitProcess(reader);
}

TEST_F(FreezableShareTest, AFileRenamedOverOnTheDiskIsAnotherFileOnTheShare)
{
    WriteText(Disk() / "data", "first");
    const int held = ::open((Mount() / "data").c_str(), O_RDONLY);
    ASSERT_NE(held, -1);
    struct stat before {};
    ASSERT_EQ(::fstat(held, &before), 0);

    WriteText(Disk() / "new", "second");
    std::filesystem::rename(Disk() / "new", Disk() / "data");
    struct stat now {};
    ASSERT_EQ(::stat((Mount() / "data").c_str(), &now), 0);
    // The rename gave the name to another file, while the open descriptor stays with the first
    // one; the two inode numbers must tell them apart.
    EXPECT_NE(now.st_ino, before.st_ino);
    EXPECT_EQ(ReadText(Mount() / "data"), "second");

    EXPECT_EQ(ReadAt(held), "first");
    ::close(held);
}
