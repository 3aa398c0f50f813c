#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/TaskCTL.h"
#include "timeline/TimelineSettings.h"

// A working set-up of the monitor program as a profile file (*.MPR) keeps it.
struct TProfile {
    // The main window's left, top, width and height; 0 stands for "leave as it is".
    std::int16_t WinPosX = 0;
    std::int16_t WinPosY = 0;
    std::int16_t WinPosW = 0;
    std::int16_t WinPosH = 0;
    bool HideBorder = false;
    bool HideStatusbar = false;
    bool HideToolbar = false;
    bool HideMenu = false;
    // Read: in the order they are to be created. Written: in the order of the windows.
    std::vector<TTaskCTL> Monitors;
    // In a section of their own, which older readers pass over; counted in MonitorCount.
    std::vector<TTimelineSettings> Timelines;
};

// nullopt when the file is no profile: missing, or without a MonitorCount other than 0.
// Monitor entries that cannot be used are left out without a word.
[[nodiscard]] std::optional<TProfile> ReadProfile(const std::string& fileName);

// Erases and rewrites the IniData, Profile, Monitors and Timelines sections and leaves all
// others alone, in one write of the whole file: lines whose value stays keep their bytes. On
// failure the file stays as it was and the answer is the message to show ("Unable to write
// to <file>"); nullopt when the profile was saved.
[[nodiscard]] std::optional<std::string> WriteProfile(const std::string& fileName, const TProfile& profile);
