#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One initialisation file (sections in brackets, key=value lines, names matched without
// regard to case), for TBVELMO.INI and the profiles alike. The file is read once, when the
// object is made; every write saves the whole file at once and leaves the entries it does
// not touch as they were.
class TIniFile {
public:
    // A missing or unreadable file reads as empty. The first write creates a missing file;
    // an unreadable one refuses every write.
    explicit TIniFile(std::string fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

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

    [[nodiscard]] bool EraseSection(const std::string& section);
    [[nodiscard]] bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    [[nodiscard]] bool WriteInteger(const std::string& section, const std::string& key, std::int16_t value);
    // Written as 1 or 0.
    [[nodiscard]] bool WriteBool(const std::string& section, const std::string& key, bool value);

private:
    struct TData;

    [[nodiscard]] bool Save() const;

    std::string FFileName;
    std::unique_ptr<TData> FData;
    bool FReadable = false;
};

// The message shown when a write is refused: "Unable to write to <file>".
std::string WriteErrorText(const std::string& fileName);

// The IniData/ConfigVersion value that the program writes into its settings files: 256 in
// hexadecimal, right-aligned in four characters.
std::string ConfigVersionText();
