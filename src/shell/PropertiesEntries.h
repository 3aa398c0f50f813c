#pragma once

#include <string>

#include "shell/ProgramSettings.h"

// What the Properties dialog's controls hold: filled from the settings when it opens and
// taken back into them when the user confirms it.
struct TPropertiesEntries {
    std::string DatabaseDir;
    std::string DefaultProfile;
    std::string HistoryDir;
    // The item of the monitor type group: 0 Standard, 1 Simple, 2 Traffic light.
    int MonitorTypeItem = 0;
    bool DefaultVerbose = false;
    bool DefaultMinimized = false;
    bool ShowSessionInfo = false;
    bool RestoreWinPos = false;
    bool RestoreWinSize = false;
    bool HideToolbar = false;
    bool HideStatusbar = false;
    bool AutoReopen = false;

    bool operator==(const TPropertiesEntries&) const = default;
};

// A default type the group does not offer shows as Standard.
[[nodiscard]] TPropertiesEntries PropertiesEntries(const TProgramSettings& settings);

// Stores the entries in `settings` and answers whether the database folder changed: its
// text differs from DatabaseDir, capitals counting. A changed folder is stored with a
// separator.
[[nodiscard]] bool TakePropertiesEntries(const TPropertiesEntries& entries, TProgramSettings& settings);
