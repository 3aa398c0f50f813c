#include "ProgramSettings.h"

#include <filesystem>

#include "shell/IniFile.h"
#include "shell/IniLocation.h"

TProgramSettings ProgramSettings;

namespace {

constexpr const char* Directories = "Directories";
constexpr const char* Profiles = "Profiles";
constexpr const char* Options = "Options";
constexpr const char* Data = "Data";
constexpr const char* IniData = "IniData";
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
}

void ReadPlacement(const TIniFile& ini, TProgramSettings& s)
{
    s.WinPosX = s.RestoreWinPos ? ini.ReadInteger(Data, "WinPosX", -1) : -1;
    s.WinPosY = s.RestoreWinPos ? ini.ReadInteger(Data, "WinPosY", -1) : -1;
    s.WinPosW = s.RestoreWinSize ? ini.ReadInteger(Data, "WinPosW", -1) : -1;
    s.WinPosH = s.RestoreWinSize ? ini.ReadInteger(Data, "WinPosH", -1) : -1;
}

// Writes keys in order until the file refuses one; the rest are then left unwritten.
class TKeyWriter {
public:
    explicit TKeyWriter(const TProgramSettings& settings) : FIni(OpenForWriting(settings)) {}

    TKeyWriter& String(const char* section, const char* key, const std::string& value)
    {
        FWritten = FWritten && FIni.WriteString(section, key, value);
        return *this;
    }
    TKeyWriter& Integer(const char* section, const char* key, std::int16_t value)
    {
        FWritten = FWritten && FIni.WriteInteger(section, key, value);
        return *this;
    }
    TKeyWriter& Bool(const char* section, const char* key, bool value)
    {
        FWritten = FWritten && FIni.WriteBool(section, key, value);
        return *this;
    }
    [[nodiscard]] std::optional<std::string> Failure() const
    {
        return FWritten ? std::nullopt : std::optional(WriteErrorText(FIni.FileName()));
    }

private:
    // The per-user folder may not exist before the first write; a folder named with /I is
    // the user's to provide.
    static std::string OpenForWriting(const TProgramSettings& settings)
    {
        if (settings.IniFolder.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(UserConfigFolder(), ignored);
        }
        return SettingsFileName(settings.IniFolder);
    }

    TIniFile FIni;
    bool FWritten = true;
};

} // namespace

void ReadProgramSettings(TProgramSettings& settings)
{
    const TIniFile ini(SettingsFileName(settings.IniFolder));
    settings.DatabaseDir = ini.ReadString(Directories, "Database", settings.ProgramFolder);
    // A mailer keeps its history files beside its database.
    settings.HistoryDir = ini.ReadString(Directories, "History", settings.DatabaseDir);
    settings.DefaultProfile = ini.ReadString(Profiles, "Default", "");
    ReadOptions(ini, settings);
    ReadPlacement(ini, settings);
    settings.DatabaseDir = AppendSeparator(settings.DatabaseDir);
}

std::optional<std::string> WritePropertiesSettings(const TProgramSettings& settings, bool databaseChanged)
{
    TKeyWriter writer(settings);
    writer.String(IniData, "ConfigVersion", ConfigVersionText());
    if (databaseChanged)
        writer.String(Directories, "Database", settings.DatabaseDir);
    writer.String(Directories, "History", settings.HistoryDir)
        .String(Profiles, "Default", settings.DefaultProfile)
        .String(Options, "DefaultMT", MonitorTypeName(settings.DefaultMT))
        .Bool(Options, "DefaultVerbose", settings.DefaultVerbose)
        .Bool(Options, "DefaultMinimized", settings.DefaultMinimized)
        .Bool(Options, "ShowSessionInfo", settings.ShowSessionInfo)
        .Bool(Options, "RestoreWinPos", settings.RestoreWinPos)
        .Bool(Options, "RestoreWinSize", settings.RestoreWinSize)
        .Bool(Options, "HideToolbar", settings.HideToolbar)
        .Bool(Options, "HideStatusbar", settings.HideStatusbar);
    return writer.Failure();
}

std::optional<std::string> WriteClosingSettings(const TProgramSettings& settings)
{
    TKeyWriter writer(settings);
    if (settings.RestoreWinPos)
        writer.Integer(Data, "WinPosX", settings.WinPosX).Integer(Data, "WinPosY", settings.WinPosY);
    if (settings.RestoreWinSize)
        writer.Integer(Data, "WinPosW", settings.WinPosW).Integer(Data, "WinPosH", settings.WinPosH);
    writer.Bool(Options, "HideBorder", settings.HideBorder).Bool(Options, "HideMenu", settings.HideMenu);
    return writer.Failure();
}
