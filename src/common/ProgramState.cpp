/*
 * Defines the program-wide values and returns them to their starting state.
 */
#include "ProgramState.h"

TProgramSettings ProgramSettings;
TIndicatorFlags Indicators;
bool DatabaseOpen = false;
std::string CurrentProfile;
std::string ProfileFolder;
std::int16_t LastNewMonitorType = StandardMonitorType;
std::int16_t ScreenPixelsPerInch = 96;

void ResetProgramState()
{
    ProgramSettings = {};
    Indicators.Clear();
    DatabaseOpen = false;
    CurrentProfile.clear();
    ProfileFolder.clear();
    // Repeats the initialiser above; a changed default must be changed in both places.
    LastNewMonitorType = StandardMonitorType;
    ScreenPixelsPerInch = 96;
    FileError = 0;
    UnmappedOsError = 0;
}
