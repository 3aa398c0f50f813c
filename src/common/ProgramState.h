#pragma once

#include <cstdint>
#include <string>

#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
// FileError, the file layer's last failure, is program-wide too. The layer sits below this
// folder and is used by tbpost and tbsim without the rest of this state, so it keeps its own
// declaration; it is included here so that this header names every program-wide value, and
// ResetProgramState resets it with the others.
#include "filelayer/SharedFile.h"

// The values the monitor program keeps once for the whole run. Windows read and change them;
// tests start every case from ResetProgramState().

// How long a task may stay in one state before its watchdog fires; 0 or less is off.
struct TStuckLimits {
    // A session, calling, answering or processing mail.
    std::int16_t Minutes = 30;
    // An external program.
    std::int16_t ProgramMinutes = 60;

    bool operator==(const TStuckLimits&) const = default;
};

// The [Alerts] section of TBVELMO.INI: the tray icon, the desktop notifications and the
// stuck-line watchdog. Everything but the tray icon is off until the user turns it on.
struct TAlertSettings {
    bool TrayIcon = true;
    // Closing the main window hides it to the tray instead of ending the program.
    bool CloseToTray = false;
    bool NotifyIndicators = false;
    bool NotifyErrors = false;
    bool NotifyStuck = false;
    // StuckMinutes and StuckProgramMinutes.
    TStuckLimits Stuck;

    bool operator==(const TAlertSettings&) const = default;
};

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
    // A database that failed is tried again every few seconds instead of staying closed.
    bool AutoReopen = false;
    // -1 unless read because RestoreWinPos or RestoreWinSize is set.
    std::int16_t WinPosX = -1;
    std::int16_t WinPosY = -1;
    std::int16_t WinPosW = -1;
    std::int16_t WinPosH = -1;
    TAlertSettings Alerts;

    bool operator==(const TProgramSettings&) const = default;
};

extern TProgramSettings ProgramSettings;

// The main window's "Mail", "Fax" and "UnDial" indicators. It clears them at the start of a
// tick; every task monitor's poll may only raise them.
class TIndicatorFlags {
public:
    void Clear() { Raised = 0; }
    void Raise(std::uint32_t status) { Raised |= status & Indicated; }

    [[nodiscard]] bool MailWaiting() const { return (Raised & stMailWaiting) != 0; }
    [[nodiscard]] bool FaxWaiting() const { return (Raised & stFaxWaiting) != 0; }
    [[nodiscard]] bool Undialable() const { return (Raised & stUndialable) != 0; }

private:
    static constexpr std::uint32_t Indicated = stMailWaiting | stFaxWaiting | stUndialable;
    std::uint32_t Raised = 0;
};

extern TIndicatorFlags Indicators;

// True from a successful Open or Reopen of the activity database until a failed
// RefreshIndex; task monitors check it before they fetch.
extern bool DatabaseOpen;

// The profile in use (empty for none) and the folder the profile dialogs open in.
extern std::string CurrentProfile;
extern std::string ProfileFolder;

// The type the New Task Monitor dialog preselects: the DefaultMT setting at start, then
// the type of the monitor created last through the dialog.
extern std::int16_t LastNewMonitorType;

// Every window is designed at 96 pixels per inch and scaled to the screen's value.
extern std::int16_t ScreenPixelsPerInch;

// Every value above, FileError and UnmappedOsError back as at program start.
void ResetProgramState();
