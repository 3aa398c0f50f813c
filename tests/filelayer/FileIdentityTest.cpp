/*
 * Checks how a file identity taken from an open handle compares with what the same name leads to
 * after the file is changed, replaced or deleted. Each case gets its own folder and keeps the
 * handle open across its change.
 */
#include "filelayer/FileIdentity.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempDir.h"

TEST(FileIdentityTest, TheNameIsFollowedToTheFileUnderItNow)
{
    struct TCase {
        const char* Name;
        std::function<void(const std::filesystem::path& file)> Change;
        TNameCheck Expected;
    };
    const std::vector<TCase> cases = {
        {"rewritten in place", [](const auto& file) { WriteText(file, "rewritten"); }, TNameCheck::SameFile},
        {"renamed over",
         [](const auto& file) {
             // The new file is written under a sibling name and moved over the old one, so the
             // name never goes missing, yet it leads to a different file.
             WriteText(file.string() + ".new", "new");
             std::filesystem::rename(file.string() + ".new", file);
         },
         TNameCheck::OtherFile},
        {"deleted", [](const auto& file) { std::filesystem::remove(file); }, TNameCheck::NoFile},
        {"deleted and made anew",
         [](const auto& file) {
             std::filesystem::remove(file);
             WriteText(file, "anew");
         },
         TNameCheck::OtherFile},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempDir dir;
        const std::filesystem::path file = dir.Path() / "ACTMONDB.TB";
        WriteText(file, "first");
        const int handle = ::open(file.c_str(), O_RDONLY);
        ASSERT_NE(handle, -1);
        const std::optional<TFileIdentity> held = IdentityOfHandle(handle);
        ASSERT_TRUE(held);
        EXPECT_EQ(IdentityOfPath(file), held);
        EXPECT_EQ(CheckName(file, *held), TNameCheck::SameFile);

        // The open handle keeps the deleted file's inode in use, so a file made anew cannot be
        // given the same number and pass for the old one.
        c.Change(file);
        EXPECT_EQ(CheckName(file, *held), c.Expected);
        // The open file stays the one it was.
        EXPECT_EQ(IdentityOfHandle(handle), held);
        ::close(handle);
    }
}

TEST(FileIdentityTest, NoHandleAndNoFileHaveNoIdentity)
{
    const TTempDir dir;
    EXPECT_FALSE(IdentityOfHandle(-1));
    EXPECT_FALSE(IdentityOfPath((dir.Path() / "missing").string()));
}
