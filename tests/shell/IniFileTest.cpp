#include "shell/IniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    std::string FileWith(const std::string& text)
    {
        WriteText(File, text);
        return File;
    }

    TTempDir Dir;
    std::string File = (Dir.Path() / "TEST.INI").string();
};

} // namespace

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreated)
{
    const TIniFile ini(File);
    EXPECT_EQ(ini.ReadString("Directories", "Database", "/fallback/"), "/fallback/");
    EXPECT_EQ(ini.ReadInteger("Data", "WinPosX", -1), -1);
    EXPECT_TRUE(ini.ReadBool("Options", "DefaultVerbose", true));
    EXPECT_TRUE(ini.ReadSection("Monitors").empty());
    EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(IniFileTest, UnreadableFileReadsAsEmpty)
{
    std::filesystem::create_directory(File); // a folder where the file should be
    const TIniFile ini(File);
    EXPECT_EQ(ini.ReadString("A", "b", "dflt"), "dflt");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCase)
{
    const TIniFile ini(FileWith("[oPtIoNs]\nHideBorder=1\n[DIRECTORIES]\ndatabase=/db/\n"));
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "hideborder", false));
    EXPECT_EQ(ini.ReadString("Directories", "DATABASE", ""), "/db/");
    EXPECT_EQ(ini.ReadSection("directories"), std::vector<std::string>{"database"});
}

TEST_F(IniFileTest, IntegersAreSigned16BitDecimal)
{
    const std::pair<const char*, std::int16_t> cases[] = {
        {"12", 12}, {"-1", -1}, {"+7", 7}, {"  42  ", 42}, {"007", 7},
        {"32767", 32767}, {"-32768", -32768},
        {"32768", 99}, {"-32769", 99}, {"100000", 99},
        {"", 99}, {"abc", 99}, {"12abc", 99}, {"1 2", 99}, {"1.5", 99},
        {"0x10", 99}, {"$10", 99}, {"+-3", 99}, {"-", 99}, {"+", 99},
    };
    for (const auto& [value, expected] : cases) {
        const TIniFile ini(FileWith(std::string("[Data]\nWinPosX=") + value + "\n"));
        EXPECT_EQ(ini.ReadInteger("Data", "WinPosX", 99), expected) << '"' << value << '"';
    }
}

TEST_F(IniFileTest, BooleansAreTrueUnlessZero)
{
    const std::tuple<const char*, bool, bool> cases[] = {
        // value, fallback, expected
        {"0", true, false}, {"1", false, true}, {"2", false, true}, {"-1", false, true},
        {"00", true, false}, {"yes", false, false}, {"yes", true, true}, {"", true, true},
    };
    for (const auto& [value, fallback, expected] : cases) {
        const TIniFile ini(FileWith(std::string("[Options]\nHideMenu=") + value + "\n"));
        EXPECT_EQ(ini.ReadBool("Options", "HideMenu", fallback), expected) << '"' << value << '"';
    }
}

TEST_F(IniFileTest, TextsAreReadAsTheyStandUpTo255Characters)
{
    const std::string longText(300, 'x');
    const TIniFile ini(FileWith("[P]\nEmpty=\nBlanks=a b  c\nLong=" + longText + "\nOem=\x81\xE1\n"));
    EXPECT_EQ(ini.ReadString("P", "Empty", "dflt"), "");
    EXPECT_EQ(ini.ReadString("P", "Blanks", ""), "a b  c");
    EXPECT_EQ(ini.ReadString("P", "Long", ""), longText.substr(0, 255));
    EXPECT_EQ(ini.ReadString("P", "Oem", ""), "\x81\xE1");
}

TEST_F(IniFileTest, SectionKeysComeInFileOrder)
{
    const TIniFile ini(FileWith("[Monitors]\n2=Standard\n32766=HistMon\n10=SimpleTLB\n[Other]\nx=1\n"));
    EXPECT_EQ(ini.ReadSection("Monitors"), (std::vector<std::string>{"2", "32766", "10"}));
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST_F(IniFileTest, EveryWriteIsOnDiskAtOnce)
{
    TIniFile ini(File);
    ASSERT_TRUE(ini.WriteString("Directories", "History", "/his/"));
    EXPECT_EQ(TIniFile(File).ReadString("Directories", "History", ""), "/his/");
    ASSERT_TRUE(ini.WriteInteger("Data", "WinPosX", -32768));
    ASSERT_TRUE(ini.WriteBool("Options", "HideMenu", true));
    ASSERT_TRUE(ini.WriteBool("Options", "HideBorder", false));

    const TIniFile again(File);
    EXPECT_EQ(again.ReadString("Directories", "History", ""), "/his/");
    EXPECT_EQ(again.ReadInteger("Data", "WinPosX", 0), -32768);
    const std::string text = ReadText(File);
    EXPECT_NE(text.find("HideMenu=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("HideBorder=0\n"), std::string::npos) << text;
}

TEST_F(IniFileTest, WriteReplacesAKeyInPlaceWhateverItsCase)
{
    TIniFile ini(FileWith("[Options]\nHideBorder=0\nHideMenu=0\n"));
    ASSERT_TRUE(ini.WriteBool("OPTIONS", "hideborder", true));
    EXPECT_EQ(ReadText(File), "[Options]\nHideBorder=1\nHideMenu=0\n");
}

TEST_F(IniFileTest, WritesLeaveOtherEntriesAlone)
{
    // A file as we write it: one write changes one value and nothing else.
    const std::string before = "; settings of velmo\n"
                               "\n"
                               "\n"
                               "[Directories]\n"
                               "Database=/db/\n"
                               "Extra=keep me\n"
                               "\n"
                               "\n"
                               "; hand-made\n"
                               "[Custom]\n"
                               "Colour=red\n"
                               "Path=a=b\n"
                               "\n"
                               "\n"
                               "[Options]\n"
                               "HideBorder=0\n";
    TIniFile ini(FileWith(before));
    ASSERT_TRUE(ini.WriteBool("Options", "HideBorder", true));
    std::string expected = before;
    expected.replace(expected.find("HideBorder=0"), 12, "HideBorder=1");
    EXPECT_EQ(ReadText(File), expected);
}

TEST_F(IniFileTest, WritesKeepTheContentOfHandMadeFiles)
{
    TIniFile ini(FileWith("[Custom]\r\n; why red\r\nColour = red \r\n[Options]\r\nUnknown=\x81x\r\nHideMenu=0\r\n"));
    ASSERT_TRUE(ini.WriteBool("Options", "HideMenu", true));
    ASSERT_TRUE(ini.WriteString("Data", "WinPosX", "5"));

    const TIniFile again(File);
    EXPECT_EQ(again.ReadString("Custom", "Colour", ""), "red");
    EXPECT_EQ(again.ReadString("Options", "Unknown", ""), "\x81x");
    EXPECT_TRUE(again.ReadBool("Options", "HideMenu", false));
    EXPECT_EQ(again.ReadSection("Options"), (std::vector<std::string>{"Unknown", "HideMenu"}));
    EXPECT_NE(ReadText(File).find("; why red\n"), std::string::npos);
}

TEST_F(IniFileTest, EraseSectionRemovesOnlyThatSection)
{
    TIniFile ini(FileWith("[Profile]\nMonitorCount=2\n[Monitors]\n1=Standard\n5=Standard\n[Mine]\nx=1\n"));
    ASSERT_TRUE(ini.EraseSection("MONITORS"));
    ASSERT_TRUE(ini.EraseSection("NotThere"));

    const TIniFile again(File);
    EXPECT_TRUE(again.ReadSection("Monitors").empty());
    EXPECT_EQ(again.ReadInteger("Profile", "MonitorCount", 0), 2);
    EXPECT_EQ(again.ReadString("Mine", "x", ""), "1");
}

TEST_F(IniFileTest, RefusedWritesReportFailure)
{
    TIniFile inMissingFolder((Dir.Path() / "missing" / "TEST.INI").string());
    EXPECT_FALSE(inMissingFolder.WriteString("A", "b", "c"));
    EXPECT_FALSE(inMissingFolder.EraseSection("A"));

    std::filesystem::create_directory(File);
    TIniFile onAFolder(File);
    EXPECT_FALSE(onAFolder.WriteBool("A", "b", true));
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNotOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    FileWith("[Mine]\nx=1\n");
    chmod(File.c_str(), S_IWUSR);
    TIniFile ini(File);
    EXPECT_EQ(ini.ReadString("Mine", "x", "dflt"), "dflt");
    EXPECT_FALSE(ini.WriteBool("Options", "HideBorder", true));
    chmod(File.c_str(), S_IRUSR | S_IWUSR);
    EXPECT_EQ(ReadText(File), "[Mine]\nx=1\n");
}

TEST_F(IniFileTest, ReadOnlyFileRefusesWritesAndKeepsItsText)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    FileWith("[Options]\nHideBorder=0\n");
    chmod(File.c_str(), S_IRUSR);
    TIniFile ini(File);
    EXPECT_FALSE(ini.WriteBool("Options", "HideBorder", true));
    EXPECT_EQ(ReadText(File), "[Options]\nHideBorder=0\n");
}
