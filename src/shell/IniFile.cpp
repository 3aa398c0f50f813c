/*
 * Loads a settings file whole into a TIniText, answers reads and takes writes there, and touches
 * the disk again only in Save. The constructor keeps the bytes it read, and Save compares its
 * output with them, so that reading alone or writing equal values leaves the file as it is.
 * Whether that first read worked is noted once and decides for the object's whole life if Save may
 * write.
 */
#include "IniFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "common/Numbers.h"
#include "common/ReplaceFile.h"

namespace {

constexpr std::size_t TextLimit = 255;
constexpr unsigned ConfigVersion = 256;

// The descriptor stays the caller's to close. An error midway drops what was gathered, so a part
// of a file never passes for the whole.
std::optional<std::string> ReadRegularFile(int file)
{
    struct stat status {};
    // Asked of the open descriptor, not of the path, so the answer is about the very file that is
    // read.
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string contents;
    char block[16384];
    for (;;) {
        const ssize_t got = ::read(file, block, sizeof block);
        if (got == 0)
            return contents;
        if (got > 0)
            contents.append(block, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            return std::nullopt;
    }
}

// Empty when the file is missing; nullopt when it cannot be read or is no regular file. Opened
// without waiting, so that a FIFO in its place cannot hold the program up.
std::optional<std::string> FileContents(const std::string& fileName)
{
    const int file = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A missing file has to count as readable, or Save could never create it. Another failure,
    // such as a denied permission, gives nullopt and so blocks Save.
    if (file < 0)
        return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    std::optional<std::string> contents = ReadRegularFile(file);
    ::close(file);
    return contents;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName))
{
    const std::optional<std::string> contents = FileContents(FFileName);
    FReadable = contents.has_value();
    if (contents) {
        FText = TIniText(*contents);
        FSaved = *contents;
    }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const
{
    const std::optional<std::string> value = FText.Value(section, key);
    // Only a stored text is cut; the fallback comes back at full length. A key with nothing after
    // its '=' gives an empty text, not the fallback.
    return value ? value->substr(0, TextLimit) : fallback;
}

std::int16_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int16_t fallback) const
{
    const std::optional<std::string> value = FText.Value(section, key);
    return value ? SignedDecimal(*value).value_or(fallback) : fallback;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const
{
    // The fallback travels as 1 or 0, so a value that is no number, such as "yes", ends at the
    // fallback and not at true.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const
{
    return FText.Keys(section);
}

void TIniFile::EraseSection(const std::string& section)
{
    FText.EraseSection(section);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    FText.Write(section, key, value);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int16_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::Save()
{
    if (!FReadable)
        return false;
    std::string bytes = FText.Bytes();
    if (bytes == FSaved)
        return true;
    // A true result from ReplaceFile means failure. FSaved is then left alone, so that the next
    // Save tries again.
    if (ReplaceFile(FFileName, bytes))
        return false;
    FSaved = std::move(bytes);
    return true;
}

std::string WriteErrorText(const std::string& fileName)
{
    return "Unable to write to " + fileName;
}

std::string ConfigVersionText()
{
    char text[8];
    // 256 is 100 in hexadecimal, so the text is one blank and "100": with its closing null, five
    // of the eight bytes.
    std::snprintf(text, sizeof text, "%4x", ConfigVersion);
    return text;
}
