/*
 * Checks how the alert settings travel to and from the [Alerts] section of an INI file, and how
 * they become limits for the watchdog. Reading falls back to a default for each key on its own, so
 * one bad or absent value does not disturb the others. Writing goes into a TIniFile and reaches
 * the disk through Save, whose result tells whether that worked.
 */
#include "shell/AlertSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/IniFile.h"
#include "support/TempDir.h"

// The flags print as digits in member order, so the defaults appear as {flags 10000, limits
// 30,60}.
void PrintTo(const TAlertSettings& s, std::ostream* out)
{
    *out << "{flags " << s.TrayIcon << s.CloseToTray << s.NotifyIndicators << s.NotifyErrors << s.NotifyStuck
         << ", limits " << s.Stuck.Minutes << ',' << s.Stuck.ProgramMinutes << "}";
}

namespace {

class AlertSettingsTest : public ::testing::Test {
protected:
    TAlertSettings ReadFrom(const std::string& text)
    {
        WriteText(File, text);
        return ReadAlertSettings(TIniFile(File.string()));
    }

    TTempDir Dir;
    // Initialised from Dir, so it has to be declared after it. The file itself does not exist
    // until a test writes it.
    std::filesystem::path File = Dir.Path() / "TBVELMO.INI";
};

TEST_F(AlertSettingsTest, MissingFileSectionOrKeysGiveTheDefaults)
{
    const TAlertSettings defaults{true, false, false, false, false, {30, 60}};
    // No file has been written yet; the next two reads cover a missing section and missing keys.
    EXPECT_EQ(ReadAlertSettings(TIniFile(File.string())), defaults);
    EXPECT_EQ(ReadFrom("[Options]\nHideBorder=1\n"), defaults);
    TAlertSettings expected = defaults;
    expected.NotifyErrors = true;
    expected.Stuck.ProgramMinutes = 90;
    EXPECT_EQ(ReadFrom("[Alerts]\nNotifyErrors=1\nStuckProgramMinutes=90\n"), expected);
}

TEST_F(AlertSettingsTest, EveryKeyIsRead)
{
    // The lower-case section and key names must match as well. NotifyStuck=7 shows that a non-zero
    // number counts as true, and StuckMinutes=0 is a real value that must not turn into the
    // default of 30.
    const TAlertSettings read = ReadFrom("[alerts]\n"
                                         "TrayIcon=0\n"
                                         "CloseToTray=1\n"
                                         "NotifyIndicators=1\n"
                                         "notifyerrors=1\n"
                                         "NotifyStuck=7\n"
                                         "StuckMinutes=0\n"
                                         "StuckProgramMinutes=240\n");
    EXPECT_EQ(read, (TAlertSettings{false, true, true, true, true, {0, 240}}));
}

TEST_F(AlertSettingsTest, ValuesThatAreNotNumbersGiveTheDefaults)
{
    // 99999 does not fit the 16-bit limit, whose maximum is 32767, and gives the default of 60
    // rather than a wrapped number. An empty value counts as not a number too.
    const TAlertSettings read = ReadFrom("[Alerts]\nTrayIcon=yes\nStuckMinutes=half an hour\n"
                                         "StuckProgramMinutes=99999\nNotifyStuck=\n");
    EXPECT_EQ(read, TAlertSettings{});
}

TEST_F(AlertSettingsTest, WritesTheWholeSectionAndLeavesTheRestAlone)
{
    WriteText(File, "[Options]\nHideBorder=1\n[Alerts]\nStuckMinutes=5\nOther=kept\n");
    const TAlertSettings settings{false, true, false, true, false, {45, 0}};
    {
        // The block ends the writer's life, so the checks below read what Save put on disk.
        TIniFile ini(File.string());
        WriteAlertSettings(ini, settings);
        ASSERT_TRUE(ini.Save());
    }
    const TIniFile ini(File.string());
    EXPECT_EQ(ReadAlertSettings(ini), settings);
    EXPECT_TRUE(ini.ReadBool("Options", "HideBorder", false));
    EXPECT_EQ(ini.ReadString("Alerts", "Other", ""), "kept");
    // StuckMinutes keeps its old place and is not doubled, the foreign key stays, and the keys
    // that were absent are appended behind them.
    EXPECT_EQ(ini.ReadSection("Alerts"), (std::vector<std::string>{"StuckMinutes", "Other", "TrayIcon", "CloseToTray",
                                                                   "NotifyIndicators", "NotifyErrors", "NotifyStuck",
                                                                   "StuckProgramMinutes"}));
    // Read as raw text, because ReadBool would not show which spelling was written.
    EXPECT_EQ(ini.ReadString("Alerts", "TrayIcon", ""), "0");
    EXPECT_EQ(ini.ReadString("Alerts", "CloseToTray", ""), "1");
}

TEST_F(AlertSettingsTest, RefusedSaveAnswersFalse)
{
    // The parent folder does not exist and Save must not create it, so the failure shows in the
    // return value.
    const std::filesystem::path file = Dir.Path() / "missing" / "TBVELMO.INI";
    TIniFile ini(file.string());
    WriteAlertSettings(ini, TAlertSettings{});
    EXPECT_FALSE(ini.Save());
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace

TEST_F(AlertSettingsTest, TheWatchdogWorksOnlyForTheStuckLineNotice)
{
    TAlertSettings settings;
    // The defaults hold limits of 30 and 60, but with NotifyStuck off the watchdog gets 0 for
    // both. Once it is on, the limits pass through unchanged, including a 0 for one of them.
    EXPECT_EQ(WatchdogLimits(settings), (TStuckLimits{0, 0})) << "the defaults change no monitor";
    settings.NotifyStuck = true;
    settings.Stuck = {5, 0};
    EXPECT_EQ(WatchdogLimits(settings), (TStuckLimits{5, 0}));
}
