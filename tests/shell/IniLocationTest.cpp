/*
 * Checks how the folder of the settings file is chosen: from a command line switch first,
 * otherwise from XDG_CONFIG_HOME and HOME, and at the end joined with the file's name. The cases
 * compare plain strings.
 */
#include "shell/IniLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(IniLocation, AppendSeparator)
{
    // An empty folder turns into the root, and a separator already there is not doubled.
    EXPECT_EQ(AppendSeparator(""), "/");
    EXPECT_EQ(AppendSeparator("cfg"), "cfg/");
    EXPECT_EQ(AppendSeparator("/etc/velmo/"), "/etc/velmo/");
}

TEST(IniLocation, IniSwitch)
{
    // One leading slash or dash is optional, the letter counts in either case, and the last switch
    // wins. "--Ifoo" fails because only one sign may come before the letter.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, ""},
        {{"-ic:/cfg"}, "c:/cfg/"},
        {{"/I/etc/Velmo"}, "/etc/Velmo/"},
        {{"-I/etc/velmo/"}, "/etc/velmo/"},
        {{"/I"}, "/"},
        {{"-i"}, "/"},
        {{"Ihere"}, "here/"},
        {{"/Ione", "/Itwo"}, "two/"},
        {{"/Ione", "/Xother", "notes.txt"}, "one/"},
        {{"/", "-", ""}, ""},
        {{"/home/user", "--Ifoo", "/X"}, ""},
    };
    for (const auto& [args, expected] : cases) {
        std::string shown;
        for (const auto& arg : args)
            shown += "[" + arg + "]";
        EXPECT_EQ(IniFolderFromArguments(args), expected) << shown;
    }
}

TEST(IniLocation, UserConfigFolder)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // XDG_CONFIG_HOME, HOME, expected
        {"/x/cfg", "/home/u", "/x/cfg/velmo/"},
        {"/x/cfg/", "/home/u", "/x/cfg/velmo/"},
        {nullptr, "/home/u", "/home/u/.config/velmo/"},
        {"", "/home/u", "/home/u/.config/velmo/"},
        {"relative/cfg", "/home/u", "/home/u/.config/velmo/"},
    };
    for (const auto& [xdg, home, expected] : cases)
        EXPECT_EQ(UserConfigFolder(xdg, home), expected) << (xdg ? xdg : "(unset)");
}

TEST(IniLocation, SettingsFileName)
{
    EXPECT_EQ(SettingsFileName("/etc/Velmo/"), "/etc/Velmo/TBVELMO.INI");
    EXPECT_EQ(SettingsFileName("/"), "/TBVELMO.INI");
    // The last argument replaces any value already set.
    setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(SettingsFileName(""), "/x/cfg/velmo/TBVELMO.INI");
}
