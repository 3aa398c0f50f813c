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

// The limits the monitors' watchdogs work to: all off unless stuck lines are to be notified,
// so that with the defaults no monitor logs or shows more than it did without alerts.
[[nodiscard]] const TStuckLimits& WatchdogLimits(const TAlertSettings& settings);

// A missing key or one that is not a number gives its default.
[[nodiscard]] TAlertSettings ReadAlertSettings(const TIniFile& ini);
// Every key of the section; false at the first key the file refuses, the rest unwritten.
[[nodiscard]] bool WriteAlertSettings(TIniFile& ini, const TAlertSettings& settings);
