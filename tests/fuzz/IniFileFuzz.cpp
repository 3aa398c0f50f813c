#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "shell/IniFile.h"

// Any bytes as an INI file: every key of the sections the program reads, in each read form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzFolder folder;
    const TIniFile ini(folder.Write("TBVELMO.INI", data, size));
    for (const std::string section : {"Directories", "Profiles", "Options", "Data", "IniData", "Profile", "Monitors"}) {
        for (const std::string& key : ini.ReadSection(section)) {
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, -1);
            (void)ini.ReadBool(section, key, false);
        }
    }
    return 0;
}
