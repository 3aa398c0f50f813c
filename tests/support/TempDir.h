#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return FPath; }
    // The folder as the programs take it: with a trailing separator.
    [[nodiscard]] std::string Folder() const { return FPath.string() + "/"; }

private:
    std::filesystem::path FPath;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);

// A database as the mailer creates it: the standard header, the rest zero, cut to `size`.
void WriteEmptyDatabase(const std::filesystem::path& file, std::size_t size);
