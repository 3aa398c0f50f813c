#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "monitors/MonitorTypes.h"
#include "shell/AlertSettings.h"

// The program-wide settings of velmo, as TBVELMO.INI holds them.
struct TProgramSettings {
    // Both folders end in '/'; IniFolder is empty when no /I switch was given.
    std::string ProgramFolder;
    std::string IniFolder;

    std::string DatabaseDir;
    std::string HistoryDir;
    std::string DefaultProfile;
    std::int16_t DefaultMT = StandardMonitorType;
    bool DefaultVerbose = true;
    bool DefaultMinimized = false;
    bool ShowSessionInfo = true;
    bool RestoreWinPos = false;
    bool RestoreWinSize = false;
    bool HideToolbar = false;
    bool HideStatusbar = false;
    bool HideBorder = false;
    bool HideMenu = false;
    // -1 unless read because RestoreWinPos or RestoreWinSize is set.
    std::int16_t WinPosX = -1;
    std::int16_t WinPosY = -1;
    std::int16_t WinPosW = -1;
    std::int16_t WinPosH = -1;
    TAlertSettings Alerts;

    bool operator==(const TProgramSettings&) const = default;
};

extern TProgramSettings ProgramSettings;

// Fills every setting but the two folders from SettingsFileName(IniFolder); what is missing
// or not a number takes its default, the database and history folders defaulting to
// ProgramFolder.
void ReadProgramSettings(TProgramSettings& settings);

// The writers stop at the first key the file refuses and give the message to show
// ("Unable to write to <file>"); nullopt when every key was written.

// Confirming the Properties dialog; the Database key only when `databaseChanged`, the
// [Alerts] section only when `alertsChanged`, so a file at the defaults keeps none.
[[nodiscard]] std::optional<std::string> WritePropertiesSettings(const TProgramSettings& settings,
                                                                 bool databaseChanged, bool alertsChanged = false);
// Closing the main window: the placement as RestoreWinPos and RestoreWinSize ask, and the
// title bar and menu flags.
[[nodiscard]] std::optional<std::string> WriteClosingSettings(const TProgramSettings& settings);
