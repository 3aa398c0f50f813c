/*
 * Uses stat, which follows symbolic links, so a link yields its target's modification time.
 */
#include "FileStamp.h"

#include <sys/stat.h>

std::optional<TFileStamp> RegularFileStamp(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return TFileStamp{info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}
