/*
 * Checks how ReadProgramSettings fills a TProgramSettings from TBVELMO.INI and how two writers put
 * parts of it back. WritePropertiesSettings saves the options and folders, with the database and
 * the alerts written on request through its flags; WriteClosingSettings saves the window placement
 * and the hide flags for border and menu. The caller sets IniFolder and ProgramFolder beforehand,
 * because they decide where the file is and what the folder defaults are. Tests write a file, read
 * it, change fields, save, and compare the struct or the file's text. Both writers return
 * std::nullopt, or a message naming the file when the write is refused.
 */
#include "shell/ProgramSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

// Lets a failed comparison show the settings.
void PrintTo(const TProgramSettings& s, std::ostream* out)
{
    *out << "{Database " << s.DatabaseDir << ", History " << s.HistoryDir << ", Profile " << s.DefaultProfile
         << ", MT " << s.DefaultMT << ", flags " << s.DefaultVerbose << s.DefaultMinimized << s.ShowSessionInfo
         << s.RestoreWinPos << s.RestoreWinSize << s.HideToolbar << s.HideStatusbar << s.HideBorder
         << s.HideMenu << s.AutoReopen << ", pos " << s.WinPosX << ',' << s.WinPosY << ',' << s.WinPosW << ',' << s.WinPosH
         << "}";
}

namespace {

// The values differ from the defaults, so a key that was not read would show up in a comparison.
// Both restore flags are on because the [Data] section is ignored without them, and HideMenu=0
// goes against HideBorder=1, from which it would otherwise take its value. There is no [Alerts]
// section, which the alerts test relies on.
const char* const FullFile = "[Directories]\n"
                             "Database=/srv/mailer\n"
                             "History=/srv/mailer/log\n"
                             "[Profiles]\n"
                             "Default=/home/u/night.mpr\n"
                             "[Options]\n"
                             "DefaultMT=SimpleTTL\n"
                             "DefaultVerbose=0\n"
                             "DefaultMinimized=1\n"
                             "ShowSessionInfo=0\n"
                             "RestoreWinPos=1\n"
                             "RestoreWinSize=1\n"
                             "HideToolbar=1\n"
                             "HideStatusbar=1\n"
                             "HideBorder=1\n"
                             "HideMenu=0\n"
                             "AutoReopen=1\n"
                             "[Data]\n"
                             "WinPosX=10\n"
                             "WinPosY=-20\n"
                             "WinPosW=640\n"
                             "WinPosH=480\n"
                             "[IniData]\n"
                             "ConfigVersion= 100\n";

// Settings holds just the two folders a caller must supply. Tests copy it before reading, so that
// what one read filled in does not leak into the next.
class ProgramSettingsTest : public ::testing::Test {
protected:
    // IniFolder points into the temporary folder, which keeps the tests away from the user's own
    // settings. ProgramFolder is used as text for the database default.
    ProgramSettingsTest()
    {
        Settings.ProgramFolder = "/opt/velmo/";
        Settings.IniFolder = Dir.Folder();
    }

    // Replaces the whole file and reads into a fresh copy of Settings. Changing
    // Settings.ProgramFolder before the call therefore changes the defaults that the read uses.
    TProgramSettings ReadFrom(const std::string& text)
    {
        WriteText(File, text);
        TProgramSettings read = Settings;
        ReadProgramSettings(read);
        return read;
    }

    // What a missing file gives with our folders.
    TProgramSettings Defaults() const
    {
        // Apart from the two folders, the values come from TProgramSettings itself. Comparing this
        // with a read of a missing file shows that the struct's initial values and the reader's
        // defaults agree.
        TProgramSettings expected = Settings;
        expected.DatabaseDir = "/opt/velmo/";
        expected.HistoryDir = "/opt/velmo/";
        return expected;
    }

    // Declared ahead of File, whose initializer needs it, and built before the constructor body
    // asks it for the folder.
    TTempDir Dir;
    std::filesystem::path File = Dir.Path() / "TBVELMO.INI";
    TProgramSettings Settings;
};

} // namespace

// A mailer keeps its history files beside its database: without a History key the
// history folder is the database folder, as read.
TEST_F(ProgramSettingsTest, HistoryFolderDefaultsToTheDatabaseFolder)
{
    EXPECT_EQ(ReadFrom("[Directories]\nDatabase=/srv/mailer/\n").HistoryDir, "/srv/mailer/");
    EXPECT_EQ(ReadFrom("[Directories]\nDatabase=/srv/mailer/\nHistory=/srv/logs/\n").HistoryDir, "/srv/logs/");
}

TEST_F(ProgramSettingsTest, MissingFileGivesTheDefaults)
{
    TProgramSettings read = Settings;
    // Whatever was held before is replaced.
    read.DefaultProfile = "old.mpr";
    // These values are set away from the defaults on purpose. If the reader skipped a missing key
    // and kept the old value, the comparison below would fail.
    read.DefaultMT = HistoryMonitorType;
    read.DefaultVerbose = false;
    read.HideMenu = true;
    read.WinPosX = 7;
    ReadProgramSettings(read);

    const TProgramSettings expected = Defaults();
    EXPECT_EQ(read, expected);
    // The comparison above would also pass if struct and reader shared a wrong default, so the
    // defaults are spelled out here.
    EXPECT_EQ(expected.DefaultMT, StandardMonitorType);
    EXPECT_TRUE(expected.DefaultVerbose);
    EXPECT_TRUE(expected.ShowSessionInfo);
    EXPECT_FALSE(expected.DefaultMinimized || expected.RestoreWinPos || expected.RestoreWinSize ||
                 expected.HideToolbar || expected.HideStatusbar || expected.HideBorder || expected.HideMenu ||
                 expected.AutoReopen);
    // A place of -1 stands for no saved placement, since 0 is a valid coordinate.
    EXPECT_EQ(expected.WinPosX, -1);
    EXPECT_EQ(expected.WinPosH, -1);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(ProgramSettingsTest, FileWithEveryKey)
{
    TProgramSettings expected = Settings;
    expected.DatabaseDir = "/srv/mailer/"; // only the database folder gets its separator
    expected.HistoryDir = "/srv/mailer/log";
    expected.DefaultProfile = "/home/u/night.mpr";
    expected.DefaultMT = TrafficLightMonitorType;
    expected.DefaultVerbose = false;
    expected.DefaultMinimized = true;
    expected.ShowSessionInfo = false;
    expected.RestoreWinPos = true;
    expected.RestoreWinSize = true;
    expected.HideToolbar = true;
    expected.HideStatusbar = true;
    expected.HideBorder = true;
    // The key in the file wins over the value HideMenu would otherwise take from HideBorder, which
    // is on here.
    expected.HideMenu = false;
    expected.AutoReopen = true;
    expected.WinPosX = 10;
    expected.WinPosY = -20;
    expected.WinPosW = 640;
    expected.WinPosH = 480;
    EXPECT_EQ(ReadFrom(FullFile), expected);
}

TEST_F(ProgramSettingsTest, NamesInAnyCase)
{
    // Section names, keys and the monitor type ignore case, but the folder keeps its capitals,
    // which matter in a path on a case-sensitive file system.
    const TProgramSettings read = ReadFrom("[DIRECTORIES]\ndatabase=/Srv/Mailer/\n"
                                           "[options]\ndefaultmt=histmon\nHIDETOOLBAR=1\n");
    EXPECT_EQ(read.DatabaseDir, "/Srv/Mailer/");
    EXPECT_EQ(read.DefaultMT, HistoryMonitorType);
    EXPECT_TRUE(read.HideToolbar);
}

TEST_F(ProgramSettingsTest, BadValuesGiveTheDefaults)
{
    // RestoreWinPos=2 and RestoreWinSize=-1 are numbers other than zero and count as on, which in
    // turn makes [Data] worth reading. There WinPosY=5 is taken, while "abc", 1.5 and 99999 fall
    // back to -1: the first two are no whole numbers, and the last is beyond the signed 16-bit
    // limit of 32767.
    TProgramSettings expected = Defaults();
    expected.RestoreWinPos = true;
    expected.RestoreWinSize = true;
    expected.WinPosY = 5;
    expected.WinPosH = -1;
    const TProgramSettings read = ReadFrom("[Options]\nDefaultMT=Fancy\nDefaultVerbose=yes\nShowSessionInfo=\n"
                                           "HideToolbar=on\nRestoreWinPos=2\nRestoreWinSize=-1\n"
                                           "[Data]\nWinPosX=abc\nWinPosY=5\nWinPosW=99999\nWinPosH=1.5\n");
    EXPECT_EQ(read, expected);
}

TEST_F(ProgramSettingsTest, PlacementIsReadOnlyWhenItIsToBeRestored)
{
    // The [Data] lines stand before [Options] in the file, so the reader has to look up the
    // restore flags first and not depend on the order of the sections.
    const std::string placement = "[Data]\nWinPosX=1\nWinPosY=2\nWinPosW=3\nWinPosH=4\n";
    // The four numbers are X, Y, W and H. The position and the size are governed by separate
    // flags, and a pair that is not restored stays at -1 although the file has values for it.
    const std::tuple<const char*, std::array<std::int16_t, 4>> cases[] = {
        {"", {-1, -1, -1, -1}},
        {"RestoreWinPos=1\n", {1, 2, -1, -1}},
        {"RestoreWinSize=1\n", {-1, -1, 3, 4}},
        {"RestoreWinPos=1\nRestoreWinSize=1\n", {1, 2, 3, 4}},
    };
    for (const auto& [options, expected] : cases) {
        const TProgramSettings read = ReadFrom(placement + "[Options]\n" + options);
        EXPECT_EQ((std::array{read.WinPosX, read.WinPosY, read.WinPosW, read.WinPosH}), expected) << options;
    }
}

TEST_F(ProgramSettingsTest, HideMenuDefaultsToHideBorder)
{
    // An unreadable HideMenu is treated like a missing one: with HideBorder=1, "junk" gives true.
    // The dependence goes one way, since HideMenu=1 leaves HideBorder off.
    const std::tuple<const char*, bool, bool> cases[] = {
        // Options lines, HideBorder, HideMenu
        {"", false, false},
        {"HideBorder=1\n", true, true},
        {"HideBorder=0\n", false, false},
        {"HideBorder=1\nHideMenu=0\n", true, false},
        {"HideMenu=1\n", false, true},
        {"HideBorder=1\nHideMenu=junk\n", true, true},
    };
    for (const auto& [options, border, menu] : cases) {
        const TProgramSettings read = ReadFrom(std::string("[Options]\n") + options);
        EXPECT_EQ(read.HideBorder, border) << options;
        EXPECT_EQ(read.HideMenu, menu) << options;
    }
}

TEST_F(ProgramSettingsTest, DatabaseFolderGetsItsSeparator)
{
    EXPECT_EQ(ReadFrom("[Directories]\nDatabase=/srv\n").DatabaseDir, "/srv/");
    // A Database key without a value is not the same as a missing key. The separator is added to
    // nothing, which gives "/" and not the program folder.
    EXPECT_EQ(ReadFrom("[Directories]\nDatabase=\n").DatabaseDir, "/");
    Settings.ProgramFolder = "/opt/velmo"; // the default is treated like a value read
    EXPECT_EQ(ReadFrom("").DatabaseDir, "/opt/velmo/");
}

TEST_F(ProgramSettingsTest, PropertiesWriteReadsBack)
{
    // Starting from the full file keeps HideBorder, HideMenu and the placement equal to what is
    // stored. WritePropertiesSettings does not write those, so changing them here would break the
    // comparison after reading back.
    TProgramSettings written = ReadFrom(FullFile);
    written.DatabaseDir = "/new/db/";
    written.HistoryDir = "/new/his/";
    written.DefaultProfile = "";
    written.DefaultMT = SimpleMonitorType;
    written.DefaultVerbose = true;
    written.DefaultMinimized = false;
    written.ShowSessionInfo = true;
    written.RestoreWinPos = false;
    written.RestoreWinSize = false;
    written.HideToolbar = false;
    written.HideStatusbar = false;
    written.AutoReopen = false;
    ASSERT_EQ(WritePropertiesSettings(written, true), std::nullopt);

    TProgramSettings read = Settings;
    ReadProgramSettings(read);
    TProgramSettings expected = written;
    // With both restore flags now off, the reader skips [Data] and leaves -1 in the four fields.
    expected.WinPosX = expected.WinPosY = expected.WinPosW = expected.WinPosH = -1; // no longer restored
    EXPECT_EQ(read, expected);

    const TIniFile ini(File.string());
    EXPECT_EQ(ini.ReadString("Options", "DefaultMT", ""), "SimpleTLB");
    // The old width is still in the file: turning the restore off stops it being read but does not
    // delete it.
    EXPECT_EQ(ini.ReadInteger("Data", "WinPosW", 0), 640);
    EXPECT_NE(ReadText(File).find("ConfigVersion= 100\n"), std::string::npos);
}

TEST_F(ProgramSettingsTest, PropertiesWriteTheDatabaseOnlyWhenItChanged)
{
    TProgramSettings written = ReadFrom("[Directories]\nDatabase=/kept/\n");
    // The second argument tells the writer whether the database folder changed. With false the
    // differing value in the struct is ignored and the file keeps "/kept/"; the same struct saved
    // with true replaces it.
    written.DatabaseDir = "/not/written/";
    ASSERT_EQ(WritePropertiesSettings(written, false), std::nullopt);
    EXPECT_EQ(TIniFile(File.string()).ReadString("Directories", "Database", ""), "/kept/");
    ASSERT_EQ(WritePropertiesSettings(written, true), std::nullopt);
    EXPECT_EQ(TIniFile(File.string()).ReadString("Directories", "Database", ""), "/not/written/");
}

TEST_F(ProgramSettingsTest, PropertiesLeaveTheClosingKeysAlone)
{
    // The hide flags and the placement belong to WriteClosingSettings. They are changed in the
    // struct here so that an unwanted write would be visible in the file.
    TProgramSettings written = ReadFrom("[Options]\nHideBorder=1\nHideMenu=0\n");
    written.HideBorder = false;
    written.HideMenu = true;
    written.WinPosX = 300;
    ASSERT_EQ(WritePropertiesSettings(written, true), std::nullopt);
    const TIniFile ini(File.string());
    // The fallbacks are the opposite of what is expected, so a key that had disappeared would fail
    // the check instead of passing by default.
    EXPECT_TRUE(ini.ReadBool("Options", "HideBorder", false));
    EXPECT_FALSE(ini.ReadBool("Options", "HideMenu", true));
    // The file had no [Data] section, and a changed WinPosX must not bring one in.
    EXPECT_TRUE(ini.ReadSection("Data").empty());
}

TEST_F(ProgramSettingsTest, ClosingWritesPlacementAsAskedAndTheHideFlags)
{
    // The restore flags choose which placement keys are written, in pairs. With both off, none are
    // written and ReadSection returns an empty list.
    const std::tuple<bool, bool, std::vector<std::string>> cases[] = {
        // RestoreWinPos, RestoreWinSize, keys of [Data]
        {false, false, {}},
        {true, false, {"WinPosX", "WinPosY"}},
        {false, true, {"WinPosW", "WinPosH"}},
        {true, true, {"WinPosX", "WinPosY", "WinPosW", "WinPosH"}},
    };
    for (const auto& [pos, size, keys] : cases) {
        // Without this, the keys written in one round would still be in the file in the next,
        // because saving keeps what it finds.
        std::filesystem::remove(File);
        TProgramSettings closing = Defaults();
        closing.RestoreWinPos = pos;
        closing.RestoreWinSize = size;
        closing.WinPosX = -5;
        closing.WinPosY = 6;
        closing.WinPosW = 700;
        closing.WinPosH = 500;
        closing.HideBorder = true;
        // Set but not expected in the file: the check of [Options] below allows HideBorder and
        // HideMenu alone. The restore flags are likewise not written on closing.
        closing.HideToolbar = true;
        ASSERT_EQ(WriteClosingSettings(closing), std::nullopt);

        const TIniFile ini(File.string());
        EXPECT_EQ(ini.ReadSection("Data"), keys) << pos << size;
        EXPECT_EQ(ini.ReadSection("Options"), (std::vector<std::string>{"HideBorder", "HideMenu"}));
        EXPECT_TRUE(ini.ReadBool("Options", "HideBorder", false));
        EXPECT_FALSE(ini.ReadBool("Options", "HideMenu", true));
        // For a pair that was not written the fallback 0 comes back, which differs from the -5 and
        // 500 held in the struct.
        EXPECT_EQ(ini.ReadInteger("Data", "WinPosX", 0), pos ? -5 : 0);
        EXPECT_EQ(ini.ReadInteger("Data", "WinPosH", 0), size ? 500 : 0);
    }
}

TEST_F(ProgramSettingsTest, WritesKeepWhatWeDoNotKnow)
{
    // [Mailer] and Skin mean nothing to the settings. The two blank lines check that the layout is
    // kept as well as the keys.
    const std::string before = "[Mailer]\n"
                               "Node=2:280/1\n"
                               "\n"
                               "\n"
                               "[Options]\n"
                               "Skin=dark\n"
                               "HideBorder=0\n";
    WriteText(File, before);
    TProgramSettings closing = Defaults();
    closing.HideBorder = true;
    ASSERT_EQ(WriteClosingSettings(closing), std::nullopt);
    // HideBorder is changed where it stands, and the missing HideMenu is added at the end of its
    // section.
    EXPECT_EQ(ReadText(File), "[Mailer]\n"
                              "Node=2:280/1\n"
                              "\n"
                              "\n"
                              "[Options]\n"
                              "Skin=dark\n"
                              "HideBorder=1\n"
                              "HideMenu=0\n");

    // The other writer adds many more keys to [Options] and must still leave the foreign ones in
    // place.
    ASSERT_EQ(WritePropertiesSettings(closing, false), std::nullopt);
    const TIniFile ini(File.string());
    EXPECT_EQ(ini.ReadString("Mailer", "Node", ""), "2:280/1");
    EXPECT_EQ(ini.ReadString("Options", "Skin", ""), "dark");
}

TEST_F(ProgramSettingsTest, HandMadeFilesReadAsThePlatformReadsThemAndKeepAllButTheClosingChange)
{
    // One row gives a file, what reading it must yield, and the full text expected after
    // HideBorder is flipped and saved.
    struct TCase {
        const char* Name;
        std::string Before;
        const char* Database;
        const char* History;
        bool HideBorder;
        std::string After; // once the title bar is shown or hidden the other way round
    };
    // In the second file the first of two equal keys or sections counts. HideBorder is therefore
    // 1, and the Database in the later [DIRECTORIES] is not seen, so the program folder applies.
    // Quotes are dropped from the value read but stay in the file. In the third file the changed
    // line keeps its text up to the '=' and gets the bare value, so "hideborder = 1" becomes
    // "hideborder =0", still without a line end; hidemenu has the same value as before and keeps
    // its blanks.
    const TCase cases[] = {
        {"CR LF and comments",
         "; velmo on the night box\r\n[Directories]\r\nDatabase=/srv/tb\r\n\r\n[Options]\r\nHideBorder=0\r\nHideMenu=0\r\n",
         "/srv/tb/", "/srv/tb/", false,
         "; velmo on the night box\r\n[Directories]\r\nDatabase=/srv/tb\r\n\r\n[Options]\r\nHideBorder=1\r\nHideMenu=0\r\n"},
        {"equal keys and sections, quoted values",
         "[Directories]\nHistory=\"/srv/mail/\"\nhistory=/old/\n[Options]\nHideBorder=1\nHideMenu=1\nHideBorder=0\n"
         "[DIRECTORIES]\nDatabase=/never/\n",
         "/opt/velmo/", "/srv/mail/", true,
         "[Directories]\nHistory=\"/srv/mail/\"\nhistory=/old/\n[Options]\nHideBorder=0\nHideMenu=1\nHideBorder=0\n"
         "[DIRECTORIES]\nDatabase=/never/\n"},
        {"byte order mark, blanks, odd case and words without '='",
         "\xEF\xBB\xBF[ directories ]\n  DATABASE = '/srv/tb/' \nkept as it is\n[options]\nhidemenu = 1\nhideborder = 1",
         "/srv/tb/", "/srv/tb/", true,
         "\xEF\xBB\xBF[ directories ]\n  DATABASE = '/srv/tb/' \nkept as it is\n[options]\nhidemenu = 1\nhideborder =0"},
    };
    for (const TCase& c : cases) {
        TProgramSettings read = ReadFrom(c.Before);
        EXPECT_EQ(read.DatabaseDir, c.Database) << c.Name;
        EXPECT_EQ(read.HistoryDir, c.History) << c.Name;
        EXPECT_EQ(read.HideBorder, c.HideBorder) << c.Name;
        // HideMenu is left as read and has its own key in the three files, so the flip changes one
        // line and adds none.
        read.HideBorder = !read.HideBorder;
        ASSERT_EQ(WriteClosingSettings(read), std::nullopt) << c.Name;
        EXPECT_EQ(ReadText(File), c.After) << c.Name;
    }
}

TEST_F(ProgramSettingsTest, RefusedWriteNamesTheFile)
{
    TProgramSettings settings = Defaults();
    // A folder given by the caller is not created when it is missing. That differs from the user
    // configuration folder, which the write creates.
    settings.IniFolder = Dir.Folder() + "missing/";
    const std::string message = "Unable to write to " + Dir.Folder() + "missing/TBVELMO.INI";
    EXPECT_EQ(WriteClosingSettings(settings), message);
    EXPECT_EQ(WritePropertiesSettings(settings, true), message);
    // The refused writes must not leave the folder behind.
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "missing"));
}

TEST_F(ProgramSettingsTest, ReadOnlyFolderRefusesTheWrite)
{
    // Without write permission the folder accepts no new file, and TBVELMO.INI does not exist yet,
    // so the save has nothing it could write to. Privileges are dropped afterwards, as root would
    // not be held back.
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const TUnprivileged asAnyUser;
    EXPECT_EQ(WriteClosingSettings(Defaults()), "Unable to write to " + File.string());
}

TEST_F(ProgramSettingsTest, WritableFileInAFolderThatRefusesNewFilesIsSaved)
{
    // Written while the folder is still open. The file itself stays writable, so the save has to
    // go into the existing file and cannot need another one beside it.
    WriteText(File, "[Options]\r\nHideBorder=0\r\nHideMenu=0\r\n");
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const TUnprivileged asAnyUser;
    TProgramSettings closing = Defaults();
    closing.HideBorder = true;
    ASSERT_EQ(WriteClosingSettings(closing), std::nullopt);
    EXPECT_EQ(ReadText(File), "[Options]\r\nHideBorder=1\r\nHideMenu=0\r\n");
    // This save makes the file longer by adding keys, while the closing save above replaced one
    // digit by another.
    ASSERT_EQ(WritePropertiesSettings(closing, true), std::nullopt);
    TProgramSettings read = Settings;
    ReadProgramSettings(read);
    // Equality holds because HideMenu=0 stands in the file, so it does not follow HideBorder=1,
    // and because the restore flags are off, which leaves the placement at -1.
    EXPECT_EQ(read, closing);
}

TEST_F(ProgramSettingsTest, WriteThatDoesNotFitLeavesTheFileAsItWas)
{
    const std::string before = "; mine\r\n[Options]\r\nHideBorder=0\r\n";
    WriteText(File, before);
    TProgramSettings written = Defaults();
    // The value alone is 201 characters long, far more than the 20 bytes of growth allowed below,
    // so the write has to run into the limit.
    written.HistoryDir = std::string(200, 'h') + "/";
    {
        // The limit ends with this block, before the file is checked.
        const TFileSizeLimit fullDisk(before.size() + 20);
        EXPECT_EQ(WritePropertiesSettings(written, true), "Unable to write to " + File.string());
    }
    EXPECT_EQ(ReadText(File), before);
}

TEST_F(ProgramSettingsTest, WithoutTheSwitchTheFileLivesInTheUserConfigFolder)
{
    // The folder does not exist yet. The write has to create both it and the "velmo" folder
    // inside.
    const std::filesystem::path config = Dir.Path() / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    TProgramSettings closing = Defaults();
    // An empty IniFolder selects the file under XDG_CONFIG_HOME in place of one beside the
    // caller's chosen folder.
    closing.IniFolder.clear();
    closing.HideBorder = true;
    ASSERT_EQ(WriteClosingSettings(closing), std::nullopt);
    ASSERT_TRUE(std::filesystem::exists(config / "velmo" / "TBVELMO.INI"));

    TProgramSettings read = closing;
    // Set to the opposite of what was saved, so that the true below can only have come from the
    // file. HideMenu stays false although HideBorder is on, which shows that its key was written
    // and read too.
    read.HideBorder = false;
    ReadProgramSettings(read);
    EXPECT_TRUE(read.HideBorder);
    EXPECT_FALSE(read.HideMenu);
}

TEST(ProgramSettingsOnASmallDiskTest, FullOrReadOnlyDiskGivesTheMessageAndKeepsTheFile)
{
    TTempDir dir;
    const TSmallFileSystem disk(dir.Path() / "disk", 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "this machine allows no mounting";
    TProgramSettings settings;
    // The separator is needed because folder and file name are simply joined, as in the next line.
    settings.IniFolder = (dir.Path() / "disk").string() + "/";
    const std::string file = settings.IniFolder + "TBVELMO.INI";
    WriteText(file, FullFile);

    // The default settings have HideBorder off while the file has it on, so there is a real change
    // to save. It replaces one digit and makes the file no longer, yet on a full disk it must be
    // reported as refused.
    disk.Fill();
    EXPECT_EQ(WriteClosingSettings(settings), "Unable to write to " + file);
    EXPECT_EQ(ReadText(file), FullFile);
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_EQ(WritePropertiesSettings(settings, true), "Unable to write to " + file);
    EXPECT_EQ(ReadText(file), FullFile);
}

TEST_F(ProgramSettingsTest, AlertsAreReadAndWrittenOnlyWhenTheyChanged)
{
    // The section is appended to the full file, which has none of its own. StuckMinutes arrives in
    // Stuck.Minutes, and the keys not given keep the defaults of TAlertSettings.
    TProgramSettings settings = ReadFrom(std::string(FullFile) + "[Alerts]\nNotifyStuck=1\nStuckMinutes=5\n");
    TAlertSettings expected;
    expected.NotifyStuck = true;
    expected.Stuck.Minutes = 5;
    EXPECT_EQ(settings.Alerts, expected);

    // A file without the section keeps none after an OK that left the alerts alone.
    settings = ReadFrom(FullFile);
    EXPECT_EQ(settings.Alerts, TAlertSettings{});
    ASSERT_EQ(WritePropertiesSettings(settings, false), std::nullopt);
    EXPECT_EQ(ReadText(File).find("[Alerts]"), std::string::npos);

    // One flag is turned off and one number set to 0, to show that zero values survive the round
    // trip and are not taken for missing ones.
    settings.Alerts.TrayIcon = false;
    settings.Alerts.Stuck.ProgramMinutes = 0;
    // The third argument says that the alerts changed; left out, as above, they are not written.
    // With true the whole section is written, seven keys in this order, and not just the two that
    // differ from the defaults.
    ASSERT_EQ(WritePropertiesSettings(settings, false, true), std::nullopt);
    EXPECT_EQ(TIniFile(File.string()).ReadSection("Alerts"),
              (std::vector<std::string>{"TrayIcon", "CloseToTray", "NotifyIndicators", "NotifyErrors", "NotifyStuck",
                                        "StuckMinutes", "StuckProgramMinutes"}));
    TProgramSettings read = Settings;
    ReadProgramSettings(read);
    EXPECT_EQ(read.Alerts, settings.Alerts);
}
