#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFile.h"
#include "shell/IniFile.h"
#include "shell/IniText.h"

namespace {

const char* const Sections[] = {"Directories", "Profiles", "Options", "Data", "IniData", "Profile", "Monitors"};

// Every key of the sections the program reads, with its value.
std::string Entries(const TIniText& text)
{
    std::string entries;
    for (const char* section : Sections)
        for (const std::string& key : text.Keys(section))
            entries += std::string(section) + "/" + key + "=" + text.Value(section, key).value_or("?") + "\n";
    return entries;
}

// A save as the program makes one, in memory: what it leaves must read back as what was
// saved, every other entry as it was, and no section that an erase emptied come to life.
void CheckSaveReadsBack(std::string_view bytes)
{
    TIniText text(bytes);
    text.EraseSection("Monitors");
    text.Write("Options", "HideMenu", "1");
    const std::string expected = Entries(text);
    const TIniText saved(text.Bytes());
    if (Entries(saved) != expected || saved.Value("Options", "HideMenu") != "1" || !saved.Keys("Monitors").empty())
        std::abort();
}

} // namespace

// Any bytes as an INI file: every key of the sections the program reads, in each read form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzFolder folder;
    const TIniFile ini(folder.Write("TBVELMO.INI", data, size));
    for (const std::string section : Sections) {
        for (const std::string& key : ini.ReadSection(section)) {
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, -1);
            (void)ini.ReadBool(section, key, false);
        }
    }
    CheckSaveReadsBack(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
