/*
 * Moves the program's global values away from their starting values, calls ResetProgramState and
 * checks that they are back.
 */
#include "common/ProgramState.h"

#include <gtest/gtest.h>

TEST(ResetProgramState, EveryValueGoesBackToItsStart)
{
    // Each value set here must differ from its start, or the check after the reset would pass
    // without proving anything. A new global needs a line in both halves.
    ProgramSettings.DatabaseDir = "/db/";
    ProgramSettings.DefaultMT = HistoryMonitorType;
    Indicators.Raise(stMailWaiting | stFaxWaiting | stUndialable);
    DatabaseOpen = true;
    CurrentProfile = "/p/day.mpr";
    ProfileFolder = "/p/";
    LastNewMonitorType = TrafficLightMonitorType;
    ScreenPixelsPerInch = 144;
    FileError = feWriteError;
    UnmappedOsError = 99;

    ResetProgramState();

    EXPECT_EQ(ProgramSettings, TProgramSettings{});
    EXPECT_FALSE(Indicators.MailWaiting() || Indicators.FaxWaiting() || Indicators.Undialable());
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_EQ(CurrentProfile, "");
    EXPECT_EQ(ProfileFolder, "");
    EXPECT_EQ(LastNewMonitorType, StandardMonitorType);
    EXPECT_EQ(ScreenPixelsPerInch, 96);
    EXPECT_EQ(FileError, 0);
    EXPECT_EQ(UnmappedOsError, 0u);
}
