#pragma once

#include <string>
#include <vector>

// '/' appended unless the text already ends in one; an empty text becomes "/".
std::string AppendSeparator(std::string folder);

// The folder given by the last /I (or -I, either case) among the program's arguments
// (without the program's own name): case kept, with a separator; empty when there is none.
// Every other argument is ignored.
std::string IniFolderFromArguments(const std::vector<std::string>& args);

// $XDG_CONFIG_HOME when it is an absolute path, else `home` (or the account's home folder when
// that is unset) + "/.config"; then "/velmo/".
std::string UserConfigFolder(const char* xdgConfigHome, const char* home);
// The same from the process's environment.
std::string UserConfigFolder();

// TBVELMO.INI in `iniFolder`, or in the per-user configuration folder when that is empty.
std::string SettingsFileName(const std::string& iniFolder);
