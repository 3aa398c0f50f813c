/*
 * Checks reading and changing of INI text held in memory, with no file involved. A table of
 * hand-made texts goes through one loop that reads, writes one key and compares the bytes; the
 * tests after it cover an empty text, the listing of keys and the erasing of sections. Several
 * results are parsed again from their bytes, so that what the object answers and what it would
 * store must agree.
 */
#include "shell/IniText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TRead {
    const char* Section;
    const char* Key;
    // No value means that the key is not found, which differs from a key that is there with
    // nothing after its '='.
    std::optional<std::string> Value;
};

struct TChange {
    const char* Section;
    const char* Key;
    const char* Value;
};

// A file as sysops make them by hand, what the platform's reader reads from it, and the file
// after one change: every byte but those of the changed line as it was.
struct THandMadeFile {
    const char* Name;
    std::string Before;
    std::vector<TRead> Reads;
    TChange Change;
    std::string After;
};

// Together the rows fix where a new key goes: after the last key line of the first section of that
// name, or straight after the header if it has none, and so ahead of trailing blank lines and
// comments. A changed key keeps its line up to the '=', with the spelling and blanks it had, and
// only what follows is replaced: "  hidemenu   =   1  " becomes "  hidemenu   =0". Added lines
// take the CR LF or LF ending of the text.
const THandMadeFile HandMadeFiles[] = {
    {"CR LF, comments and blank lines",
     "; velmo\r\n\r\n[Directories]\r\nDatabase=/srv/tb/\r\n\r\n; the mail logs\r\nHistory=/srv/tb/log/\r\n",
     {{"Directories", "History", "/srv/tb/log/"}},
     {"Directories", "History", "/srv/his/"},
     "; velmo\r\n\r\n[Directories]\r\nDatabase=/srv/tb/\r\n\r\n; the mail logs\r\nHistory=/srv/his/\r\n"},
    {"of equal keys the first counts and is the one written",
     "[Directories]\nDatabase=/first/\ndatabase=/second/\n",
     {{"Directories", "Database", "/first/"}},
     {"Directories", "DATABASE", "/new/"},
     "[Directories]\nDatabase=/new/\ndatabase=/second/\n"},
    {"of equal sections only the first counts",
     "[Options]\nHideMenu=1\n[Data]\nWinPosX=5\n[OPTIONS]\nHideBorder=1\nHideMenu=0\n",
     {{"Options", "HideMenu", "1"}, {"Options", "HideBorder", std::nullopt}, {"Data", "WinPosX", "5"}},
     {"Options", "HideBorder", "0"},
     "[Options]\nHideMenu=1\nHideBorder=0\n[Data]\nWinPosX=5\n[OPTIONS]\nHideBorder=1\nHideMenu=0\n"},
    {"one pair of enclosing quotes goes",
     "[Directories]\nHistory=\"/srv/mail/\"\nDatabase='/srv/db/'\nOdd=\"half'\nLone=\"\nEmpty=\"\"\n"
     "Inner=a\"b\"c\nTwice=\"\"x\"\"\nBlanks= \" a \" \n",
     {{"Directories", "History", "/srv/mail/"}, {"Directories", "Database", "/srv/db/"},
      {"Directories", "Odd", "\"half'"}, {"Directories", "Lone", "\""}, {"Directories", "Empty", ""},
      {"Directories", "Inner", "a\"b\"c"}, {"Directories", "Twice", "\"x\""}, {"Directories", "Blanks", " a "}},
     {"Directories", "History", "/srv/new/"},
     "[Directories]\nHistory=/srv/new/\nDatabase='/srv/db/'\nOdd=\"half'\nLone=\"\nEmpty=\"\"\n"
     "Inner=a\"b\"c\nTwice=\"\"x\"\"\nBlanks= \" a \" \n"},
    {"lines without '=' and a broken section line are kept",
     "[Options]\nthese are my options\nHideMenu=0\n[broken\nHideBorder=1\n\n",
     {{"Options", "HideBorder", "1"}, {"Options", "these are my options", std::nullopt}},
     {"Options", "DefaultMT", "Standard"},
     "[Options]\nthese are my options\nHideMenu=0\n[broken\nHideBorder=1\nDefaultMT=Standard\n\n"},
    {"odd case and blanks around names and values",
     "[ oPTions ]\n  hidemenu   =   1  \n\tHideBorder\t=\t0\n",
     {{"Options", "HideMenu", "1"}, {"OPTIONS", "HIDEBORDER", "0"}},
     {"Options", "HideMenu", "0"},
     "[ oPTions ]\n  hidemenu   =0\n\tHideBorder\t=\t0\n"},
    {"a new section after a last line without its end",
     "[Options]\r\nHideMenu=0\r\n; end",
     {{"Options", "HideMenu", "0"}},
     {"Data", "WinPosX", "5"},
     "[Options]\r\nHideMenu=0\r\n; end\r\n[Data]\r\nWinPosX=5\r\n"},
    {"a byte order mark is read past and kept",
     "\xEF\xBB\xBF[Options]\nHideMenu=1\n",
     {{"Options", "HideMenu", "1"}},
     {"Options", "HideBorder", "1"},
     "\xEF\xBB\xBF[Options]\nHideMenu=1\nHideBorder=1\n"},
    {"a value that reads the same keeps its line",
     "[IniData]\nConfigVersion= 100\n[Directories]\nHistory = \"/srv/his/\"\n",
     {{"IniData", "ConfigVersion", "100"}},
     {"IniData", "ConfigVersion", " 100"},
     "[IniData]\nConfigVersion= 100\n[Directories]\nHistory = \"/srv/his/\"\n"},
    {"keys before the first section belong to none",
     "HideMenu=1\n[Options]\nHideBorder=0\n",
     {{"Options", "HideMenu", std::nullopt}},
     {"Options", "HideMenu", "0"},
     "HideMenu=1\n[Options]\nHideBorder=0\nHideMenu=0\n"},
    {"a comment holding '=' is no key",
     "[Options]\n; HideMenu=1\n",
     {{"Options", "; HideMenu", std::nullopt}, {"Options", "HideMenu", std::nullopt}},
     {"Options", "HideMenu", "1"},
     "[Options]\nHideMenu=1\n; HideMenu=1\n"},
    {"the DOS end-of-file mark stays last",
     "[Options]\r\nHideMenu=0\r\n\x1A",
     {{"Options", "HideMenu", "0"}},
     {"Options", "HideBorder", "1"},
     "[Options]\r\nHideMenu=0\r\nHideBorder=1\r\n\x1A"},
    {"a value holding '='",
     "[Custom]\nPath=a=b\n",
     {{"Custom", "Path", "a=b"}},
     {"Custom", "Path", "c=d"},
     "[Custom]\nPath=c=d\n"},
};

} // namespace

TEST(IniTextTest, HandMadeFilesReadAsThePlatformReadsThemAndKeepTheirBytes)
{
    for (const THandMadeFile& file : HandMadeFiles) {
        TIniText text(file.Before);
        // The reads come before the change, since several rows read the very key that is then
        // written.
        for (const TRead& read : file.Reads)
            EXPECT_EQ(text.Value(read.Section, read.Key), read.Value) << file.Name << ": " << read.Key;
        text.Write(file.Change.Section, file.Change.Key, file.Change.Value);
        EXPECT_EQ(text.Bytes(), file.After) << file.Name;
        // A fresh parse of the bytes must give the value the changed object gives, so the write
        // cannot live in memory alone.
        EXPECT_EQ(TIniText(text.Bytes()).Value(file.Change.Section, file.Change.Key), text.Value(file.Change.Section, file.Change.Key))
            << file.Name;
    }
}

TEST(IniTextTest, NewFileGetsPlainLines)
{
    TIniText text;
    text.Write("Options", "HideMenu", "1");
    text.Write("Data", "WinPosX", "-5");
    // Options is no longer the last section here, so the key has to be inserted before [Data], not
    // appended.
    text.Write("Options", "HideBorder", "0");
    EXPECT_EQ(text.Bytes(), "[Options]\nHideMenu=1\nHideBorder=0\n[Data]\nWinPosX=-5\n");
}

TEST(IniTextTest, KeysAreListedOnceInFileOrder)
{
    // Keys are compared as text, not as numbers, so "2" and "02" are both listed. The 7 stands in
    // a second section of the same name and does not count.
    const TIniText text("[Monitors]\n2=Standard\n; 3=Standard\n32766=HistMon\nno key\n10=SimpleTLB\n02=x\n"
                        "[other]\nx=1\n[MONITORS]\n7=Standard\n");
    EXPECT_EQ(text.Keys("monitors"), (std::vector<std::string>{"2", "32766", "10", "02"}));
    EXPECT_TRUE(text.Keys("Missing").empty());
    const TIniText equal("[Options]\nHideMenu=1\nHIDEMENU=0\n");
    // The first spelling is the one listed.
    EXPECT_EQ(equal.Keys("Options"), std::vector<std::string>{"HideMenu"});
}

TEST(IniTextTest, SectionWrittenAgainAfterItsEraseKeepsWhatStaysTheSame)
{
    TIniText text("[Monitors]\r\n; night shift\r\n2=Standard,0,0,1,1,1,10,10,363,350\r\n"
                  "5=SimpleTLB,0,0,1,0,0,400,0,200,100\r\n\r\n[Mine]\r\nColour=red\r\n");
    // The erase takes effect for readers at once, but the places of the old lines are remembered
    // until the bytes are asked for. Writing 5 again with the same value therefore brings its line
    // back where it was, under the comment. Key 2 is not written again and disappears, and 7 goes
    // after 5, ahead of the blank line.
    text.EraseSection("MONITORS");
    EXPECT_EQ(text.Value("Monitors", "5"), std::nullopt);
    EXPECT_TRUE(text.Keys("Monitors").empty());
    text.Write("Monitors", "5", "SimpleTLB,0,0,1,0,0,400,0,200,100");
    text.Write("Monitors", "7", "Standard,0,0,1,1,1,0,0,363,350");
    EXPECT_EQ(text.Bytes(), "[Monitors]\r\n; night shift\r\n5=SimpleTLB,0,0,1,0,0,400,0,200,100\r\n"
                            "7=Standard,0,0,1,1,1,0,0,363,350\r\n\r\n[Mine]\r\nColour=red\r\n");
}

TEST(IniTextTest, SectionErasedAndNotWrittenAgainGoesWithAllItsLines)
{
    TIniText text("[Mine]\nColour=red\n[Profile]\nMonitorCount=2\n; note\n\n[Later]\nx=1\n");
    // Here nothing is written afterwards, so the header, the key, the note and the blank line all
    // go.
    text.EraseSection("profile");
    // Erasing a section that is not there changes nothing.
    text.EraseSection("NotThere");
    EXPECT_EQ(text.Bytes(), "[Mine]\nColour=red\n[Later]\nx=1\n");
}

TEST(IniTextTest, EraseNeverBringsALaterSectionOfTheNameToLife)
{
    const std::string before = "[Monitors]\n1=Standard\n[Other]\nz=1\n[Monitors]\n2=Standard\n";
    TIniText erased(before);
    erased.EraseSection("Monitors");
    // The bare header has to stay. Without it the second [Monitors] would become the first of its
    // name, and key 2 would suddenly count.
    EXPECT_EQ(erased.Bytes(), "[Monitors]\n[Other]\nz=1\n[Monitors]\n2=Standard\n");
    EXPECT_TRUE(TIniText(erased.Bytes()).Keys("Monitors").empty());

    TIniText rewritten(before);
    rewritten.EraseSection("Monitors");
    rewritten.Write("Monitors", "3", "Standard");
    EXPECT_EQ(rewritten.Bytes(), "[Monitors]\n3=Standard\n[Other]\nz=1\n[Monitors]\n2=Standard\n");
    // After the new parse only the first section is seen, so the old key 2 remains hidden.
    EXPECT_EQ(TIniText(rewritten.Bytes()).Keys("Monitors"), std::vector<std::string>{"3"});
}
