/*
 * Copies the settings that the Properties dialog edits into a plain structure and back, without
 * touching a control, and notices on the way back whether the database folder changed. Only the
 * monitor type needs translating, because the dialog offers fewer types than a setting may hold.
 */
#include "PropertiesEntries.h"

#include "common/MonitorTypes.h"
#include "shell/IniLocation.h"

namespace {

// The item numbers are the type numbers themselves, so an offered type passes through and any
// other falls back to Standard, which keeps the result a valid button of the group.
int MonitorTypeItem(std::int16_t type)
{
    return type == SimpleMonitorType || type == TrafficLightMonitorType ? type : StandardMonitorType;
}

// Also covers the -1 that a button group reports when nothing is checked: it becomes Standard.
std::int16_t MonitorTypeOfItem(int item)
{
    return item == SimpleMonitorType || item == TrafficLightMonitorType ? static_cast<std::int16_t>(item)
                                                                        : StandardMonitorType;
}

} // namespace

TPropertiesEntries PropertiesEntries(const TProgramSettings& settings)
{
    TPropertiesEntries entries;
    entries.DatabaseDir = settings.DatabaseDir;
    entries.DefaultProfile = settings.DefaultProfile;
    entries.HistoryDir = settings.HistoryDir;
    entries.MonitorTypeItem = MonitorTypeItem(settings.DefaultMT);
    entries.DefaultVerbose = settings.DefaultVerbose;
    entries.DefaultMinimized = settings.DefaultMinimized;
    entries.ShowSessionInfo = settings.ShowSessionInfo;
    entries.RestoreWinPos = settings.RestoreWinPos;
    entries.RestoreWinSize = settings.RestoreWinSize;
    entries.HideToolbar = settings.HideToolbar;
    entries.HideStatusbar = settings.HideStatusbar;
    entries.AutoReopen = settings.AutoReopen;
    return entries;
}

bool TakePropertiesEntries(const TPropertiesEntries& entries, TProgramSettings& settings)
{
    settings.DefaultProfile = entries.DefaultProfile;
    settings.DefaultVerbose = entries.DefaultVerbose;
    settings.DefaultMinimized = entries.DefaultMinimized;
    settings.ShowSessionInfo = entries.ShowSessionInfo;
    settings.RestoreWinPos = entries.RestoreWinPos;
    settings.RestoreWinSize = entries.RestoreWinSize;
    settings.HideToolbar = entries.HideToolbar;
    settings.HideStatusbar = entries.HideStatusbar;
    settings.AutoReopen = entries.AutoReopen;
    settings.HistoryDir = entries.HistoryDir;
    settings.DefaultMT = MonitorTypeOfItem(entries.MonitorTypeItem);
    // Compared before the new text is stored, and as plain text: with "/data/" in the settings, an
    // entry of "/data" counts as a change and gets its separator back below.
    if (entries.DatabaseDir == settings.DatabaseDir)
        return false;
    settings.DatabaseDir = AppendSeparator(entries.DatabaseDir);
    return true;
}
