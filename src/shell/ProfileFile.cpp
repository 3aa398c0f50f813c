/*
 * Turns a profile file into a TProfile and back, with a TIniFile holding the text in between.
 * Reading tests MonitorCount first and then gathers the placement, the monitors and the timelines;
 * writing empties the sections, refills them from the profile and saves once at the end. The
 * ProfileFormat functions make and parse the text of a monitor entry, so both directions agree on
 * its key and its line.
 */
#include "ProfileFile.h"

#include "shell/IniFile.h"
#include "shell/ProfileFormat.h"
#include "shell/TimelineProfile.h"

namespace {

constexpr const char* IniData = "IniData";
constexpr const char* ProfileSection = "Profile";
constexpr const char* Monitors = "Monitors";

void ReadPlacement(const TIniFile& ini, TProfile& profile)
{
    profile.WinPosX = ini.ReadInteger(ProfileSection, "WinPosX", 0);
    profile.WinPosY = ini.ReadInteger(ProfileSection, "WinPosY", 0);
    profile.WinPosW = ini.ReadInteger(ProfileSection, "WinPosW", 0);
    profile.WinPosH = ini.ReadInteger(ProfileSection, "WinPosH", 0);
    profile.HideBorder = ini.ReadBool(ProfileSection, "HideBorder", false);
    profile.HideStatusbar = ini.ReadBool(ProfileSection, "HideStatusbar", false);
    profile.HideToolbar = ini.ReadBool(ProfileSection, "HideToolbar", false);
    profile.HideMenu = ini.ReadBool(ProfileSection, "HideMenu", false);
}

void ReadMonitors(const TIniFile& ini, TProfile& profile)
{
    // The order of the keys becomes the order of profile.Monitors, in which the main window
    // creates its windows, so the sort has to come before the loop. An entry that cannot be used
    // is skipped and the rest still load.
    std::vector<std::string> keys = ini.ReadSection(Monitors);
    SortMonitorKeys(keys);
    for (const std::string& key : keys)
        if (const std::optional<TTaskCTL> monitor = ReadMonitorEntry(key, ini.ReadString(Monitors, key, "")))
            profile.Monitors.push_back(*monitor);
}

void WritePlacement(TIniFile& ini, const TProfile& profile)
{
    // Timelines count as well, so a profile with timelines but no monitors still passes the test
    // for 0 in ReadProfile: 2 monitors and 1 timeline give 3.
    const auto count = static_cast<std::int16_t>(profile.Monitors.size() + profile.Timelines.size());
    ini.WriteInteger(ProfileSection, "MonitorCount", count);
    ini.WriteInteger(ProfileSection, "WinPosX", profile.WinPosX);
    ini.WriteInteger(ProfileSection, "WinPosY", profile.WinPosY);
    ini.WriteInteger(ProfileSection, "WinPosW", profile.WinPosW);
    ini.WriteInteger(ProfileSection, "WinPosH", profile.WinPosH);
    ini.WriteBool(ProfileSection, "HideBorder", profile.HideBorder);
    ini.WriteBool(ProfileSection, "HideStatusbar", profile.HideStatusbar);
    ini.WriteBool(ProfileSection, "HideToolbar", profile.HideToolbar);
    ini.WriteBool(ProfileSection, "HideMenu", profile.HideMenu);
}

void WriteMonitors(TIniFile& ini, const TProfile& profile)
{
    for (const TTaskCTL& monitor : profile.Monitors)
        ini.WriteString(Monitors, MonitorKey(monitor), MonitorLine(monitor));
}

} // namespace

std::optional<TProfile> ReadProfile(const std::string& fileName)
{
    const TIniFile ini(fileName);
    // The count serves as the mark of a profile and is compared with 0 alone; how many monitors
    // are read depends on the keys in the Monitors section.
    if (ini.ReadInteger(ProfileSection, "MonitorCount", 0) == 0)
        return std::nullopt;
    TProfile profile;
    ReadPlacement(ini, profile);
    ReadMonitors(ini, profile);
    profile.Timelines = ReadTimelines(ini);
    return profile;
}

std::optional<std::string> WriteProfile(const std::string& fileName, const TProfile& profile)
{
    TIniFile ini(fileName);
    ini.EraseSection(IniData);
    ini.WriteString(IniData, "ConfigVersion", ConfigVersionText());
    // Emptied before they are refilled, or the entries of monitors that have since been closed
    // would stay and come back at the next load.
    ini.EraseSection(ProfileSection);
    ini.EraseSection(Monitors);
    WritePlacement(ini, profile);
    WriteMonitors(ini, profile);
    WriteTimelines(ini, profile.Timelines);
    if (ini.Save())
        return std::nullopt;
    return WriteErrorText(fileName);
}
