/*
 * Checks how WriteProfile and ReadProfile carry a TProfile to a file and back, using real files in
 * temporary folders. The tests put text at a path, save or read, then compare the file byte for
 * byte or look at it through TIniFile. WriteProfile answers std::nullopt on success and a message
 * with the path on failure; ReadProfile gives an empty optional when the file holds no profile.
 * Later tests take away space or permissions and check that a refused save leaves the old text
 * whole, so they write the starting file before the limit is set.
 */
#include "shell/ProfileFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/MonitorTypes.h"
#include "shell/IniFile.h"
#include "shell/ProfileFormat.h"
#include "support/FileSizeLimit.h"
#include "support/SmallFileSystem.h"
#include "support/TaskSettings.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace {

// A test starts with an empty folder of its own. File is just a path until something writes to it,
// so a test that calls ReadProfile first sees a missing file.
class ProfileFileTest : public ::testing::Test {
protected:
    // One monitor has an ordinary task number and the other a history number with a file name, so
    // both line formats are covered. Their order, 5 before 32766, is the reverse of the order
    // ReadProfile returns, and several expectations depend on that.
    static TProfile TwoMonitors()
    {
        TProfile profile;
        profile.WinPosX = 40;
        profile.WinPosY = -8;
        profile.WinPosW = 800;
        profile.WinPosH = 600;
        profile.HideStatusbar = true;
        profile.HideMenu = true;
        profile.Monitors = {
            MonitorSettings(5, StandardMonitorType, 10, 10, 363, 350),
            MonitorSettings(InboundHistoryTask, HistoryMonitorType, 0, 360, 600, 200, "/srv/tb/INBOUND.HIS"),
        };
        return profile;
    }

    // Overwrites File, so successive calls in one test don't see each other's text. The result is
    // empty when the text makes no profile; dereference it only where a profile is certain.
    [[nodiscard]] std::optional<TProfile> ReadFrom(const std::string& text) const
    {
        WriteText(File, text);
        return ReadProfile(File);
    }

    // Keeps the order of the monitors, so comparing the result checks the sorting as well as which
    // lines were accepted.
    static std::vector<std::int16_t> Tasks(const TProfile& profile)
    {
        std::vector<std::int16_t> tasks;
        for (const TTaskCTL& monitor : profile.Monitors)
            tasks.push_back(monitor.TaskNum);
        return tasks;
    }

    // Has to be declared before File, whose initializer calls Dir.Path(); members are initialized
    // in order of declaration.
    TTempDir Dir;
    std::string File = (Dir.Path() / "night.mpr").string();
};

} // namespace

TEST_F(ProfileFileTest, WrittenAsTheThreeSections)
{
    ASSERT_EQ(WriteProfile(File, TwoMonitors()), std::nullopt);
    // Pins the exact text, including the blank after "ConfigVersion=" and the flags as 0 or 1.
    // Monitors are written in the order of the vector, not sorted. A monitor line holds the type,
    // five flags and four placement numbers, and for the history monitor the file name as an
    // eleventh field.
    EXPECT_EQ(ReadText(File), "[IniData]\n"
                              "ConfigVersion= 100\n"
                              "[Profile]\n"
                              "MonitorCount=2\n"
                              "WinPosX=40\n"
                              "WinPosY=-8\n"
                              "WinPosW=800\n"
                              "WinPosH=600\n"
                              "HideBorder=0\n"
                              "HideStatusbar=1\n"
                              "HideToolbar=0\n"
                              "HideMenu=1\n"
                              "[Monitors]\n"
                              "5=Standard,0,0,1,1,1,10,10,363,350\n"
                              "32766=HistMon,0,0,1,1,1,0,360,600,200,/srv/tb/INBOUND.HIS\n");
}

TEST_F(ProfileFileTest, ReadsBackWhatWasWritten)
{
    const TProfile written = TwoMonitors();
    ASSERT_EQ(WriteProfile(File, written), std::nullopt);
    const std::optional<TProfile> read = ReadProfile(File);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->WinPosX, 40);
    EXPECT_EQ(read->WinPosY, -8);
    EXPECT_EQ(read->WinPosW, 800);
    EXPECT_EQ(read->WinPosH, 600);
    EXPECT_FALSE(read->HideBorder);
    EXPECT_TRUE(read->HideStatusbar);
    EXPECT_FALSE(read->HideToolbar);
    EXPECT_TRUE(read->HideMenu);
    // In the order of their keys as text: 32766 before 5.
    EXPECT_EQ(read->Monitors, (std::vector<TTaskCTL>{written.Monitors[1], written.Monitors[0]}));
}

TEST_F(ProfileFileTest, SavingReplacesItsOwnSectionsAndLeavesOthersAlone)
{
    // The section names differ in case from the ones WriteProfile uses, so this also shows that
    // [monitors] and [PROFILE] are recognized as its own instead of being added a second time.
    WriteText(File, "; my notes\n"
                    "[Mine]\n"
                    "Colour=red\n"
                    "[monitors]\n"
                    "7=Standard,0,0,1,1,1,1,1,363,350\n"
                    "[PROFILE]\n"
                    "MonitorCount=9\n"
                    "Extra=old\n"
                    "[Later]\n"
                    "x=1\n");
    ASSERT_EQ(WriteProfile(File, TwoMonitors()), std::nullopt);

    const TIniFile ini(File);
    EXPECT_EQ(ini.ReadString("Mine", "Colour", ""), "red");
    EXPECT_EQ(ini.ReadString("Later", "x", ""), "1");
    // The old key 7 is gone because the profile has no such monitor. ReadSection gives the keys as
    // they stand in the file, without the text sorting that ReadProfile applies.
    EXPECT_EQ(ini.ReadSection("Monitors"), (std::vector<std::string>{"5", "32766"}));
    // The fallback text comes back because the key was removed: an unknown key inside a section
    // the profile owns does not survive a save, unlike those in [Mine] and [Later].
    EXPECT_EQ(ini.ReadString("Profile", "Extra", "(gone)"), "(gone)");
    EXPECT_EQ(ini.ReadInteger("Profile", "MonitorCount", 0), 2);
    EXPECT_NE(ReadText(File).find("; my notes\n"), std::string::npos);
}

TEST_F(ProfileFileTest, OnlyANonZeroMonitorCountMakesAProfile)
{
    const std::string monitors = "[Monitors]\n1=Standard,0,0,1,1,1,1,1,363,350\n";
    // Nothing has been written yet, so this is the case of the missing file. The calls after it go
    // through ReadFrom, which creates it.
    EXPECT_FALSE(ReadProfile(File));
    EXPECT_FALSE(ReadFrom("[Profile]\nMonitorCount=0\n" + monitors));
    EXPECT_FALSE(ReadFrom("[Profile]\nWinPosX=5\n" + monitors));
    EXPECT_FALSE(ReadFrom("[Profile]\nMonitorCount=two\n" + monitors));
    // The count is not checked against the lines.
    EXPECT_EQ(Tasks(*ReadFrom("[Profile]\nMonitorCount=5\n" + monitors)), std::vector<std::int16_t>{1});
    // A count of -1 is not zero, so there is a profile, and without a [Monitors] section its list
    // is empty. The lower-case names match too.
    EXPECT_TRUE(ReadFrom("[profile]\nmonitorcount=-1\n")->Monitors.empty());
}

TEST_F(ProfileFileTest, MissingPlacementAndFlagsAreZero)
{
    // "wide" is not a number and falls back to 0, while HideBorder=2 is a number other than zero
    // and so counts as on.
    const std::optional<TProfile> read = ReadFrom("[Profile]\nMonitorCount=1\nWinPosW=wide\nHideBorder=2\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->WinPosX, 0);
    EXPECT_EQ(read->WinPosY, 0);
    EXPECT_EQ(read->WinPosW, 0);
    EXPECT_EQ(read->WinPosH, 0);
    EXPECT_TRUE(read->HideBorder);
    EXPECT_FALSE(read->HideStatusbar || read->HideToolbar || read->HideMenu);
}

TEST_F(ProfileFileTest, MonitorsComeInKeyOrderAndBadLinesAreLeftOut)
{
    // Four of the seven lines are dropped. Key 3 has an empty field, which leaves nine fields
    // instead of ten; key 4 has no fields; 300 is no task number; 32767 is a history key without a
    // file name. The keys that remain sort as text: "10", "2", "32766".
    const std::optional<TProfile> read = ReadFrom("[Profile]\n"
                                                  "MonitorCount=7\n"
                                                  "[Monitors]\n"
                                                  "32766=HistMon,0,0,1,1,1,0,0,600,200,/srv/tb/INBOUND.HIS\n"
                                                  "2=SimpleTTL,0,0,1,1,1,10,10,80,200\n"
                                                  "10=Standard,0,0,1,1,1,20,20,363,350\n"
                                                  "3=Standard,,0,1,1,1,10,10,363,350\n"
                                                  "4=\n"
                                                  "300=Standard,0,0,1,1,1,10,10,363,350\n"
                                                  "32767=HistMon,0,0,1,1,1,0,0,600,200\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(Tasks(*read), (std::vector<std::int16_t>{10, 2, InboundHistoryTask}));
    EXPECT_EQ(read->Monitors[1], MonitorSettings(2, TrafficLightMonitorType, 10, 10, 80, 200));
}

TEST_F(ProfileFileTest, RefusedFileGivesTheMessage)
{
    // A folder standing under the profile's name cannot be opened for writing, whatever rights the
    // test runs with, so no change of user is needed here.
    std::filesystem::create_directory(File);
    EXPECT_EQ(WriteProfile(File, TwoMonitors()), "Unable to write to " + File);
}

TEST_F(ProfileFileTest, HandMadeProfileKeepsAllButItsChangedLinesThroughEverySave)
{
    // Holds the same values as TwoMonitors(), but with CR LF line ends, comments, blank lines and
    // the monitors in the opposite order. Saving equal values must therefore give back identical
    // bytes.
    const std::string before = "; the night shift\r\n"
                               "[IniData]\r\n"
                               "ConfigVersion= 100\r\n"
                               "\r\n"
                               "[Profile]\r\n"
                               "MonitorCount=2\r\n"
                               "; where the window goes\r\n"
                               "WinPosX=40\r\n"
                               "WinPosY=-8\r\n"
                               "WinPosW=800\r\n"
                               "WinPosH=600\r\n"
                               "HideBorder=0\r\n"
                               "HideStatusbar=1\r\n"
                               "HideToolbar=0\r\n"
                               "HideMenu=1\r\n"
                               "\r\n"
                               "[Monitors]\r\n"
                               "32766=HistMon,0,0,1,1,1,0,360,600,200,/srv/tb/INBOUND.HIS\r\n"
                               "5=Standard,0,0,1,1,1,10,10,363,350\r\n"
                               "[Mine]\r\n"
                               "Colour=red\r\n";
    WriteText(File, before);
    ASSERT_EQ(WriteProfile(File, TwoMonitors()), std::nullopt);
    EXPECT_EQ(ReadText(File), before);

    TProfile moved = TwoMonitors();
    moved.WinPosX = 41;
    moved.Monitors[0].Left = 11;
    std::string expected = before;
    // The replaced texts are as long as the new ones, 10 and 9 characters. The second search finds
    // the Standard line, because the history line has no "10,10,363".
    expected.replace(expected.find("WinPosX=40"), 10, "WinPosX=41");
    expected.replace(expected.find("10,10,363"), 9, "11,10,363");
    // The first round makes the change; the other two have nothing left to change and would reveal
    // lines that move or blank lines that pile up from save to save.
    for (int save = 0; save < 3; ++save) {
        ASSERT_EQ(WriteProfile(File, moved), std::nullopt);
        EXPECT_EQ(ReadText(File), expected) << save;
    }
}

TEST_F(ProfileFileTest, FailedSaveLeavesTheOldProfileByteForByte)
{
    // 256 monitors whose lines all change: the new file is larger than the old one.
    TProfile before;
    // "SimpleTLB" is one character longer than "Standard" and the other fields keep their lengths,
    // so the new file is 256 bytes larger than the old one. That is more than the 100 spare bytes
    // allowed below.
    TProfile after;
    for (std::int16_t task = 0; task < 256; ++task) {
        before.Monitors.push_back(MonitorSettings(task, StandardMonitorType, task, task, 363, 350));
        after.Monitors.push_back(MonitorSettings(task, SimpleMonitorType, task, task, 400, 300));
    }
    ASSERT_EQ(WriteProfile(File, before), std::nullopt);
    const std::string old = ReadText(File);
    {
        // The limit lasts to the end of this block. The save further down needs it gone.
        const TFileSizeLimit fullDisk(old.size() + 100);
        EXPECT_EQ(WriteProfile(File, after), "Unable to write to " + File);
    }
    EXPECT_EQ(ReadText(File), old);
    EXPECT_EQ(ReadProfile(File)->Monitors.size(), 256U);
    // The same save now succeeds, so it was the limit that stopped it and the failed attempt left
    // nothing in the way.
    ASSERT_EQ(WriteProfile(File, after), std::nullopt);
    const std::vector<TTaskCTL> saved = ReadProfile(File)->Monitors;
    EXPECT_EQ(saved.size(), 256U);
    // Keys sort as text (0, 1, 10, 100, ...), so a monitor's index is not its task number. The
    // expected value is built from the monitor's own TaskNum instead.
    EXPECT_TRUE(std::ranges::all_of(saved, [](const TTaskCTL& m) { return m == MonitorSettings(m.TaskNum, SimpleMonitorType, m.TaskNum, m.TaskNum, 400, 300); }));
}

TEST_F(ProfileFileTest, FolderThatRefusesNewFilesStillTakesTheSave)
{
    WriteText(File, "[Mine]\nColour=red\n");
    // Mode 0555 allows listing and entering the folder but not creating files in it, so the save
    // cannot depend on a new file beside the old one. The order matters: the file is written
    // first, then the folder is closed, then privileges are dropped, since root would pass the
    // permission check.
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms(0555));
    const TUnprivileged asAnyUser;
    ASSERT_EQ(WriteProfile(File, TwoMonitors()), std::nullopt);
    EXPECT_EQ(Tasks(*ReadProfile(File)), (std::vector<std::int16_t>{InboundHistoryTask, 5}));
    EXPECT_EQ(TIniFile(File).ReadString("Mine", "Colour", ""), "red");
    // A new profile has nowhere to go.
    const std::string other = (Dir.Path() / "day.mpr").string();
    EXPECT_EQ(WriteProfile(other, TwoMonitors()), "Unable to write to " + other);
}

TEST_F(ProfileFileTest, ReadOnlyProfileIsRefusedAndKept)
{
    const std::string before = "[Profile]\nMonitorCount=1\n[Monitors]\n5=Standard,0,0,1,1,1,10,10,363,350\n";
    WriteText(File, before);
    // The folder stays writable, so a save that put a new file in place of the old one could
    // succeed. The read-only mark on the profile itself has to be respected.
    std::filesystem::permissions(File, std::filesystem::perms::owner_read);
    const TUnprivileged asAnyUser;
    EXPECT_EQ(WriteProfile(File, TwoMonitors()), "Unable to write to " + File);
    EXPECT_EQ(ReadText(File), before);
}

TEST_F(ProfileFileTest, SaveThroughALinkReplacesTheFileItLeadsTo)
{
    const std::filesystem::path link = Dir.Path() / "current.mpr";
    // The target is relative and is resolved from the link's own folder. The link leads nowhere
    // until the next line creates the file.
    std::filesystem::create_symlink("night.mpr", link);
    WriteText(File, "[Mine]\nColour=red\n");
    ASSERT_EQ(WriteProfile(link.string(), TwoMonitors()), std::nullopt);
    // Renaming a new file onto the link's path would turn the link into a plain file and leave
    // night.mpr with its old text.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadProfile(File)->Monitors.size(), 2U);
    EXPECT_EQ(TIniFile(File).ReadString("Mine", "Colour", ""), "red");
}

TEST(ProfileFileOnASmallDiskTest, FullOrReadOnlyDiskGivesTheMessageAndKeepsTheProfile)
{
    TTempDir dir;
    // The small disk is mounted inside the temporary folder. Where mounting is not permitted the
    // test is skipped, not failed.
    const TSmallFileSystem disk(dir.Path() / "disk", 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "this machine allows no mounting";
    const std::string file = (dir.Path() / "disk" / "night.mpr").string();
    const std::string before = "[Profile]\nMonitorCount=1\n[Monitors]\n5=Standard,0,0,1,1,1,10,10,363,350\n";
    WriteText(file, before);
    TProfile profile;
    profile.Monitors = {MonitorSettings(7, SimpleMonitorType, 0, 0, 400, 300)};

    // The old profile is already on the disk at this point. Filling comes before the switch to
    // read-only, so the two refusals are tested separately against the same text.
    disk.Fill();
    EXPECT_EQ(WriteProfile(file, profile), "Unable to write to " + file);
    EXPECT_EQ(ReadText(file), before);
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_EQ(WriteProfile(file, profile), "Unable to write to " + file);
    EXPECT_EQ(ReadText(file), before);
}
