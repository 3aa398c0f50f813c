/*
 * Checks how settings are read from and written to an INI file. TIniFile reads the file when it is
 * created, keeps changes in memory and touches the disk again only in Save, which tells whether it
 * succeeded. Many tests therefore write a text, change it through one object, save, and then look
 * at the raw text or at a second object that reads from disk. The rest cover files that are
 * missing, locked, not regular files, or already hold the wanted values.
 */
#include "shell/IniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Returns the path so that the call can stand inside the constructor of TIniFile, which then
    // finds the text already written. A second call replaces the text, as the loops over cases
    // need.
    std::string FileWith(const std::string& text)
    {
        WriteText(File, text);
        return File;
    }

    // File is built from Dir, so Dir must stay declared before it.
    TTempDir Dir;
    std::string File = (Dir.Path() / "TEST.INI").string();
};

} // namespace

// Each kind of read falls back to the value given by the caller, and a missing section has no
// keys. Reading alone must not leave an empty file behind.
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
    // Creating the object on something that cannot be read must neither throw nor fail in another
    // way; the reads simply give their defaults.
    const TIniFile ini(File);
    EXPECT_EQ(ini.ReadString("A", "b", "dflt"), "dflt");
}

// Lookups ignore case, but ReadSection gives the key as it is spelled in the file, here
// "database".
TEST_F(IniFileTest, NamesMatchWithoutRegardToCase)
{
    const TIniFile ini(FileWith("[oPtIoNs]\nHideBorder=1\n[DIRECTORIES]\ndatabase=/db/\n"));
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "hideborder", false));
    EXPECT_EQ(ini.ReadString("Directories", "DATABASE", ""), "/db/");
    EXPECT_EQ(ini.ReadSection("directories"), std::vector<std::string>{"database"});
}

// The whole value must be one decimal number with an optional sign, and blanks around it are
// allowed. A number outside the range gives the fallback and is not clamped: "32767" is read as it
// is, "32768" gives 99. No valid case here is 99, so that result always means the fallback.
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

// The value is judged as a number: "00" is false like "0", while "2" and "-1" are true. A text
// that is no number gives the fallback, which is why "yes" is tried with both.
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

// A key that is present but empty gives an empty text and not the default. The value of 300
// characters is cut to its first 255, and bytes above 127 come back unconverted.
TEST_F(IniFileTest, TextsAreReadAsTheyStandUpTo255Characters)
{
    const std::string longText(300, 'x');
    const TIniFile ini(FileWith("[P]\nEmpty=\nBlanks=a b  c\nLong=" + longText + "\nOem=\x81\xE1\n"));
    EXPECT_EQ(ini.ReadString("P", "Empty", "dflt"), "");
    EXPECT_EQ(ini.ReadString("P", "Blanks", ""), "a b  c");
    EXPECT_EQ(ini.ReadString("P", "Long", ""), longText.substr(0, 255));
    EXPECT_EQ(ini.ReadString("P", "Oem", ""), "\x81\xE1");
}

// The order is that of the lines and is not sorted by number or text: 2, 32766, 10.
TEST_F(IniFileTest, SectionKeysComeInFileOrder)
{
    const TIniFile ini(FileWith("[Monitors]\n2=Standard\n32766=HistMon\n10=SimpleTLB\n[Other]\nx=1\n"));
    EXPECT_EQ(ini.ReadSection("Monitors"), (std::vector<std::string>{"2", "32766", "10"}));
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

// A written value can be read back from the same object at once, while the file does not exist
// until Save. The second object then proves that the values reached the disk. Booleans are stored
// as 1 and 0.
TEST_F(IniFileTest, SaveWritesEveryChangeAtOnce)
{
    TIniFile ini(File);
    ini.WriteString("Directories", "History", "/his/");
    EXPECT_EQ(ini.ReadString("Directories", "History", ""), "/his/");
    ini.WriteInteger("Data", "WinPosX", -32768);
    ini.WriteBool("Options", "HideMenu", true);
    ini.WriteBool("Options", "HideBorder", false);
    EXPECT_FALSE(std::filesystem::exists(File));
    ASSERT_TRUE(ini.Save());

    const TIniFile again(File);
    EXPECT_EQ(again.ReadString("Directories", "History", ""), "/his/");
    EXPECT_EQ(again.ReadInteger("Data", "WinPosX", 0), -32768);
    const std::string text = ReadText(File);
    EXPECT_NE(text.find("HideMenu=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("HideBorder=0\n"), std::string::npos) << text;
}

// Only the value changes. The line keeps its place and its own spelling, "HideBorder", although
// the write used another.
TEST_F(IniFileTest, WriteReplacesAKeyInPlaceWhateverItsCase)
{
    TIniFile ini(FileWith("[Options]\nHideBorder=0\nHideMenu=0\n"));
    ini.WriteBool("OPTIONS", "hideborder", true);
    ASSERT_TRUE(ini.Save());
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
    ini.WriteBool("Options", "HideBorder", true);
    ASSERT_TRUE(ini.Save());
    std::string expected = before;
    // The count of 12 is the length of "HideBorder=0", so exactly that text is exchanged and all
    // the rest of the expected file stays as it was.
    expected.replace(expected.find("HideBorder=0"), 12, "HideBorder=1");
    EXPECT_EQ(ReadText(File), expected);
}

// The file uses CR LF line ends, and added lines must use them too. Reading trims "red " to "red",
// but the untouched line keeps its blanks on disk. A section that is not there yet is added at the
// end.
TEST_F(IniFileTest, WritesKeepTheContentOfHandMadeFiles)
{
    TIniFile ini(FileWith("[Custom]\r\n; why red\r\nColour = red \r\n[Options]\r\nUnknown=\x81x\r\nHideMenu=0\r\n"));
    ini.WriteBool("Options", "HideMenu", true);
    ini.WriteString("Data", "WinPosX", "5");
    ASSERT_TRUE(ini.Save());

    const TIniFile again(File);
    EXPECT_EQ(again.ReadString("Custom", "Colour", ""), "red");
    EXPECT_EQ(again.ReadString("Options", "Unknown", ""), "\x81x");
    EXPECT_TRUE(again.ReadBool("Options", "HideMenu", false));
    EXPECT_EQ(again.ReadSection("Options"), (std::vector<std::string>{"Unknown", "HideMenu"}));
    EXPECT_EQ(ReadText(File),
              "[Custom]\r\n; why red\r\nColour = red \r\n[Options]\r\nUnknown=\x81x\r\nHideMenu=1\r\n[Data]\r\nWinPosX=5\r\n");
}

// The section name is matched without regard to case, and erasing an unknown section changes
// nothing. MonitorCount stays 2: the class removes lines and knows nothing of what they count.
TEST_F(IniFileTest, EraseSectionRemovesOnlyThatSection)
{
    TIniFile ini(FileWith("[Profile]\nMonitorCount=2\n[Monitors]\n1=Standard\n5=Standard\n[Mine]\nx=1\n"));
    ini.EraseSection("MONITORS");
    ini.EraseSection("NotThere");
    ASSERT_TRUE(ini.Save());

    const TIniFile again(File);
    EXPECT_TRUE(again.ReadSection("Monitors").empty());
    EXPECT_EQ(again.ReadInteger("Profile", "MonitorCount", 0), 2);
    EXPECT_EQ(again.ReadString("Mine", "x", ""), "1");
}

// The writes themselves report nothing, so a caller learns of the failure only from Save. A
// missing folder is not created.
TEST_F(IniFileTest, RefusedWritesReportFailure)
{
    TIniFile inMissingFolder((Dir.Path() / "missing" / "TEST.INI").string());
    inMissingFolder.WriteString("A", "b", "c");
    EXPECT_FALSE(inMissingFolder.Save());

    std::filesystem::create_directory(File);
    TIniFile onAFolder(File);
    onAFolder.WriteBool("A", "b", true);
    EXPECT_FALSE(onAFolder.Save());
}

// The file may be written but not read, so its content is unknown to the object. Saving would
// replace the user's entries with the one new value, and Save must refuse.
TEST_F(IniFileTest, FileThatCannotBeReadIsNotOverwritten)
{
    FileWith("[Mine]\nx=1\n");
    chmod(File.c_str(), S_IWUSR);
    {
        // The block ends the restricted rights before the file mode is restored and the text is
        // read back.
        const TUnprivileged asAnyUser;
        TIniFile ini(File);
        EXPECT_EQ(ini.ReadString("Mine", "x", "dflt"), "dflt");
        ini.WriteBool("Options", "HideBorder", true);
        EXPECT_FALSE(ini.Save());
    }
    chmod(File.c_str(), S_IRUSR | S_IWUSR);
    EXPECT_EQ(ReadText(File), "[Mine]\nx=1\n");
}

// The text is written before the mode is changed and the rights are dropped, since afterwards the
// test could not write it either.
TEST_F(IniFileTest, ReadOnlyFileRefusesWritesAndKeepsItsText)
{
    FileWith("[Options]\nHideBorder=0\n");
    chmod(File.c_str(), S_IRUSR);
    const TUnprivileged asAnyUser;
    TIniFile ini(File);
    ini.WriteBool("Options", "HideBorder", true);
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(ReadText(File), "[Options]\nHideBorder=0\n");
}

// The file is read-only, so any attempt to write would make Save fail; its success shows that none
// was made. In the same way, erasing a section from a missing file must not create it.
TEST_F(IniFileTest, SaveWithoutAChangeWritesNothing)
{
    FileWith("[IniData]\nConfigVersion= 100\n[Options]\nHideBorder=0\n");
    chmod(File.c_str(), S_IRUSR);
    const TUnprivileged asAnyUser;
    TIniFile ini(File);
    // The stored value has a blank after the equals sign and still counts as equal to this text.
    // Otherwise an unchanged file would be written again.
    ini.WriteString("IniData", "ConfigVersion", ConfigVersionText());
    ini.WriteBool("options", "hideborder", false);
    EXPECT_TRUE(ini.Save());

    const std::string missing = (Dir.Path() / "MISSING.INI").string();
    TIniFile nothing(missing);
    nothing.EraseSection("Options");
    EXPECT_TRUE(nothing.Save());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Opening a FIFO for reading normally waits until something opens it for writing, so a plain open
// would hang this test. The last check shows that Save has not put a regular file in its place.
TEST_F(IniFileTest, FifoInPlaceOfTheFileIsNeitherWaitedForNorWritten)
{
    ASSERT_EQ(mkfifo(File.c_str(), 0600), 0);
    TIniFile ini(File);
    EXPECT_EQ(ini.ReadString("Options", "HideBorder", "dflt"), "dflt");
    ini.WriteBool("Options", "HideBorder", true);
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(std::filesystem::is_fifo(File));
}
