/*
 * Carries the alert settings between memory and one section of the settings file, and chooses the
 * limits the watchdogs work to. Reading and writing must use the same key names, or a saved
 * setting comes back as its default.
 */
#include "AlertSettings.h"

#include "shell/IniFile.h"

namespace {
constexpr const char* Alerts = "Alerts";
}

const TStuckLimits& WatchdogLimits(const TAlertSettings& settings)
{
    // Static because a reference to it is returned. The other branch refers into the caller's
    // settings, so that result lasts only as long as they do.
    static constexpr TStuckLimits Off{0, 0};
    return settings.NotifyStuck ? settings.Stuck : Off;
}

TAlertSettings ReadAlertSettings(const TIniFile& ini)
{
    // The fallbacks come from a default-constructed object, so a default changed in the type
    // applies here too.
    const TAlertSettings defaults;
    TAlertSettings s;
    s.TrayIcon = ini.ReadBool(Alerts, "TrayIcon", defaults.TrayIcon);
    s.CloseToTray = ini.ReadBool(Alerts, "CloseToTray", defaults.CloseToTray);
    s.NotifyIndicators = ini.ReadBool(Alerts, "NotifyIndicators", defaults.NotifyIndicators);
    s.NotifyErrors = ini.ReadBool(Alerts, "NotifyErrors", defaults.NotifyErrors);
    s.NotifyStuck = ini.ReadBool(Alerts, "NotifyStuck", defaults.NotifyStuck);
    s.Stuck.Minutes = ini.ReadInteger(Alerts, "StuckMinutes", defaults.Stuck.Minutes);
    s.Stuck.ProgramMinutes = ini.ReadInteger(Alerts, "StuckProgramMinutes", defaults.Stuck.ProgramMinutes);
    return s;
}

void WriteAlertSettings(TIniFile& ini, const TAlertSettings& s)
{
    ini.WriteBool(Alerts, "TrayIcon", s.TrayIcon);
    ini.WriteBool(Alerts, "CloseToTray", s.CloseToTray);
    ini.WriteBool(Alerts, "NotifyIndicators", s.NotifyIndicators);
    ini.WriteBool(Alerts, "NotifyErrors", s.NotifyErrors);
    ini.WriteBool(Alerts, "NotifyStuck", s.NotifyStuck);
    ini.WriteInteger(Alerts, "StuckMinutes", s.Stuck.Minutes);
    ini.WriteInteger(Alerts, "StuckProgramMinutes", s.Stuck.ProgramMinutes);
}
