#include "IniFile.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

// Settings files hold bytes in the user's own character set, passed through untouched.
#define SI_NO_CONVERSION
// Debian's SimpleIni.h compiles its templates only where this is defined; elsewhere it is
// header-only and ignores it.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "shell/ReplaceFile.h"
#include "shell/SignedDecimal.h"

namespace {

constexpr std::size_t TextLimit = 255;
constexpr unsigned ConfigVersion = 256;

// Empty when the file is missing; nullopt when it is there but cannot be read.
std::optional<std::string> FileContents(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    std::string contents;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::nullopt : std::optional(contents);
}

} // namespace

struct TIniFile::TData {
    CSimpleIniA Ini{false, false, false};
};

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)), FData(std::make_unique<TData>())
{
    FData->Ini.SetSpaces(false);
    const auto contents = FileContents(FFileName);
    FReadable = contents && FData->Ini.LoadData(*contents) >= 0;
    if (!FReadable)
        FData->Ini.Reset();
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const
{
    const char* value = FData->Ini.GetValue(section.c_str(), key.c_str());
    return value ? std::string(value).substr(0, TextLimit) : fallback;
}

std::int16_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int16_t fallback) const
{
    const char* value = FData->Ini.GetValue(section.c_str(), key.c_str());
    return value ? SignedDecimal(value).value_or(fallback) : fallback;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const
{
    CSimpleIniA::TNamesDepend keys;
    FData->Ini.GetAllKeys(section.c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> names;
    for (const auto& entry : keys)
        names.emplace_back(entry.pItem);
    return names;
}

bool TIniFile::EraseSection(const std::string& section)
{
    FData->Ini.Delete(section.c_str(), nullptr);
    return Save();
}

bool TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (FData->Ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
        return false;
    return Save();
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int16_t value)
{
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::Save() const
{
    // Saving what we hold would replace a file we could not read with our few entries.
    if (!FReadable)
        return false;
    std::string contents;
    if (FData->Ini.Save(contents) < 0)
        return false;
    return ReplaceFile(FFileName, contents);
}

std::string WriteErrorText(const std::string& fileName)
{
    return "Unable to write to " + fileName;
}

std::string ConfigVersionText()
{
    char text[8];
    std::snprintf(text, sizeof text, "%4x", ConfigVersion);
    return text;
}
