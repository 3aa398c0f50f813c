/*
 * Works out where the settings file lies. A folder from the arguments wins; without one the
 * per-user configuration folder is built from the environment, with the account database as the
 * last source for the home folder. Folders are passed on with a closing '/', so a file name can
 * simply be appended.
 */
#include "IniLocation.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char* SettingsFile = "TBVELMO.INI";

bool IsSet(const char* value)
{
    return value && *value;
}

std::string HomeFolder(const char* home)
{
    if (IsSet(home))
        return home;
    const passwd* user = getpwuid(getuid());
    return user && IsSet(user->pw_dir) ? user->pw_dir : "";
}

} // namespace

std::string AppendSeparator(std::string folder)
{
    if (!folder.ends_with('/'))
        folder += '/';
    return folder;
}

std::string IniFolderFromArguments(const std::vector<std::string>& args)
{
    std::string iniFolder;
    for (const std::string& arg : args) {
        // For "-I/tmp/x" the letter is at 1 and the rest becomes "/tmp/x/". The size check covers
        // an empty argument and a lone '/' or '-'.
        const std::size_t letter = arg.starts_with('/') || arg.starts_with('-') ? 1 : 0;
        if (letter < arg.size() && (arg[letter] == 'I' || arg[letter] == 'i'))
            iniFolder = AppendSeparator(arg.substr(letter + 1));
    }
    return iniFolder;
}

std::string UserConfigFolder(const char* xdgConfigHome, const char* home)
{
    // A relative XDG_CONFIG_HOME is passed over, as it would depend on the working directory.
    const std::string base = IsSet(xdgConfigHome) && xdgConfigHome[0] == '/'
                                 ? std::string(xdgConfigHome)
                                 : HomeFolder(home) + "/.config";
    return AppendSeparator(base) + "velmo/";
}

std::string UserConfigFolder()
{
    return UserConfigFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string SettingsFileName(const std::string& iniFolder)
{
    return (iniFolder.empty() ? UserConfigFolder() : iniFolder) + SettingsFile;
}
