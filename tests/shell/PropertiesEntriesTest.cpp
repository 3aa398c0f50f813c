/*
 * Checks the two conversions between the stored settings and the plain values a properties window
 * edits. PropertiesEntries turns settings into entries, and TakePropertiesEntries writes edited
 * entries back and returns whether the database folder changed. The tests fill settings, edit the
 * entries and compare both the result and the settings afterwards, without opening a window or a
 * file.
 */
#include "shell/PropertiesEntries.h"

#include <gtest/gtest.h>

#include <tuple>

#include "common/MonitorTypes.h"

namespace {

TProgramSettings SettingsWithDatabase(const std::string& folder)
{
    TProgramSettings settings;
    settings.DatabaseDir = folder;
    return settings;
}

} // namespace

TEST(PropertiesEntriesTest, DatabaseFolderChangesOnlyWhenTheTextDiffersExactly)
{
    // The typed text is compared before the missing separator is added. Typing "/srv/tb" over
    // "/srv/tb/" therefore counts as a change although the stored folder ends up the same, and an
    // empty text is stored as "/".
    const std::tuple<const char*, const char*, bool, const char*> cases[] = {
        // stored, typed, changed, stored afterwards
        {"/srv/tb/", "/srv/tb/", false, "/srv/tb/"},
        {"/srv/tb/", "/srv/TB/", true, "/srv/TB/"},
        {"/srv/tb/", "/srv/tb", true, "/srv/tb/"},
        {"/srv/tb/", "/srv/other", true, "/srv/other/"},
        {"/srv/tb/", "", true, "/"},
    };
    for (const auto& [stored, typed, changed, after] : cases) {
        TProgramSettings settings = SettingsWithDatabase(stored);
        TPropertiesEntries entries = PropertiesEntries(settings);
        entries.DatabaseDir = typed;
        EXPECT_EQ(TakePropertiesEntries(entries, settings), changed) << typed;
        EXPECT_EQ(settings.DatabaseDir, after) << typed;
    }
}

TEST(PropertiesEntriesTest, MonitorTypeGroupOffersTheThreeTaskMonitorTypes)
{
    // Types without a button of their own, such as HistoryMonitorType and -1, show item 0.
    const std::tuple<std::int16_t, int> shown[] = {
        {StandardMonitorType, 0}, {SimpleMonitorType, 1}, {TrafficLightMonitorType, 2}, {HistoryMonitorType, 0},
        {-1, 0}};
    for (const auto& [type, item] : shown) {
        TProgramSettings settings;
        settings.DefaultMT = type;
        EXPECT_EQ(PropertiesEntries(settings).MonitorTypeItem, item) << type;
    }
    const std::tuple<int, std::int16_t> taken[] = {
        {0, StandardMonitorType}, {1, SimpleMonitorType}, {2, TrafficLightMonitorType}, {-1, StandardMonitorType}};
    for (const auto& [item, type] : taken) {
        TProgramSettings settings;
        // This type is expected from no item, so a call that left DefaultMT alone would fail in
        // each case.
        settings.DefaultMT = HistoryMonitorType;
        TPropertiesEntries entries = PropertiesEntries(settings);
        entries.MonitorTypeItem = item;
        static_cast<void>(TakePropertiesEntries(entries, settings));
        EXPECT_EQ(settings.DefaultMT, type) << item;
    }
}

TEST(PropertiesEntriesTest, EveryEntryIsTakenAndNothingElse)
{
    TProgramSettings settings;
    settings.ProgramFolder = "/opt/velmo/";
    settings.IniFolder = "/etc/velmo/";
    settings.DatabaseDir = "/srv/tb/";
    settings.HistoryDir = "/srv/his/";
    settings.DefaultProfile = "/p/day.mpr";
    settings.HideBorder = true;
    settings.HideMenu = true;
    settings.WinPosX = 10;
    settings.WinPosH = 300;

    const TPropertiesEntries shown = PropertiesEntries(settings);
    EXPECT_EQ(shown.DatabaseDir, "/srv/tb/");
    EXPECT_EQ(shown.HistoryDir, "/srv/his/");
    EXPECT_EQ(shown.DefaultProfile, "/p/day.mpr");
    EXPECT_TRUE(shown.DefaultVerbose && shown.ShowSessionInfo);
    EXPECT_FALSE(shown.DefaultMinimized || shown.RestoreWinPos || shown.RestoreWinSize || shown.HideToolbar ||
                 shown.HideStatusbar);

    // Filled by position: the profile comes before the history folder, and item 2 is the traffic
    // light type.
    const TPropertiesEntries confirmed{"/srv/tb/", "/p/night.mpr", "/his/", 2, false, true, false, true, true, true,
                                       true};
    // Starting from a copy means the folders, border, menu and window position that are not
    // entries must come through unchanged.
    TProgramSettings expected = settings;
    expected.DefaultProfile = "/p/night.mpr";
    expected.HistoryDir = "/his/";
    expected.DefaultMT = TrafficLightMonitorType;
    expected.DefaultVerbose = false;
    expected.DefaultMinimized = true;
    expected.ShowSessionInfo = false;
    expected.RestoreWinPos = expected.RestoreWinSize = expected.HideToolbar = expected.HideStatusbar = true;
    // False although nearly everything else differs, because the result reports the database
    // folder alone.
    EXPECT_FALSE(TakePropertiesEntries(confirmed, settings));
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(PropertiesEntries(settings), confirmed);
}
