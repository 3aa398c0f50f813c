#include "ReplaceFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ResolvedName(const std::string& fileName)
{
    std::error_code missing;
    const std::filesystem::path resolved = std::filesystem::canonical(fileName, missing);
    return missing ? fileName : resolved.string();
}

// The replacement keeps the old file's permissions; a new file gets what the umask allows.
mode_t ModeFor(const std::string& fileName)
{
    struct stat status {};
    if (stat(fileName.c_str(), &status) == 0)
        return status.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int file, const std::string& contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t written = write(file, contents.data() + done, contents.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool ReplaceFile(const std::string& fileName, const std::string& contents)
{
    const std::string target = ResolvedName(fileName);
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0)
        return false;
    // Written beside the file, so that the rename stays within one file system.
    std::string temporary = target + ".XXXXXX";
    const int file = mkstemp(temporary.data());
    if (file < 0)
        return false;
    // On the disk before the rename, so that a crash after it cannot leave an empty file.
    const bool written = WriteAll(file, contents) && fchmod(file, ModeFor(target)) == 0 && fsync(file) == 0;
    const bool closed = close(file) == 0;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}
