/*
 * Checks how timeline windows are kept in a profile: one line of text for each window, and a
 * numbered section holding the lines. Single lines are written and read back first, then whole
 * sections go through a real file in a temporary folder. A line that cannot be used yields no
 * settings, and reading a section passes over it.
 */
#include "shell/TimelineProfile.h"

#include <gtest/gtest.h>

#include "shell/IniFile.h"
#include "support/TempDir.h"

namespace {

// An empty task list stands for all tasks. Top is negative so that the sign has to survive writing
// and reading.
TTimelineSettings Settings(std::vector<std::uint8_t> tasks, int hours = 6)
{
    TTimelineSettings settings;
    settings.Left = 10;
    settings.Top = -20;
    settings.Width = 600;
    settings.Height = 300;
    settings.RangeHours = hours;
    settings.Tasks = std::move(tasks);
    return settings;
}

} // namespace

TEST(TimelineProfile, LineCarriesPlaceRangeAndTasks)
{
    EXPECT_EQ(TimelineLine(Settings({1, 2, 5})), "0,0,1,10,-20,600,300,6,1 2 5");
    TTimelineSettings all = Settings({}, 24);
    all.Maximized = true;
    all.Enabled = false;
    EXPECT_EQ(TimelineLine(all), "0,1,0,10,-20,600,300,24,all");
    for (const TTimelineSettings& settings : {Settings({1, 2, 5}), all, Settings({0, 255}, 1)})
        EXPECT_EQ(ReadTimelineLine(TimelineLine(settings)), settings) << TimelineLine(settings);
}

TEST(TimelineProfile, ReadingTakesWhatAHandEditedLineMeans)
{
    // Tasks come back sorted and without repeats, so "5  2 2  1" is 1, 2, 5. An unusable range
    // falls back to 6 hours, but a bad task number or a blank list rejects the whole line.
    const std::pair<const char*, std::optional<TTimelineSettings>> cases[] = {
        {"0,0,1,10,-20,600,300,6, 5  2 2  1 ", Settings({1, 2, 5})},
        {"0,0,1,10,-20,600,300,12,1 2 5", Settings({1, 2, 5})},
        {"0,0,1,10,-20,600,300,x,1 2 5", Settings({1, 2, 5})},
        {"0,0,1,10,-1,600,300,6,all", std::nullopt},
        {"0,0,1,10,-20,wide,300,6,all", std::nullopt},
        {"0,0,1,10,-20,600,300,6", std::nullopt},
        {"0,0,1,10,-20,600,300,6,1 256", std::nullopt},
        {"0,0,1,10,-20,600,300,6,1 two", std::nullopt},
        {"0,0,1,10,-20,600,300,6,   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(ReadTimelineLine(line), expected) << line;
}

TEST(TimelineProfile, TheSectionIsRewrittenAndLeavesTheMonitorsAlone)
{
    TTempDir dir;
    const std::string name = (dir.Path() / "night.mpr").string();
    WriteText(name, "[Monitors]\n5=Standard,0,0,1,1,1,10,10,363,350\n[Timelines]\n1=0,0,1,1,1,1,1,6,all\n"
                    "2=0,0,1,2,2,2,2,6,all\n3=0,0,1,3,3,3,3,6,all\n");
    {
        TIniFile file(name);
        // Two windows replace three, so the old key 3 must vanish. The file is opened again below
        // to compare what reached the disk.
        WriteTimelines(file, {Settings({}), Settings({3}, 1)});
        ASSERT_TRUE(file.Save());
    }
    const TIniFile file(name);
    EXPECT_EQ(file.ReadSection(TimelinesSection), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ReadTimelines(file), (std::vector<TTimelineSettings>{Settings({}), Settings({3}, 1)}));
    EXPECT_EQ(file.ReadString("Monitors", "5", {}), "Standard,0,0,1,1,1,10,10,363,350");
}

TEST(TimelineProfile, ReadingGoesByNumberAndSkipsWhatItCannotUse)
{
    TTempDir dir;
    const std::string name = (dir.Path() / "p.mpr").string();
    // Key 10 stands before 2 in the file and would also sort first as text; only numeric order
    // gives 2, then 10.
    WriteText(name, "[Timelines]\n10=0,0,1,10,-20,600,300,6,10\nname=0,0,1,10,-20,600,300,6,4\n"
                    "2=0,0,1,10,-20,600,300,6,2\n3=broken\n");
    EXPECT_EQ(ReadTimelines(TIniFile(name)), (std::vector<TTimelineSettings>{Settings({2}), Settings({10})}));
}
