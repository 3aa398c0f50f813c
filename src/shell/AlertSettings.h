#pragma once

#include "monitors/StuckWatch.h"

class TIniFile;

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

// A missing key or one that is not a number gives its default.
[[nodiscard]] TAlertSettings ReadAlertSettings(const TIniFile& ini);
// Every key of the section, in memory until the file is saved.
void WriteAlertSettings(TIniFile& ini, const TAlertSettings& settings);
