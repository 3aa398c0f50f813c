/*
 * Checks the rules by which a folder picked by the user is accepted or refused, and the path
 * helpers around them. ChooseFolder answers with a pair, the accepted path and an error text, of
 * which at most one is filled. The tests build real files, folders and links in temporary folders,
 * since the rules depend on what lies on disk and on access rights.
 */
#include "shell/FolderChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <unistd.h>

#include "shell/FileWritable.h"
#include "shell/FolderPart.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace {

// The two refusals are compared as whole texts, so a change of wording must be made here too.
const std::string NoDatabase = "The selected directory does not contain an ACTMONDB.TB file!";
const std::string NoHistory = "The selected directory does not contain any history (*.HIS) files!";

} // namespace

TEST(FolderChoiceTest, DatabaseFolderMustHoldTheDatabaseFile)
{
    TTempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EQ(ChooseFolder(folder, true, false), (TFolderChoice{"", NoDatabase}));

    // The reader opens exactly this name, so neither another spelling nor a folder will do.
    WriteText(dir.Path() / "actmondb.tb", "");
    std::filesystem::create_directory(dir.Path() / "ACTMONDB.TB");
    EXPECT_EQ(ChooseFolder(folder, true, false), (TFolderChoice{"", NoDatabase}));

    // The folder has to go first, because a file of the same name cannot be created beside it.
    std::filesystem::remove(dir.Path() / "ACTMONDB.TB");
    WriteText(dir.Path() / "ACTMONDB.TB", "");
    EXPECT_EQ(ChooseFolder(folder, true, false), (TFolderChoice{folder + "/ACTMONDB.TB", ""}));
    // A slash at the end of the input is not doubled. With both checks on, the database decides:
    // the folder holds no history file and is still accepted.
    EXPECT_EQ(ChooseFolder(folder + "/", true, true), (TFolderChoice{folder + "/ACTMONDB.TB", ""}));
}

// A name counts when it ends in .HIS in any case and does not start with a dot, so ".HIS" fails
// and "Night.His" passes. Each case gets a fresh folder, or a match from an earlier one would
// count again. An accepted folder comes back with a slash at its end, though it is passed without
// one.
TEST(FolderChoiceTest, HistoryFolderMustHoldAVisibleHistoryFile)
{
    const std::tuple<const char*, bool> cases[] = {
        {"INBOUND.HIS", true},     {"outbound.his", true}, {"Night.His", true},      {".HIS", false},
        {".INBOUND.HIS", false},   {"INBOUND.HISX", false}, {"INBOUND.HIS.BAK", false}, {"HIS", false},
    };
    for (const auto& [name, holds] : cases) {
        TTempDir dir;
        WriteText(dir.Path() / name, "");
        EXPECT_EQ(HoldsHistoryFiles(dir.Folder()), holds) << name;
        const TFolderChoice expected = holds ? TFolderChoice{dir.Folder(), ""} : TFolderChoice{"", NoHistory};
        EXPECT_EQ(ChooseFolder(dir.Path().string(), false, true), expected) << name;
    }
}

// Links are followed. DANGLING.HIS counts only once its target exists, and as the target has no
// .HIS ending itself, the final true can come only from the link. A missing folder gives false.
TEST(FolderChoiceTest, OnlyFilesCountAsHistoryFiles)
{
    TTempDir dir;
    std::filesystem::create_directory(dir.Path() / "ARCHIVE.HIS");
    std::filesystem::create_symlink(dir.Path() / "gone", dir.Path() / "DANGLING.HIS");
    EXPECT_FALSE(HoldsHistoryFiles(dir.Folder()));
    EXPECT_FALSE(HoldsHistoryFiles(dir.Folder() + "missing/"));

    WriteText(dir.Path() / "gone", "");
    EXPECT_TRUE(HoldsHistoryFiles(dir.Folder()));
}

// Only the closing slash is supplied, and only where it is lacking. An empty text stays empty and
// does not turn into "/", which would name the root folder.
TEST(FolderChoiceTest, WithoutACheckAnyFolderIsTaken)
{
    const std::tuple<const char*, const char*> cases[] = {
        {"/srv/his", "/srv/his/"}, {"/srv/his/", "/srv/his/"}, {"/", "/"}, {"", ""}};
    for (const auto& [shown, selected] : cases)
        EXPECT_EQ(ChooseFolder(shown, false, false), (TFolderChoice{selected, ""})) << shown;
}

// Goes up the path until a folder exists: "/gone/deeper/" loses two parts, and a plain file is
// passed over like a missing name. The result has no slash at its end, and is empty when no part
// of a relative path exists.
TEST(FolderChoiceTest, NearestExistingFolder)
{
    TTempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EQ(NearestExistingFolder(folder), folder);
    EXPECT_EQ(NearestExistingFolder(folder + "/gone"), folder);
    EXPECT_EQ(NearestExistingFolder(folder + "/gone/deeper/"), folder);
    WriteText(dir.Path() / "file", "");
    EXPECT_EQ(NearestExistingFolder(folder + "/file"), folder);
    EXPECT_EQ(NearestExistingFolder("surely-no-such-folder/here"), "");
}

// The separator belongs to the folder part, so a file name can be appended directly. Without a
// separator the result is empty.
TEST(FolderChoiceTest, FolderPartEndsAtTheLastSeparator)
{
    const std::tuple<const char*, const char*> cases[] = {
        {"/p/night.mpr", "/p/"}, {"/p/q/", "/p/q/"}, {"/night.mpr", "/"}, {"night.mpr", ""}, {"", ""}};
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(FolderPart(path), folder) << path;
}

TEST(FolderChoiceTest, ProfileMustBeWritableWhereItLies)
{
    TTempDir dir;
    const std::filesystem::path profile = dir.Path() / "night.mpr";
    EXPECT_FALSE(FileAndFolderWritable(profile.string()));
    WriteText(profile, "");
    EXPECT_TRUE(FileAndFolderWritable(profile.string()));
    // Permission bits do not hold back root, so the checks below need ordinary rights. The object
    // works for as long as it lives and, declared after dir, ends before it.
    const TUnprivileged asAnyUser;
    std::filesystem::permissions(profile, std::filesystem::perms::owner_read);
    EXPECT_FALSE(FileAndFolderWritable(profile.string()));
    // The file gets its write right back first, so the refusal that follows can come only from the
    // folder, which now allows reading and searching but no writing.
    std::filesystem::permissions(profile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(FileAndFolderWritable(profile.string()));
}
