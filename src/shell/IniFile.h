#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/IniText.h"

// One initialisation file, for TBVELMO.INI and the profiles alike, with the platform's rules
// (see TIniText). The file is read once, when the object is made; writes change it in memory
// and Save writes the whole of it once, so that a save is all or nothing.
class TIniFile {
public:
    // A missing file reads as empty; so does one that cannot be read, and Save then refuses.
    explicit TIniFile(std::string fileName);

    [[nodiscard]] const std::string& FileName() const { return FFileName; }

    // Texts are cut to 255 characters.
    [[nodiscard]] std::string ReadString(const std::string& section, const std::string& key,
                                         const std::string& fallback) const;
    // Signed decimal that fits 16 bits, else `fallback`.
    [[nodiscard]] std::int16_t ReadInteger(const std::string& section, const std::string& key,
                                           std::int16_t fallback) const;
    // Read as an integer; anything but 0 is true.
    [[nodiscard]] bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    // The key names of `section` in file order, spelt as in the file.
    [[nodiscard]] std::vector<std::string> ReadSection(const std::string& section) const;

    void EraseSection(const std::string& section);
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int16_t value);
    // Written as 1 or 0.
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Writes the file, creating it when missing, unless nothing changed. False when it could
    // not be written, the old file then being as it was, or could not be read: our few
    // entries saved over it would lose the rest.
    [[nodiscard]] bool Save();

private:
    std::string FFileName;
    TIniText FText;
    // The bytes the file holds, as last read or saved.
    std::string FSaved;
    bool FReadable = false;
};

// The message shown when a write is refused: "Unable to write to <file>".
std::string WriteErrorText(const std::string& fileName);

// The IniData/ConfigVersion value that the program writes into its settings files: 256 in
// hexadecimal, right-aligned in four characters.
std::string ConfigVersionText();
