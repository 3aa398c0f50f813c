/*
 * Moves the program settings between the ini file and TProgramSettings. Reading fills the whole
 * structure in one pass, where later values lean on earlier ones, so its order matters. Writing is
 * split by occasion: confirming the Properties dialog stores what that dialog edits, while closing
 * the main window stores the placement and the title bar and menu flags. Both writers change
 * individual keys of the existing file and hand back a message when the save fails.
 */
#include "ProgramSettings.h"

#include <filesystem>

#include "shell/AlertSettings.h"
#include "shell/IniFile.h"
#include "shell/IniLocation.h"

namespace {

constexpr const char* Directories = "Directories";
constexpr const char* Profiles = "Profiles";
constexpr const char* Options = "Options";
constexpr const char* Data = "Data";
constexpr const char* IniData = "IniData";
// The fallbacks come from a freshly made TProgramSettings and not from `s`, so a missing key gives
// the built-in default whatever `s` held before. The default monitor type passes through its name
// because the file stores the name, not the number.
void ReadOptions(const TIniFile& ini, TProgramSettings& s)
{
    const TProgramSettings defaults;
    s.DefaultMT = MonitorTypeFromName(ini.ReadString(Options, "DefaultMT", MonitorTypeName(defaults.DefaultMT)));
    s.DefaultVerbose = ini.ReadBool(Options, "DefaultVerbose", defaults.DefaultVerbose);
    s.DefaultMinimized = ini.ReadBool(Options, "DefaultMinimized", defaults.DefaultMinimized);
    s.ShowSessionInfo = ini.ReadBool(Options, "ShowSessionInfo", defaults.ShowSessionInfo);
    s.RestoreWinPos = ini.ReadBool(Options, "RestoreWinPos", defaults.RestoreWinPos);
    s.RestoreWinSize = ini.ReadBool(Options, "RestoreWinSize", defaults.RestoreWinSize);
    s.HideToolbar = ini.ReadBool(Options, "HideToolbar", defaults.HideToolbar);
    s.HideStatusbar = ini.ReadBool(Options, "HideStatusbar", defaults.HideStatusbar);
    s.HideBorder = ini.ReadBool(Options, "HideBorder", defaults.HideBorder);
    // A file that hides the title bar and says nothing of the menu hides both.
    s.HideMenu = ini.ReadBool(Options, "HideMenu", s.HideBorder);
    s.AutoReopen = ini.ReadBool(Options, "AutoReopen", defaults.AutoReopen);
}

// Needs RestoreWinPos and RestoreWinSize already read. -1 stands for "no saved value" and is also
// the answer when the option is off, even if the file still holds numbers from an earlier run.
void ReadPlacement(const TIniFile& ini, TProgramSettings& s)
{
    s.WinPosX = s.RestoreWinPos ? ini.ReadInteger(Data, "WinPosX", -1) : -1;
    s.WinPosY = s.RestoreWinPos ? ini.ReadInteger(Data, "WinPosY", -1) : -1;
    s.WinPosW = s.RestoreWinSize ? ini.ReadInteger(Data, "WinPosW", -1) : -1;
    s.WinPosH = s.RestoreWinSize ? ini.ReadInteger(Data, "WinPosH", -1) : -1;
}

// The per-user folder may not exist before the first write; a folder named with /I is the
// user's to provide.
std::string FileForWriting(const TProgramSettings& settings)
{
    if (settings.IniFolder.empty()) {
        // The error code keeps a folder that cannot be created from throwing here; the callers
        // report trouble through the result of the save.
        std::error_code ignored;
        std::filesystem::create_directories(UserConfigFolder(), ignored);
    }
    return SettingsFileName(settings.IniFolder);
}

// Turns the outcome of the save into the answer of both writers: nullopt for success, otherwise
// the message naming the file.
std::optional<std::string> Saved(TIniFile& ini)
{
    return ini.Save() ? std::nullopt : std::optional(WriteErrorText(ini.FileName()));
}

} // namespace

void ReadProgramSettings(TProgramSettings& settings)
{
    const TIniFile ini(SettingsFileName(settings.IniFolder));
    // Read before the history folder, which takes this value as its default. With neither key in
    // the file, both end up as ProgramFolder with a separator.
    settings.DatabaseDir = AppendSeparator(ini.ReadString(Directories, "Database", settings.ProgramFolder));
    // A mailer keeps its history files beside its database.
    settings.HistoryDir = ini.ReadString(Directories, "History", settings.DatabaseDir);
    settings.DefaultProfile = ini.ReadString(Profiles, "Default", "");
    // The options come before the placement, since ReadPlacement looks at the two restore flags
    // set here.
    ReadOptions(ini, settings);
    ReadPlacement(ini, settings);
    settings.Alerts = ReadAlertSettings(ini);
}

std::optional<std::string> WritePropertiesSettings(const TProgramSettings& settings, bool databaseChanged,
                                                   bool alertsChanged)
{
    TIniFile ini(FileForWriting(settings));
    ini.WriteString(IniData, "ConfigVersion", ConfigVersionText());
    // An unchanged folder is not written, so a database folder that came from the ProgramFolder
    // default keeps following the program instead of being fixed in the file.
    if (databaseChanged)
        ini.WriteString(Directories, "Database", settings.DatabaseDir);
    ini.WriteString(Directories, "History", settings.HistoryDir);
    ini.WriteString(Profiles, "Default", settings.DefaultProfile);
    ini.WriteString(Options, "DefaultMT", MonitorTypeName(settings.DefaultMT));
    ini.WriteBool(Options, "DefaultVerbose", settings.DefaultVerbose);
    ini.WriteBool(Options, "DefaultMinimized", settings.DefaultMinimized);
    ini.WriteBool(Options, "ShowSessionInfo", settings.ShowSessionInfo);
    ini.WriteBool(Options, "RestoreWinPos", settings.RestoreWinPos);
    ini.WriteBool(Options, "RestoreWinSize", settings.RestoreWinSize);
    // HideBorder and HideMenu are not among the dialog's entries; WriteClosingSettings saves them.
    ini.WriteBool(Options, "HideToolbar", settings.HideToolbar);
    ini.WriteBool(Options, "HideStatusbar", settings.HideStatusbar);
    ini.WriteBool(Options, "AutoReopen", settings.AutoReopen);
    if (alertsChanged)
        WriteAlertSettings(ini, settings.Alerts);
    return Saved(ini);
}

std::optional<std::string> WriteClosingSettings(const TProgramSettings& settings)
{
    TIniFile ini(FileForWriting(settings));
    // With the option off, the keys are left as they are in the file rather than erased.
    if (settings.RestoreWinPos) {
        ini.WriteInteger(Data, "WinPosX", settings.WinPosX);
        ini.WriteInteger(Data, "WinPosY", settings.WinPosY);
    }
    if (settings.RestoreWinSize) {
        ini.WriteInteger(Data, "WinPosW", settings.WinPosW);
        ini.WriteInteger(Data, "WinPosH", settings.WinPosH);
    }
    // Written whatever the restore options say. Once HideMenu is in the file, ReadOptions no
    // longer derives it from HideBorder.
    ini.WriteBool(Options, "HideBorder", settings.HideBorder);
    ini.WriteBool(Options, "HideMenu", settings.HideMenu);
    return Saved(ini);
}
